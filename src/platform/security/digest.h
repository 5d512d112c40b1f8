// SHA-1, and the two ways of writing bytes as text.
#pragma once

#include <string>
#include <string_view>

namespace emissor::platform {

/// The 20 bytes of the digest.
std::string Sha1(std::string_view bytes);
/// On one line, padded.
std::string ToBase64(std::string_view bytes);
/// Two upper-case digits for each byte.
std::string ToHex(std::string_view bytes);

} // namespace emissor::platform
