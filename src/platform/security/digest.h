// SHA-1, and the two ways of writing bytes as text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace emissor::platform {

/// The 20 bytes of the digest.
std::string Sha1(std::string_view bytes);
/// On one line, padded.
std::string ToBase64(std::string_view bytes);
/// The bytes of a Base64 text, which may be broken into lines. Nothing when it is no Base64, or longer than the
/// library can count.
std::optional<std::string> FromBase64(std::string_view text);
/// Two upper-case digits for each byte.
std::string ToHex(std::string_view bytes);

} // namespace emissor::platform
