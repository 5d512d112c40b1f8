// Cutting elements out of an XML text byte for byte, which a parser cannot do and a signature needs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace emissor::sefaz {

/// Views into the text that was searched.
struct CutElement {
    std::size_t begin = 0;
    std::string_view text; ///< from the start tag through the end tag
    std::string_view content;

    std::size_t End() const { return begin + text.size(); }
};

enum class NameMatch {
    Exact,
    Loose ///< under any namespace prefix and in any letter case, for what each authority spells in its own way
};

/// The first complete element of that name that starts at or after `from`. Comments, CDATA sections and processing
/// instructions hold none.
std::optional<CutElement> FindElement(std::string_view xml, std::string_view name, std::size_t from = 0,
                                      NameMatch match = NameMatch::Exact);
/// The first such element with its tags, or the empty text.
std::string_view ElementText(std::string_view xml, std::string_view name);
/// The trimmed content of the first such element under any prefix, entities left as they are, or the empty text.
std::string_view ElementValue(std::string_view xml, std::string_view name);
/// The value of the first attribute of that name on any start tag, or the empty text.
std::string_view AttributeValue(std::string_view xml, std::string_view name);
/// The same value with its entities decoded once, as the parser that signs reads it: what a key is taken from.
std::string AttributeText(std::string_view xml, std::string_view name);

/// The text without its leading XML declaration and the blanks around that.
std::string_view WithoutDeclaration(std::string_view xml);
bool HasDoctype(std::string_view xml);

} // namespace emissor::sefaz
