// Whether a document from outside was signed by its own emitter, with a certificate of an authority that the
// installation trusts, as things stood when the document was issued.
#pragma once

#include "core/date_time.h"
#include "sefaz/exceptions.h"

#include <string>
#include <string_view>

namespace emissor::sefaz {

struct SignerClaim {
    /// In DER: the certificate whose key the signature holds by.
    std::string certificate;
    /// The digits of the CNPJ or the CPF that the document names as its emitter.
    std::string emitter;
    /// By the emitter's clock, as the document gives it. At midnight sharp it stands for the whole day, as a date
    /// alone does.
    core::TDateTime issued;
};

/// Raises the reason unless a file of trusted roots is set, the certificate led to one of them when the document was
/// issued (so that one expired since still counts), and it names the emitter: a CNPJ of the same firm, whose first
/// eight digits are the emitter's, or the emitter's own CPF. The key names the document in the reason.
void CheckSigner(const SignerClaim& claim, const std::string& trustedRoots, std::string_view key, const Raiser& raise);

} // namespace emissor::sefaz
