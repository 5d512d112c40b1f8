/*
 * Cuts elements and attributes out of XML text by position, without building a tree. NextTag walks
 * from tag to tag, FindElement pairs a start tag with its end by counting depth, and the readers
 * of values build on these two. The views returned point into the caller's text, which has to
 * outlive them, and their references stay as written until AttributeText or a caller resolves
 * them.
 */
#include "sefaz/xml_cut.h"

#include "core/xml/xml_text.h"
#include "platform/text.h"

namespace emissor::sefaz {

namespace {

constexpr auto kNotFound = std::string_view::npos;
constexpr std::string_view kBlanks = " \t\r\n";

// Both offsets count from the start of the whole text, with end one past the ">". The name keeps
// its prefix.
struct Tag {
    std::size_t begin;
    std::size_t end;
    std::string_view name;
    bool closes;
    bool isEmpty;
};

std::size_t After(std::string_view xml, std::string_view marker, std::size_t from) {
    const std::size_t position = xml.find(marker, from);
    return position == kNotFound ? kNotFound : position + marker.size();
}

/// A ">" inside an attribute's value ends nothing.
std::size_t EndOfTag(std::string_view xml, std::size_t from) {
    // In <a b="x>y"> the ">" at 7 is jumped over with its quotes, and the result is 11. A quote
    // that never closes gives kNotFound, which ends the loop.
    for (std::size_t position = from; position < xml.size();) {
        const char c = xml[position];
        if (c == '>')
            return position + 1;
        position = c == '"' || c == '\'' ? After(xml, {&c, 1}, position + 1) : position + 1;
    }
    return kNotFound;
}

/// The XML declaration is no element either, but its pseudo-attributes are read as a start tag's are.
bool IsDeclaration(std::string_view rest) {
    // The blank tells the declaration from a longer name such as "<?xml-stylesheet".
    return rest.starts_with("<?xml") && rest.size() > 5 && kBlanks.find(rest[5]) != kNotFound;
}

std::optional<Tag> NextTag(std::string_view xml, std::size_t from) {
    while ((from = xml.find('<', from)) != kNotFound) {
        const std::string_view rest = xml.substr(from);
        if (const auto section = core::SectionAt(rest); section && !IsDeclaration(rest)) {
            // The search starts behind the start marker, so that the two markers cannot overlap. A
            // section without an end sets from to kNotFound, and the scan stops.
            from = After(xml, section->end, from + section->start.size());
        } else {
            const std::size_t end = EndOfTag(xml, from);
            if (end == kNotFound)
                break;
            const bool closes = rest[1] == '/';
            const std::size_t first = closes ? 2 : 1;
            std::size_t last = first;
            // EndOfTag has found a ">", so this loop stops within the text. The cast keeps UTF-8
            // bytes above 127 from comparing as negative and cutting the name short.
            while (rest[last] != '>' && rest[last] != '/' && static_cast<unsigned char>(rest[last]) > ' ')
                ++last;
            return Tag{from, end, rest.substr(first, last - first), closes, xml[end - 2] == '/'};
        }
    }
    return std::nullopt;
}

bool IsNamed(std::string_view written, std::string_view name, NameMatch match) {
    if (match == NameMatch::Exact)
        return written == name;
    // For "ds:DigestValue" against "DigestValue", index 14 - 11 - 1 = 2 is the colon, so the
    // prefix is dropped.
    if (written.size() > name.size() && written[written.size() - name.size() - 1] == ':')
        written = written.substr(written.size() - name.size());
    return written.size() == name.size() && platform::EqualsNoCase(written, name);
}

} // namespace

std::optional<CutElement> FindElement(std::string_view xml, std::string_view name, std::size_t from, NameMatch match) {
    auto start = NextTag(xml, from);
    while (start && (start->closes || !IsNamed(start->name, name, match)))
        start = NextTag(xml, start->end);
    if (!start)
        return std::nullopt;
    // The content is an empty view that does not point into xml, so no offset can be taken from
    // it.
    if (start->isEmpty)
        return CutElement{start->begin, xml.substr(start->begin, start->end - start->begin), {}};

    int depth = 1;
    for (auto tag = NextTag(xml, start->end); tag; tag = NextTag(xml, tag->end)) {
        // Only tags spelled as the start tag is count, even under a loose match. <a><a></a></a>
        // runs through depths 1, 2, 1, 0.
        if (tag->name != start->name || tag->isEmpty)
            continue;
        depth += tag->closes ? -1 : 1;
        if (depth == 0)
            return CutElement{start->begin, xml.substr(start->begin, tag->end - start->begin),
                              xml.substr(start->end, tag->begin - start->end)};
    }
    // When the first match never closes, no later element of that name is tried.
    return std::nullopt;
}

std::string_view ElementText(std::string_view xml, std::string_view name) {
    return FindElement(xml, name).value_or(CutElement{}).text;
}

// A missing, an empty and a blank element all give empty text.
std::string_view ElementValue(std::string_view xml, std::string_view name) {
    return platform::TrimmedView(FindElement(xml, name, 0, NameMatch::Loose).value_or(CutElement{}).content);
}

std::string_view AttributeValue(std::string_view xml, std::string_view name) {
    // Tags are searched in order, nested ones too, so the first attribute of that name wins.
    for (auto tag = NextTag(xml, 0); tag; tag = NextTag(xml, tag->end)) {
        std::string_view rest = xml.substr(tag->begin, tag->end - tag->begin);
        for (std::size_t quote; (quote = rest.find_first_of("\"'")) != kNotFound;) {
            const std::size_t end = rest.find(rest[quote], quote + 1);
            // In <a b="x" Id="N1"> the first round reads "b" and cuts the tag down to the part
            // after "x"; the second reads "Id" and returns N1.
            const std::string_view before = platform::TrimmedView(rest.substr(0, rest.rfind('=', quote)));
            if (before.substr(before.find_last_of(kBlanks) + 1) == name)
                return rest.substr(quote + 1, end - quote - 1);
            rest.remove_prefix(end + 1);
        }
    }
    return {};
}

std::string AttributeText(std::string_view xml, std::string_view name) {
    return core::UnescapeXmlText(AttributeValue(xml, name));
}

std::string_view WithoutDeclaration(std::string_view xml) {
    xml = platform::TrimmedView(xml);
    // A declaration that never ends leaves the text whole, apart from the trimming.
    const std::size_t end = xml.starts_with("<?xml") ? After(xml, "?>", 0) : kNotFound;
    return end == kNotFound ? xml : platform::TrimmedView(xml.substr(end));
}

bool HasDoctype(std::string_view xml) {
    return platform::Contains(xml, "<!DOCTYPE") || platform::Contains(xml, "<!doctype");
}

} // namespace emissor::sefaz
