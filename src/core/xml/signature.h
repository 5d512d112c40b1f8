// The values of a document's enveloped XML signature, and its Signature element in the national layout's shape.
#pragma once

#include "core/codes/document_codes.h"
#include "core/xml/gerador.h"
#include "core/xml/xml_group.h"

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

/// Fills the values from the Signature element of a signed document (NFe, MDFe) in a plain text, where each stands at
/// its place: the reference's URI and digest in SignedInfo, the certificate in KeyInfo's X509Data.
void ReadPlainSignature(const XmlGroup& document, TSignature& signature);

/// Whether a writer that was told `when` writes the Signature element of a document with these values.
bool WantsSignature(TTagAssinatura when, const TSignature& signature);

} // namespace emissor::core
