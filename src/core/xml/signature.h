// The values of a document's enveloped XML signature, and its Signature element in the national layout's shape.
#pragma once

#include "core/codes/document_codes.h"
#include "core/xml/gerador.h"

#include <string>

namespace emissor::core {

class TSignature {
public:
    TSignature() = default;
    /// What precedes the key in the signed element's Id, when it is not "NFe".
    explicit TSignature(std::string idPrefix) : idPrefix_(std::move(idPrefix)) {}

    TGerador Gerador;
    /// The signed element's Id without its prefix.
    std::string URI;
    /// In Base64; empty in a template that is yet to be signed.
    std::string DigestValue;
    std::string SignatureValue;
    std::string X509Certificate;

    /// Replaces the writer's text with the element. True while the writer holds no alert.
    bool WriteTemplate();

private:
    std::string idPrefix_ = "NFe";
};

/// Whether a writer that was told `when` writes the Signature element of a document with these values.
bool WantsSignature(TTagAssinatura when, const TSignature& signature);

} // namespace emissor::core
