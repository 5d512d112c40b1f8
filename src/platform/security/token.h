// Certificates on smart cards and USB tokens, reached through their maker's PKCS #11 module.
#pragma once

#include "platform/security/certificate.h"

#include <string>
#include <vector>

namespace emissor::platform {

/// The holders' certificates on every token that is plugged in. Each presents the PIN when its key is first used, and
/// never again once it was refused: a token locks itself after a few wrong tries.
std::vector<CertificatePtr> ReadTokens(const std::string& modulePath, const std::string& pin);

} // namespace emissor::platform
