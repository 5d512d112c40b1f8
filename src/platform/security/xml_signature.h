// The enveloped XML signature with Canonical XML 1.0, SHA-1 and RSA.
#pragma once

#include "platform/security/certificate.h"
#include "platform/security/xml_document.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace emissor::platform {

/// An empty Signature element that refers to the element with that Id.
std::string SignatureTemplate(std::string_view id);

bool HasSignatureElement(const XmlDocument& document);

/// The element that a signature holds for.
struct SignedElement {
    std::string name;
    std::string id;
    /// How many elements of the document, the signed one among them, have its name.
    std::size_t namesakes = 0;
    /// Its digest in Base64, as the signature holds it and an authority's protocol quotes it.
    std::string digest;
    /// The certificate, in DER, whose key the signature holds by.
    std::string signer;
};

/// Fills the document's first Signature element with the digest, the signature value and the signer's certificate,
/// in place of whatever they held, and gives the element that it now holds for, as the parser found it by the
/// reference. Raises EXmlError for a template that cannot be honoured, and what the certificate raises.
SignedElement SignEnveloped(XmlDocument& document, const Certificate& certificate);

/// The root element in canonical XML 1.0 without comments: two texts of one signing, laid out differently, give the
/// same.
std::string CanonicalText(const XmlDocument& document);

/// Checks the document's first Signature element of XML-DSig, in the only form that the authorities accept: the
/// digest of the element that its reference names, and the signature over SignedInfo by the key of the certificate
/// that it carries. Who issued that certificate is not judged here, but by VerifyChain. Gives the element; raises
/// EXmlError with the reason when the signature is missing or does not hold.
SignedElement VerifyEnveloped(const XmlDocument& document);

} // namespace emissor::platform
