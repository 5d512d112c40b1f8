/*
 * Trims, cuts, compares, converts and splits UTF-8 text held in byte strings. Positions and
 * lengths given in characters are found by skipping continuation bytes, so no multi-byte character
 * is cut by them. Case and accents are handled for ASCII and for the Latin-1 letters that UTF-8
 * writes as 0xC3 and one more byte; other characters pass unchanged. The functions share no state.
 */
#include "platform/text.h"

#include <algorithm>
#include <charconv>

namespace emissor::platform {
namespace {

bool StartsCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// Counts down at each byte that starts a character: in "aéb", character 2 is at byte 3. A text
// with too few characters gives its size, which callers can cut at.
std::size_t ByteOffset(std::string_view text, std::size_t characters) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (StartsCharacter(text[i]) && characters-- == 0)
            return i;
    return text.size();
}

// In both alphabets the small letter lies 0x20 above the capital. Latin-1 letters follow the byte 0xC3.
std::string ChangeCase(std::string_view text, bool toUpper) {
    std::string result(text);
    const int from = toUpper ? 0x20 : 0;
    for (std::size_t i = 0; i < result.size(); ++i) {
        const int capital = static_cast<unsigned char>(text[i]) - from;
        // 0x97 is the multiplication sign, and 0xB7, the division sign, falls on it when 0x20 is
        // taken off. The bound 0x9E leaves out "ß" and "ÿ", which have no partner 0x20 away.
        const bool latin = i > 0 && text[i - 1] == '\xC3' && capital >= 0x80 && capital <= 0x9E && capital != 0x97;
        if (latin || (capital >= 'A' && capital <= 'Z'))
            result[i] = static_cast<char>(result[i] ^ 0x20);
    }
    return result;
}

} // namespace

std::string_view TrimmedView(std::string_view text) {
    // Without the cast, a signed char would make the bytes of accented letters negative, and they
    // would be trimmed as blanks.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

std::string Trim(std::string_view text) {
    return std::string(TrimmedView(text));
}

std::string ToUpper(std::string_view text) {
    return ChangeCase(text, true);
}

std::string ToLower(std::string_view text) {
    return ChangeCase(text, false);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    // Letters of ASCII are compared where they stand; an accented one as ToUpper reads it.
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        // One byte beyond ASCII in either text hands over the whole comparison. The sizes can be
        // compared beforehand because a change of case keeps the length.
        if ((x | y) & 0x80)
            return ToUpper(a) == ToUpper(b);
        const auto upper = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 0x20 : c; };
        if (upper(x) != upper(y))
            return false;
    }
    return true;
}

std::string WithoutAccents(std::string_view text) {
    // For the characters from "À" to "ÿ", which follow the byte 0xC3; a blank stands for one that has no plain letter.
    constexpr std::string_view kPlain = "AAAAAA CEEEEIIII NOOOOO  UUUUY  aaaaaa ceeeeiiii nooooo  uuuuy y";
    std::string result;
    for (const char byte : text) {
        const bool latin = result.ends_with('\xC3') && !StartsCharacter(byte);
        // "é" is 0xC3 0xA9: 0xA9 & 0x3F is 41, where kPlain has "e", which overwrites the 0xC3
        // already in the result.
        if (latin && kPlain[byte & 0x3F] != ' ')
            result.back() = kPlain[byte & 0x3F];
        else
            result += byte;
    }
    return result;
}

std::size_t CharCount(std::string_view text) {
    return std::ranges::count_if(text, StartsCharacter);
}

std::string SubChars(std::string_view text, std::size_t first, std::size_t count) {
    text.remove_prefix(ByteOffset(text, first));
    return std::string(text.substr(0, ByteOffset(text, count)));
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // An empty "from" would match forever, so it leaves the text as it is. Replacements are not
    // searched again.
    for (std::size_t at; !from.empty() && (at = text.find(from)) != std::string_view::npos;) {
        result.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return result.append(text);
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    for (std::size_t at; (at = text.find(separator)) != std::string_view::npos; text.remove_prefix(at + 1))
        pieces.emplace_back(text.substr(0, at));
    pieces.emplace_back(text);
    return pieces;
}

std::vector<std::string> SplitLines(std::string_view text) {
    // The pair CR LF goes first, or it would count as two line breaks.
    auto lines = Split(ReplaceAll(ReplaceAll(text, "\r\n", "\n"), "\r", "\n"), '\n');
    // Only one final break is dropped: "a\n\n" gives "a" and an empty line, and an empty text
    // gives no lines.
    if (lines.back().empty())
        lines.pop_back();
    return lines;
}

std::string Join(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string result;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        result.append(i == 0 ? "" : separator).append(pieces[i]);
    return result;
}

std::optional<std::int64_t> ParseInteger(std::string_view text) {
    text = TrimmedView(text);
    // from_chars takes no plus sign, so it is removed here, but "+-5" keeps it and is refused.
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Overflow, an empty text and leftovers as in "12a" all give nothing.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace emissor::platform
