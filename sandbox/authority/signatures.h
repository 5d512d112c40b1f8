// XML signatures as xmlsec sees them.
#pragma once

#include "sandbox/authority/xml.h"
#include "sandbox/certificates.h"

#include <optional>

struct _xmlSecKeysMngr;

namespace emissor::sandbox {

class SignatureVerifier {
public:
    explicit SignatureVerifier(const std::string& rootPem);

    /// The signer's CNPJ, when the signature holds over the root's first child and its certificate leads to the root.
    std::optional<std::string> SignerOf(const Xml& xml) const;

private:
    std::shared_ptr<_xmlSecKeysMngr> keys_;
};

/// Adds an enveloped signature over the root's first child, which must have an Id.
std::string SignedBy(const Identity& signer, const std::string& text);

} // namespace emissor::sandbox
