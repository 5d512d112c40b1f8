// The judge of who signed a document from outside: its emitter, under a root that the installation trusts, when the
// document was issued.
#include "firm_fixture.h"
#include "sefaz/documents/signer_check.h"

namespace emissor::sefaz {
namespace {

using namespace testing;
using test::Raised;

class Signers : public FirmFixture {
protected:
    /// Empty when the signer holds, else the reason.
    static std::string Verdict(const sandbox::Identity& signer, const std::string& emitter, core::TDateTime issued,
                               const std::string& roots) {
        // Raised returns a fixed sentence when nothing is thrown. It is turned into an empty text
        // below, so that a signer that holds and one that is refused differ plainly.
        const std::string reason = Raised<ENFeException>([&] {
            CheckSigner({.certificate = signer.CertificateDer(), .emitter = emitter, .issued = issued}, roots,
                        "35150611222333000181550010000000011000000017", Raise<ENFeException>);
        });
        return reason == "nothing was raised" ? "" : reason;
    }

    /// Seconds since 1970 in UTC.
    static std::time_t Utc(int year, int month, int day, int hour = 0) {
        // tm counts years from 1900 and months from 0, so 1 July 2015 is stored as 115, 6 and 1.
        // timegm reads the fields as UTC, where mktime would apply the zone of the machine and
        // move the limits of validity.
        std::tm time{};
        time.tm_year = year - 1900;
        time.tm_mon = month - 1;
        time.tm_mday = day;
        time.tm_hour = hour;
        return ::timegm(&time);
    }

    // Must stay the CNPJ that the fixture's firm was issued with, or the first cases lose their
    // meaning.
    static constexpr char kFirm[] = "11222333000181";
    const core::TDateTime afternoon = core::TDateTime::From({2015, 6, 9, 14, 30});
};

TEST_F(Signers, AreTheEmitterUnderATrustedRootWhenTheDocumentWasIssued) {
    // Its certificates differ from the true ones by key alone, so a judge that compared only the
    // names of issuers would let them pass.
    const sandbox::CertificateAuthority madeUp; // of the same name as the sandbox's own
    const sandbox::CertificateAuthority intermediate(authority, "AC Sandbox Intermediaria");
    const std::string chainFile = folder.Path("cadeia.pem");
    // The file may hold more than a root: here the intermediate's certificate lies beside it and
    // completes the chain. The same signer is refused when only rootFile is given.
    platform::WriteFileWhole(chainFile, authority.RootPem() + intermediate.RootPem());
    const std::string madeUpFile = folder.Path("inventada.pem");
    platform::WriteFileWhole(madeUpFile, madeUp.RootPem());

    const sandbox::Identity person = authority.IssuePerson("Maria da Silva", "03021975", "12345678909");
    // Both helpers write an alternative name in the syntax of OpenSSL's configuration, and joined
    // with a comma they put several holders into one certificate.
    const auto cnpjOf = [](std::string cnpj) { return "otherName:2.16.76.1.3.3;OCTETSTRING:" + cnpj; };
    const auto cpfOf = [](std::string cpf) {
        // The CPF does not stand alone in this field: eight digits come before it, so it begins at
        // the ninth character.
        return "otherName:2.16.76.1.3.1;OCTETSTRING:03021975" + cpf + std::string(26, '0') + "SSPSP ";
    };
    const struct {
        const char* what;
        // The certificate that signed. Naming the same CNPJ twice still names one holder, so it is
        // accepted; a different second CNPJ, or a CPF beside the CNPJ, leaves the certificate
        // without a holder.
        sandbox::Identity signer;
        // Fourteen digits ask for a firm and eleven for a person. Firms are compared by their
        // first eight digits, so 11222333000262 passes for the holder 11222333000181, while
        // 99888777000166 does not. A person's CPF has to match whole.
        std::string emitter;
        // Validity is judged on this date, not on today's. For 9 June 2015 a certificate that
        // ended on 1 July 2015 holds, one that ended on 1 June had expired, and one that began on
        // 10 June was not valid yet. A date without a time stands for its whole day: a certificate
        // that began at 18:00 on 9 June holds for it.
        core::TDateTime issued;
        // The path of the trusted roots. An empty one and one that names no file are both refused,
        // with different reasons, instead of letting the signer pass unjudged.
        std::string roots;
        const char* reason; ///< empty for a signer that holds
    } cases[] = {
        {"the firm's own", firm, kFirm, afternoon, rootFile, ""},
        {"the firm's, for a branch of it", firm, "11222333000262", afternoon, rootFile, ""},
        {"another firm's", authority.IssueFirm("Outra", "99888777000166"), kFirm, afternoon, rootFile,
         "é do CNPJ 99888777000166, e o emitente é o CNPJ 11222333000181"},
        {"a made-up authority's, naming the firm", madeUp.IssueFirm("Confecções Sul", kFirm), kFirm, afternoon,
         rootFile, "não leva a uma raiz confiável"},
        {"a made-up authority's, under its own root", madeUp.IssueFirm("Confecções Sul", kFirm), kFirm, afternoon,
         madeUpFile, ""},
        {"expired since", authority.IssueFirm("Confecções Sul", kFirm, {Utc(2014, 7, 1), Utc(2015, 7, 1)}), kFirm,
         afternoon, rootFile, ""},
        {"expired before", authority.IssueFirm("Confecções Sul", kFirm, {Utc(2014, 6, 1), Utc(2015, 6, 1)}), kFirm,
         afternoon, rootFile, "já tinha vencido"},
        {"issued after", authority.IssueFirm("Confecções Sul", kFirm, {Utc(2015, 6, 10), 0}), kFirm, afternoon,
         rootFile, "ainda não era válido"},
        {"issued the afternoon of a note dated by its day alone",
         authority.IssueFirm("Confecções Sul", kFirm, {Utc(2015, 6, 9, 18), 0}), kFirm, afternoon.DatePart(), rootFile,
         ""},
        {"of an intermediate authority, with it in the file", intermediate.IssueFirm("Confecções Sul", kFirm), kFirm,
         afternoon, chainFile, ""},
        {"of an intermediate authority missing from the file", intermediate.IssueFirm("Confecções Sul", kFirm), kFirm,
         afternoon, rootFile, "não leva a uma raiz confiável"},
        {"a person's, for that person", person, "12345678909", afternoon, rootFile, ""},
        {"a person's, for another", person, "98765432100", afternoon, rootFile,
         "é do CPF 12345678909, e o emitente é o CPF 98765432100"},
        {"a person's, for a firm", person, kFirm, afternoon, rootFile, "não traz CNPJ"},
        // One that names two holders names none: whichever is read first, it signs for neither.
        {"naming the firm, then another", authority.IssueNaming("Duas", cnpjOf(kFirm) + "," + cnpjOf("99888777000166")),
         kFirm, afternoon, rootFile, "não traz CNPJ"},
        {"naming another, then the firm", authority.IssueNaming("Duas", cnpjOf("99888777000166") + "," + cnpjOf(kFirm)),
         kFirm, afternoon, rootFile, "não traz CNPJ"},
        {"naming the firm and a person, for the firm",
         authority.IssueNaming("Duas", cnpjOf(kFirm) + "," + cpfOf("12345678909")), kFirm, afternoon, rootFile,
         "não traz CNPJ"},
        {"naming the firm and a person, for the person",
         authority.IssueNaming("Duas", cnpjOf(kFirm) + "," + cpfOf("12345678909")), "12345678909", afternoon, rootFile,
         "não traz CPF"},
        {"naming the firm twice", authority.IssueNaming("Duas", cnpjOf(kFirm) + "," + cnpjOf(kFirm)), kFirm, afternoon,
         rootFile, ""},
        {"a firm's, for a person", firm, "12345678909", afternoon, rootFile, "não traz CPF"},
        {"without TrustedRoots", firm, kFirm, afternoon, "",
         "Não há TrustedRoots configurado: não é possível julgar quem assinou o documento"},
        {"with TrustedRoots naming no file", firm, kFirm, afternoon, folder.Path("nenhum.pem"), "não pôde ser lido"},
        {"with TrustedRoots named as the host names files", firm, kFirm, afternoon, "C:\\ROOT.PEM", ""},
    };
    // Lets the path C:\ROOT.PEM lead to the test's folder, where the file is called root.pem, so
    // the last case also needs the name to be found whatever its capitals.
    setenv("EMISSOR_DRIVE_C", folder.Path().c_str(), 1);
    for (const auto& sample : cases) {
        // Adds the name of the case to a failure, since all cases fail on the same few lines.
        SCOPED_TRACE(sample.what);
        const std::string verdict = Verdict(sample.signer, sample.emitter, sample.issued, sample.roots);
        // A signer that holds needs its own branch: every text contains the empty one, so
        // HasSubstr would accept any refusal.
        if (*sample.reason == '\0') {
            EXPECT_EQ(verdict, "");
        } else {
            EXPECT_THAT(verdict, HasSubstr(sample.reason));
            // Each refusal has to name the document too, by the key that Verdict passed in.
            EXPECT_THAT(verdict, HasSubstr("35150611222333000181550010000000011000000017"));
        }
    }
    // The environment belongs to the whole process, so the variable would otherwise stay set for
    // later tests. The checks in the loop do not end the test, so this line is reached even when
    // they fail.
    unsetenv("EMISSOR_DRIVE_C");
}

} // namespace
} // namespace emissor::sefaz
