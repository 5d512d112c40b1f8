#include "sefaz/documents/signer_check.h"

#include "core/dfe_util.h"
#include "platform/security/certificate.h"
#include "platform/security/certificate_chain.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace emissor::sefaz {
namespace {

/// The ICP-Brasil other name of a company's certificate: its CNPJ.
constexpr char kCompanyName[] = "2.16.76.1.3.3";
/// Of a person's certificate: the date of birth in eight digits, the CPF in eleven, then other registrations.
constexpr char kPersonName[] = "2.16.76.1.3.1";
constexpr std::time_t kHour = 3600;

platform::UseSpan SpanOf(core::TDateTime issued) {
    const core::CivilTime civil = issued.Civil();
    std::tm time{};
    time.tm_year = civil.year - 1900;
    time.tm_mon = civil.month - 1;
    time.tm_mday = civil.day;
    time.tm_hour = civil.hour;
    time.tm_min = civil.minute;
    time.tm_sec = civil.second;
    const std::time_t wall = ::timegm(&time);
    const std::time_t last = issued.TimePart().IsZero() ? wall + 24 * kHour - 1 : wall;
    // The emitter's clock is read without its zone, and Brazil's zones lie two to five hours behind UTC.
    return {.earliest = wall + 2 * kHour, .latest = last + 5 * kHour};
}

std::string NameOf(const platform::CertificateInfo& info, const char* identifier) {
    const auto found = info.otherNames.find(identifier);
    return found == info.otherNames.end() ? std::string() : found->second;
}

} // namespace

void CheckSigner(const SignerClaim& claim, const std::string& trustedRoots, std::string_view key, const Raiser& raise) {
    if (platform::TrimmedView(trustedRoots).empty())
        raise(fmt::format("Não há TrustedRoots configurado: não é possível julgar quem assinou o documento {}. "
                          "Indique em TrustedRoots, na seção [Sefaz] do arquivo ini, a cadeia da ICP-Brasil.",
                          key));
    try {
        platform::VerifyChain(claim.certificate, trustedRoots, SpanOf(claim.issued));
    } catch (const platform::ECertificateError& error) {
        raise(fmt::format("Não foi possível confirmar, pelas raízes de TrustedRoots, o certificado que assinou o "
                          "documento {} na sua emissão ({}): {}.",
                          key,
                          claim.issued.Format(claim.issued.TimePart().IsZero() ? "dd/mm/yyyy" : "dd/mm/yyyy hh:nn:ss"),
                          error.what()));
    }

    const platform::CertificateInfo signer = platform::ReadCertificateInfo(claim.certificate);
    const std::string& emitter = claim.emitter;
    if (emitter.size() == 14) {
        const std::string cnpj = core::DFeUtil::DigitsOnly(NameOf(signer, kCompanyName));
        // The head office and its branches share the first eight digits, and sign with one certificate.
        if (cnpj.size() != 14 || cnpj.compare(0, 8, emitter, 0, 8) != 0)
            raise(fmt::format("O certificado que assinou o documento {} {}, e o emitente é o CNPJ {}.", key,
                              cnpj.empty() ? "não traz CNPJ" : "é do CNPJ " + cnpj, emitter));
    } else if (emitter.size() == 11) {
        const std::string person = NameOf(signer, kPersonName);
        const std::string cpf = person.size() >= 19 ? person.substr(8, 11) : "";
        if (cpf != emitter)
            raise(fmt::format("O certificado que assinou o documento {} {}, e o emitente é o CPF {}.", key,
                              cpf.empty() ? "não traz CPF" : "é do CPF " + cpf, emitter));
    } else {
        raise(fmt::format("O emitente do documento {} não tem CNPJ nem CPF que o certificado que o assinou possa "
                          "nomear.",
                          key));
    }
}

} // namespace emissor::sefaz
