// The enveloped XML signature with Canonical XML 1.0, SHA-1 and RSA.
#pragma once

#include "platform/security/certificate.h"
#include "platform/security/xml_document.h"

#include <string>
#include <string_view>

namespace emissor::platform {

/// An empty Signature element that refers to the element with that Id.
std::string SignatureTemplate(std::string_view id);

bool HasSignatureElement(const XmlDocument& document);

/// Fills the document's first Signature element with the digest, the signature value and the signer's certificate,
/// in place of whatever they held. Raises EXmlError for a template that cannot be honoured, and what the certificate
/// raises.
void SignEnveloped(XmlDocument& document, const Certificate& certificate);

} // namespace emissor::platform
