/*
 * Escapes values on their way into XML, turns element content back into text, and holds small
 * helpers for hexadecimal, tag lists and character positions. On the way out, text is copied in
 * plain runs, and each other character is flattened, dropped or replaced by its entity. On the way
 * in, content is cut at each "<": SectionAt tells which markup begins there, and the stretches
 * between sections go through one decoder shared with UnescapeXmlText. The functions share no
 * mutable state; their loops work by shortening a view of the input.
 */
#include "core/xml/xml_text.h"

#include "core/errors.h"
#include "platform/encoding.h"
#include "platform/text.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>

namespace emissor::core {
namespace {

constexpr auto npos = std::string_view::npos;

// The two lists are matched by position: "ç" is at index 12 and so is its "c". The assertion
// compares just the lengths, so a new pair must go to the same place in both.
constexpr std::u32string_view kAccented = U"àâêôûãõáéíóúçüîäëïöèìòùÀÂÊÔÛÃÕÁÉÍÓÚÇÜÎÄËÏÖÈÌÒÙ";
constexpr std::string_view kPlain = "aaeouaoaeioucuiaeioeiouAAEOUAOAEIOUCUIAEIOEIOU";
static_assert(kAccented.size() == kPlain.size());

char TakePlainCharacter(std::string_view& text) {
    const char32_t character = platform::TakeCodePoint(text).value_or(U' ');
    if (character >= 32 && character <= 126)
        return static_cast<char>(character);
    const std::size_t position = kAccented.find(character);
    return position == npos ? ' ' : kPlain[position];
}

// An empty result means that the character needs no entity.
std::string_view EntityFor(char c) {
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '\'':
        return "&#39;";
    default:
        return {};
    }
}

// Without the cast, a signed char would make every UTF-8 byte from 0x80 up negative, and accented
// letters would be trimmed as blanks.
bool IsBlankOrControl(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// Blanks are left out so that the caller can decide on each one; bytes outside ASCII fail whether
// char is signed or not.
bool PassesUnchanged(char c) {
    return c > ' ' && c <= '~' && EntityFor(c).empty();
}

// The whole text must be digits: an empty text, a sign, a "0x" prefix, a trailing letter or a
// number beyond 32 bits gives nothing.
std::optional<std::uint32_t> ParseUnsigned(std::string_view digits, int base) {
    std::uint32_t number = 0;
    const auto [end, error] = std::from_chars(digits.begin(), digits.end(), number, base);
    return error == std::errc() && end == digits.end() ? std::optional(number) : std::nullopt;
}

bool IsXmlCharacter(char32_t c) {
    return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

/// The character that stands behind "amp", "#231" or "#xE7".
std::optional<char32_t> DecodeEntity(std::string_view name) {
    constexpr std::pair<std::string_view, char32_t> kNamed[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [known, character] : kNamed)
        if (name == known)
            return character;
    if (!name.starts_with('#'))
        return std::nullopt;
    // Just a small "x" marks hexadecimal: "#xE7" and "#231" both give 231, while "#XE7" fails as a
    // decimal.
    const auto number = name.starts_with("#x") ? ParseUnsigned(name.substr(2), 16) : ParseUnsigned(name.substr(1), 10);
    return number && IsXmlCharacter(*number) ? std::optional<char32_t>(*number) : std::nullopt;
}

// One pass, whose output is not read again: "&amp;lt;" becomes "&lt;", not "<".
void AppendUnescaped(std::string& decoded, std::string_view text) {
    for (std::size_t ampersand; (ampersand = text.find('&')) != npos;) {
        decoded += text.substr(0, ampersand);
        text.remove_prefix(ampersand + 1);
        // Stopping at the next "&" too keeps a stray one from swallowing an entity: in "a & b
        // &lt;" the first stays and the second is decoded.
        const std::size_t end = text.find_first_of(";&");
        const auto character = end != npos && text[end] == ';' ? DecodeEntity(text.substr(0, end)) : std::nullopt;
        platform::AppendUtf8(decoded, character.value_or(U'&'));
        if (character)
            text.remove_prefix(end + 1);
    }
    decoded += text;
}

} // namespace

void AppendFilteredXmlText(std::string& xml, bool collapseBlanks, std::string_view text, bool removeAccents) {
    // The string may already hold markup, so both trims stop at this mark.
    const std::size_t start = xml.size();
    while (!text.empty()) {
        if (const std::size_t run = std::ranges::find_if_not(text, PassesUnchanged) - text.begin(); run > 0) {
            xml += text.substr(0, run);
            text.remove_prefix(run);
            continue;
        }
        char c = text.front();
        if (removeAccents)
            c = TakePlainCharacter(text);
        else
            text.remove_prefix(1);

        // Collapsing looks at blanks proper. A tab counts as one once accents are removed, since
        // it has become a blank by then; otherwise it stays.
        const bool dropped =
            xml.size() == start ? IsBlankOrControl(c) : collapseBlanks && c == ' ' && xml.back() == ' ';
        if (const std::string_view entity = EntityFor(c); !entity.empty())
            xml += entity;
        else if (!dropped)
            xml += c;
    }
    while (xml.size() > start && IsBlankOrControl(xml.back()))
        xml.pop_back();
}

std::string FilterXmlText(bool collapseBlanks, std::string_view text, bool removeAccents) {
    std::string filtered;
    AppendFilteredXmlText(filtered, collapseBlanks, text, removeAccents);
    return filtered;
}

std::string UnescapeXmlText(std::string_view text) {
    if (text.find('&') == npos)
        return platform::Trim(text);
    std::string decoded;
    AppendUnescaped(decoded, text);
    return platform::Trim(decoded);
}

std::string ContentText(std::string_view content) {
    std::string text;
    for (std::size_t open; (open = content.find('<')) != npos;) {
        AppendUnescaped(text, content.substr(0, open));
        content.remove_prefix(open);
        const std::optional<UnparsedSection> section = SectionAt(content);
        if (!section) {
            // An element inside this one, or a "<" that begins nothing, stays as it is written.
            const std::size_t next = content.find('<', 1);
            // The search starts at 1 because the view begins with this "<"; from 0 it would be
            // found again without end.
            text += content.substr(0, next);
            content.remove_prefix(next == npos ? content.size() : next);
            continue;
        }
        // Searching past the opening keeps "<!-->" from closing itself with its own dashes.
        const std::size_t end = content.find(section->end, section->start.size());
        if (end == npos) {
            // One that never ends is stray text, as the tag index takes it.
            AppendUnescaped(text, content);
            return text;
        }
        // "1<!-- x -->2" gives "12", while "&amp;" inside CDATA keeps its five characters.
        if (section->kind == UnparsedSection::CData)
            text += content.substr(section->start.size(), end - section->start.size());
        content.remove_prefix(end + section->end.size());
    }
    AppendUnescaped(text, content);
    return text;
}

std::optional<UnparsedSection> SectionAt(std::string_view text) {
    static constexpr UnparsedSection kSections[] = {{UnparsedSection::Comment, "<!--", "-->"},
                                                    {UnparsedSection::CData, "<![CDATA[", "]]>"},
                                                    {UnparsedSection::Instruction, "<?", "?>"}};
    for (const UnparsedSection& section : kSections)
        if (text.starts_with(section.start))
            return section;
    return std::nullopt;
}

int HexToInteger(std::string_view text) {
    const auto number = ParseUnsigned(text, 16);
    if (!number)
        throw EConvertError(fmt::format("\"{}\" não é um número hexadecimal válido.", text));
    // Eight digits fit; "FFFFFFFF" comes back as -1.
    return static_cast<int>(*number);
}

std::string HexPairsToText(std::string_view text) {
    std::string characters;
    for (std::size_t i = 0; i < text.size(); i += 2)
        platform::AppendUtf8(characters, HexToInteger(text.substr(i, 2)));
    return characters;
}

std::string DateTimeToXmlText(TDateTime moment) {
    return moment.Format("yyyy-mm-ddThh:nn:ss");
}

bool IsInTagList(std::string_view tag, std::string_view list) {
    while (!list.empty()) {
        const std::string_view entry = list.substr(0, list.find('|'));
        // The empty entry before a leading "|" must be skipped, as every tag begins with an empty
        // text. The match is by prefix, so "obsCont" also accepts "obsContrib".
        if (!entry.empty() && tag.starts_with(entry))
            return true;
        // The last entry may lack a "|", and the limit keeps the removal within the list.
        list.remove_prefix(std::min(entry.size() + 1, list.size()));
    }
    return false;
}

std::string TextBetween(std::string_view text, std::string_view startMarker, std::string_view endMarker) {
    const std::size_t start = text.find(startMarker);
    if (start == npos)
        return {};
    text.remove_prefix(start + startMarker.size());
    const std::size_t end = text.find(endMarker);
    return end == npos ? std::string() : std::string(text.substr(0, end));
}

int PosFrom(std::string_view sought, std::string_view text, int start) {
    if (sought.empty() || start < 1)
        return 0;
    // The search runs on bytes, so the start is turned into a byte offset and the result back into
    // characters: "o" in "ação" is at byte offset 5 and gives 4.
    const std::size_t found = text.find(sought, platform::SubChars(text, 0, start - 1).size());
    return found == npos ? 0 : static_cast<int>(platform::CharCount(text.substr(0, found))) + 1;
}

} // namespace emissor::core
