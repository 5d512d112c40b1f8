/*
 * Judges who signed a document in steps, and the first failure ends the check, since raise never
 * returns. Roots must be configured, the certificate must chain to them within the span of time in
 * which the document may have been issued, and its holder must be the emitter. SpanOf turns the
 * zoneless issue time into that span in UTC. The holder is read only once the chain has held, and
 * a normal return means that the claim passed.
 */
#include "sefaz/documents/signer_check.h"

#include "core/dfe_util.h"
#include "platform/security/certificate.h"
#include "platform/security/certificate_chain.h"
#include "platform/text.h"
#include "sefaz/certificate_holder.h"

#include <fmt/format.h>

namespace emissor::sefaz {
namespace {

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
    // Takes the fields as if they were UTC, so the machine's own zone has no effect; the offsets
    // are added below.
    const std::time_t wall = ::timegm(&time);
    // Midnight runs to the day's last second: 10 March 00:00 gives a span from 02:00 UTC on the
    // 10th to 04:59:59 UTC on the 11th.
    const std::time_t last = issued.TimePart().IsZero() ? wall + 24 * kHour - 1 : wall;
    // The emitter's clock is read without its zone, and Brazil's zones lie two to five hours behind UTC.
    return {.earliest = wall + 2 * kHour, .latest = last + 5 * kHour};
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
    // 14 digits make a CNPJ and 11 a CPF; the choice of kind below relies on no other length
    // getting past here.
    if (emitter.size() != 14 && emitter.size() != 11)
        raise(fmt::format("O emitente do documento {} não tem CNPJ nem CPF que o certificado que o assinou possa "
                          "nomear.",
                          key));
    if (!SignsFor(signer, emitter)) {
        // Of the kind that the emitter's is: a person's certificate carries no CNPJ, a firm's no CPF.
        const std::string holder = HolderTaxId(signer);
        const char* kind = emitter.size() == 14 ? "CNPJ" : "CPF";
        raise(fmt::format("O certificado que assinou o documento {} {}, e o emitente é o {} {}.", key,
                          holder.size() == emitter.size() ? fmt::format("é do {} {}", kind, holder)
                                                          : fmt::format("não traz {}", kind),
                          kind, emitter));
    }
}

} // namespace emissor::sefaz
