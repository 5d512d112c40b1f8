// Conversions between UTF-8, which is used inside, and the encodings met at the edges.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace emissor::platform {

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

/// Takes the first character off a text that is not empty. For a malformed one it takes one byte and gives nothing.
std::optional<char32_t> TakeCodePoint(std::string_view& text);
void AppendUtf8(std::string& text, char32_t codePoint);
bool IsValidUtf8(std::string_view bytes);

std::string Windows1252ToUtf8(std::string_view bytes);
/// A character that the code page lacks becomes "?".
std::string Utf8ToWindows1252(std::string_view text);

/// The text of a stored file: without its byte-order mark, and read as Windows-1252 when it is not valid UTF-8.
std::string DecodeStoredText(std::string_view bytes);

} // namespace emissor::platform
