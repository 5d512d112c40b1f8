// Text on its way into and out of XML, and plain searches in it.
#pragma once

#include "core/date_time.h"

#include <optional>
#include <string>
#include <string_view>

namespace emissor::core {

/// Escapes and trims a value. Removing accents also turns every other character outside ASCII 32-126 into a blank.
std::string FilterXmlText(bool collapseBlanks, std::string_view text, bool removeAccents);
void AppendFilteredXmlText(std::string& xml, bool collapseBlanks, std::string_view text, bool removeAccents);

/// Decodes the five named entities and the numeric ones, once, and trims. A malformed entity stays as text.
std::string UnescapeXmlText(std::string_view text);

/// A comment, a CDATA section or a processing instruction: markup that a parser never takes for an element.
struct UnparsedSection {
    /// Only a CDATA section's content is text.
    enum Kind { Comment, CData, Instruction, kKinds } kind;
    std::string_view start;
    std::string_view end;
};
/// The section that begins where the text does, if any.
std::optional<UnparsedSection> SectionAt(std::string_view text);

/// An element's content as a parser reads its text, neither trimmed nor with the tags of any element inside taken out:
/// entities decoded once, a CDATA section's content as it stands, comments and processing instructions left out.
std::string ContentText(std::string_view content);

/// Raises EConvertError for a text that is not hexadecimal.
int HexToInteger(std::string_view text);
/// One Latin-1 character for each pair of digits; a last single digit counts alone.
std::string HexPairsToText(std::string_view text);

/// yyyy-mm-ddThh:nn:ss, without a zone.
std::string DateTimeToXmlText(TDateTime moment);

/// Whether the tag text begins with one of the entries of a list such as "|?xml version|obsCont|".
bool IsInTagList(std::string_view tag, std::string_view list);

/// Empty when either marker is missing.
std::string TextBetween(std::string_view text, std::string_view startMarker, std::string_view endMarker);

/// Positions count characters from 1; 0 means not found.
int PosFrom(std::string_view sought, std::string_view text, int start = 1);

template <typename Value>
Value ChooseVariant(bool condition, Value a, Value b) {
    return condition ? a : b;
}

} // namespace emissor::core
