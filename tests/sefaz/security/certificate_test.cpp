/*
 * Checks how a firm's certificate is found among the files of a folder by its serial number and
 * password, and what signing and connecting then make of it. Each test starts from the fixture's
 * folder with its one file, changes the files or the settings, and asks the settings again.
 * Nothing is told to reload: a changed serial number or password must take effect at the next
 * question, while unchanged settings go on with the key already opened. Failures are compared by
 * their message, which Raised returns as text.
 */
#include "firm_fixture.h"
#include "platform/process.h"
#include "platform/text.h"

namespace emissor::sefaz {
namespace {

using namespace testing;
using test::Raised;

class Certificates : public FirmFixture {
protected:
    /// Has the openssl program write the firm's file.
    void Export(const std::vector<std::string>& options) {
        // The PEM holds the encrypted key, the firm's certificate and the root, so the exported
        // file carries the chain unless the options say otherwise. It replaces the firma.PFX that
        // the fixture wrote, so Export has to run before the settings first open that file.
        const std::string pem = folder.Path("firm.pem");
        const std::string password = std::string("pass:") + kPassword;
        platform::WriteFileWhole(pem, firm.EncryptedKeyPem(kPassword) + firm.CertificatePem() + authority.RootPem());
        std::vector<std::string> command{"openssl",
                                         "pkcs12",
                                         "-export",
                                         "-in",
                                         pem,
                                         "-passin",
                                         password,
                                         "-passout",
                                         password,
                                         "-out",
                                         folder.Path("firma.PFX")};
        command.insert(command.end(), options.begin(), options.end());
        const auto result = platform::RunProgram(command);
        // ASSERT_EQ needs a function that returns void, and it ends Export alone; the calling test
        // goes on.
        ASSERT_EQ(result.exitStatus, 0) << result.errors;
    }
};

TEST_F(Certificates, AreFoundByTheirSerialNumberHoweverItIsTyped) {
    const std::string serial = firm.SerialNumber();
    // Spaces and the tab are dropped and the letters raised to capitals. The two leading zeros
    // stay in NumeroSerie, but they do not count when certificates are compared, or the CNPJ below
    // would not be found.
    settings.SetNumeroSerie(" 00 " + platform::ToLower(serial).insert(4, " ") + "\t");

    EXPECT_EQ(settings.NumeroSerie(), "00" + serial);
    EXPECT_EQ(settings.CNPJ(), "11222333000181");
    EXPECT_EQ(settings.SubjectName(), "CN=Confecções Sul:11222333000181, O=Emissor Sandbox, C=BR");
    // The tolerance of 0.1 day, about two hours and a half, covers the time between issuing the
    // certificate and this line.
    EXPECT_NEAR(settings.DataVenc().ToDays(), core::TDateTime::Now().ToDays() + 365, 0.1);

    platform::RemoveFile(folder.Path("firma.PFX"));
    EXPECT_TRUE(Verifies(Signed())) << "the opened key is kept between calls";
}

TEST_F(Certificates, SayWhyNoneWasFoundWithoutShowingThePassword) {
    const auto find = [&] { return Raised<ENFeException>([&] { settings.FindCertificate(); }); };
    // A first search that succeeds, so that the failures below also show that an opened
    // certificate is not reused once the password or the serial number has changed.
    settings.FindCertificate();

    settings.Senha = "errada";
    EXPECT_EQ(find(), "Certificado Digital não encontrado!\r\nA senha informada não abre o arquivo " +
                          folder.Path("firma.PFX") + ".");
    // With the right password the file opens and merely holds another serial number, so the
    // message has no second line about a file.
    settings.Senha = kPassword;
    settings.SetNumeroSerie("ABCD");
    EXPECT_EQ(find(), "Certificado Digital não encontrado!");

    // The search does not stop at the first source it cannot read: the broken file and the missing
    // module are both told in one message.
    platform::WriteFileWhole(folder.Path("cortado.p12"), firm.Pkcs12(kPassword).substr(0, 500));
    settings.Store.pkcs11Module = folder.Path("missing.so");
    EXPECT_THAT(find(), AllOf(HasSubstr("cortado.p12 não pôde ser lido"), HasSubstr("missing.so não pôde")));

    settings.SetNumeroSerie(" ");
    EXPECT_EQ(find(), "Número de Série do Certificado Digital não especificado !");
    // Without a serial number only FindCertificate raises; these readers answer with a zero date
    // and empty text.
    EXPECT_TRUE(settings.DataVenc().IsZero());
    EXPECT_EQ(settings.SubjectName() + settings.CNPJ(), "");

    // The function given to the constructor decides the type of the exception, so a caller can
    // have its own in place of ENFeException.
    TCertificadosConf ofAnotherSide(Raise<std::range_error>);
    EXPECT_THROW(ofAnotherSide.FindCertificate(), std::range_error);
}

TEST_F(Certificates, AFileThatIsNoCertificateIsNamedInPortuguese) {
    // Three ways to be no PKCS#12 file: cut off after 500 bytes, PEM text under the wrong
    // extension, and empty.
    const std::pair<const char*, std::string> files[] = {
        {"cortado.p12", firm.Pkcs12(kPassword).substr(0, 500)},
        {"texto.pfx", firm.CertificatePem()},
        {"vazio.pfx", ""},
    };
    for (const auto& [name, bytes] : files)
        platform::WriteFileWhole(folder.Path(name), bytes);
    // None of the files has this serial number, so the search must fail and account for each one
    // it could not read.
    settings.SetNumeroSerie("ABCD");
    const std::string told = Raised<ENFeException>([&] { settings.FindCertificate(); });
    for (const auto& [name, bytes] : files)
        EXPECT_THAT(told, ContainsRegex(std::string(name) + " não pôde ser lido: (não é um certificado|o certificado)"))
            << name;
    // The library's own words name its routines, in English.
    EXPECT_THAT(told, Not(AnyOf(HasSubstr("error:"), HasSubstr("routines"), HasSubstr("asn1"), HasSubstr("ASN1"))));
}

TEST_F(Certificates, FollowTheFirmWhenItChangesAndChangesBack) {
    const auto other = authority.IssueFirm("Outra", "99888777000100");
    // This file opens only with its own password, so while the firm's is set the search has to
    // pass over it and still find firma.PFX.
    platform::WriteFileWhole(folder.Path("a-outra.p12"), other.Pkcs12("outra senha"));
    const std::string first = Signed();

    // The serial number and the password belong together; the settings are asked only after both
    // have been changed.
    settings.SetNumeroSerie(other.SerialNumber());
    settings.Senha = "outra senha";
    EXPECT_EQ(settings.CNPJ(), "99888777000100");
    const std::string othersNote = platform::ReplaceAll(kNote, "11222333000181", "99888777000100");
    EXPECT_TRUE(Verifies(Signed(othersNote)));
    EXPECT_THAT(Raised<ENFeException>([&] { Signed(); }),
                StartsWith("CNPJ-Base do Emitente difere do CNPJ-Base do Certificado Digital"));

    settings.SetNumeroSerie(firm.SerialNumber());
    settings.Senha = kPassword;
    EXPECT_EQ(settings.CNPJ(), "11222333000181");
    // An RSA signature of this kind has no random part, so the same key and the same note must
    // give the same text again.
    EXPECT_EQ(Signed(), first);
}

TEST_F(Certificates, SignAndConnectFromAnOldRc2FileThatHoldsItsChain) {
    // RC2 with 40 bits is an old cipher that OpenSSL 3 offers only through its legacy provider,
    // hence the first option.
    Export({"-legacy", "-certpbe", "PBE-SHA1-RC2-40"});

    const std::string xml = Signed();
    EXPECT_TRUE(Verifies(xml));
    // The file holds the root as well, but the signature must carry one certificate: the first
    // match is also the last.
    EXPECT_EQ(xml.find("<X509Certificate>"), xml.rfind("<X509Certificate>"));
    // The server is a temporary that lives until the end of this full expression, so it is still
    // listening while PostRequest runs.
    EXPECT_EQ(TransportTo(Server(Echo).Port()).PostRequest(), "<Envelope/>");
}

TEST_F(Certificates, CannotSignWithoutTheirKey) {
    Export({"-nokeys"});

    // The certificate is still found and read without its key; only signing fails.
    EXPECT_EQ(settings.CNPJ(), "11222333000181");
    EXPECT_THAT(Raised<ENFeException>([&] { Signed(); }), StartsWith("Erro ao criar a chave do CSP."));
}

TEST_F(Certificates, AreChosenInADialogThatMayBeCancelled) {
    // Captured by reference, so assigning it later changes the dialog's answer. While it is empty
    // the dialog counts as cancelled and the serial number stays as it was.
    std::optional<std::size_t> choice;
    settings.OnChooseCertificate = [&](const CertificateOffer& offer) {
        EXPECT_EQ(offer.title, "Certificado(s) Digital(is) disponível(is)");
        EXPECT_EQ(offer.certificates.size(), 1u);
        return choice;
    };
    settings.SetNumeroSerie("ABCD");
    EXPECT_EQ(settings.ChooseCertificate(), "ABCD");

    // An index into the offered certificates. Choosing also stores the serial number in the
    // settings, as the CNPJ read afterwards shows.
    choice = 0;
    EXPECT_EQ(settings.ChooseCertificate(), firm.SerialNumber());
    EXPECT_EQ(settings.CNPJ(), "11222333000181");
}

TEST_F(Certificates, OfTwoWithOneSerialNumberTheFirmsOwnSignsAndIsOffered) {
    // Only an issuer keeps serial numbers apart: another authority gave another company the firm's serial number, and
    // its file comes first in the folder and opens with the firm's password.
    const sandbox::CertificateAuthority elsewhere;
    const auto other = elsewhere.IssueFirm("Outra", "99888777000100", {}, firm.SerialNumber());
    ASSERT_EQ(other.SerialNumber(), firm.SerialNumber());
    platform::WriteFileWhole(folder.Path("a-outra.p12"), other.Pkcs12(kPassword));
    // The holder's CNPJ settles which of the two is meant, since serial number and password fit
    // both.
    settings.Titular = "11222333000181";

    EXPECT_EQ(settings.CNPJ(), "11222333000181");
    EXPECT_TRUE(Verifies(Signed()));

    std::optional<std::size_t> start;
    const auto picked = PickCertificate(settings.Store, kPassword,
                                        [&](const CertificateOffer& offer) -> std::optional<std::size_t> {
                                            // Taking the entry that the dialog would start on
                                            // shows which certificate is offered first.
                                            start = offer.start;
                                            return offer.start;
                                        },
                                        {.holder = settings.Titular, .current = firm.SerialNumber()});
    ASSERT_TRUE(start && picked);
    // The file's path tells the two apart, where the serial number could not.
    EXPECT_EQ(picked->Info().source, folder.Path("firma.PFX"));
}

} // namespace
} // namespace emissor::sefaz
