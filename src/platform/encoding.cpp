#include "platform/encoding.h"

#include <algorithm>
#include <array>

namespace emissor::platform {
namespace {

// Bytes 0x80 to 0x9F, the only ones where Windows-1252 departs from Latin-1. Its five holes map to themselves.
constexpr std::array<char32_t, 32> kWindowsBlock = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

std::optional<char32_t> TakeCodePoint(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    if (lead < 0x80)
        return lead;
    const std::size_t following = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    if (lead < 0xC2 || lead > 0xF4 || text.size() < following)
        return std::nullopt;
    char32_t value = lead & (0x3F >> following);
    for (const unsigned char byte : text.substr(0, following)) {
        if ((byte & 0xC0) != 0x80)
            return std::nullopt;
        value = value << 6 | (byte & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[following] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    text.remove_prefix(following);
    return value;
}

void AppendUtf8(std::string& text, char32_t codePoint) {
    const int following = (codePoint >= 0x80) + (codePoint >= 0x800) + (codePoint >= 0x10000);
    constexpr unsigned kLead[] = {0, 0xC0, 0xE0, 0xF0};
    text += static_cast<char>(kLead[following] | codePoint >> 6 * following);
    for (int i = following - 1; i >= 0; --i)
        text += static_cast<char>(0x80 | (codePoint >> 6 * i & 0x3F));
}

bool IsValidUtf8(std::string_view bytes) {
    while (!bytes.empty())
        if (!TakeCodePoint(bytes))
            return false;
    return true;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const unsigned char byte : bytes)
        AppendUtf8(text, byte >= 0x80 && byte < 0xA0 ? kWindowsBlock[byte - 0x80] : byte);
    return text;
}

std::string Utf8ToWindows1252(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    while (!text.empty()) {
        const char32_t character = TakeCodePoint(text).value_or('?');
        if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
            bytes += static_cast<char>(character);
        else if (const auto at = std::ranges::find(kWindowsBlock, character); at != kWindowsBlock.end())
            bytes += static_cast<char>(0x80 + (at - kWindowsBlock.begin()));
        else
            bytes += '?';
    }
    return bytes;
}

std::string DecodeStoredText(std::string_view bytes) {
    if (bytes.starts_with(kByteOrderMark))
        bytes.remove_prefix(kByteOrderMark.size());
    return IsValidUtf8(bytes) ? std::string(bytes) : Windows1252ToUtf8(bytes);
}

} // namespace emissor::platform
