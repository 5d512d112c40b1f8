// Operations on UTF-8 text that do not depend on the process locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace emissor::platform {

/// Trimming removes blanks and control characters.
std::string_view TrimmedView(std::string_view text);
std::string Trim(std::string_view text);

/// Case is known for the letters of ASCII and Latin-1, which cover Portuguese.
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
/// "Rejeição" becomes "Rejeicao": for comparing words, whichever way they were spelt.
std::string WithoutAccents(std::string_view text);

/// Sizes and positions here count characters, not bytes, and start at 0.
std::size_t CharCount(std::string_view text);
std::string SubChars(std::string_view text, std::size_t first, std::size_t count = std::string_view::npos);

bool Contains(std::string_view text, std::string_view part);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

/// Keeps empty pieces: "a;;b" has three, and the empty text has one.
std::vector<std::string> Split(std::string_view text, char separator);
/// Lines end with CR LF, LF or CR; a final line break starts no further line.
std::vector<std::string> SplitLines(std::string_view text);
std::string Join(const std::vector<std::string>& pieces, std::string_view separator);

/// A whole number with an optional sign and surrounding blanks, or nothing for any other text.
std::optional<std::int64_t> ParseInteger(std::string_view text);

} // namespace emissor::platform
