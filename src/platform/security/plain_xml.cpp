/*
 * Turns a parsed tree back into text that holds only tags, unprefixed names, plain attributes and
 * escaped character data, and records where each tag begins. The public writers go through Write,
 * which finds the root and lets one Writer walk the tree recursively. The Writer appends to a
 * single PlainDocument, so the text, the tag offsets and the partner indices grow together in
 * document order. Namespaces are judged during that same walk, so a refusal raises EXmlError and
 * no partial text reaches the caller.
 */
#include "platform/security/plain_xml.h"

#include "platform/security/libxml.h"

#include <fmt/core.h>

#include <algorithm>
#include <optional>

namespace emissor::platform {
namespace {

// Copies the stretch before each special character, then its entity: "a<b & c" gives "a", "&lt;",
// "b ", "&amp;" and " c". A double quote ends only an attribute's value, so elsewhere it stays as
// it is.
void AppendEscaped(std::string& out, std::string_view text, bool inAttribute) {
    const auto isSpecial = [inAttribute](char c) {
        return c == '&' || c == '<' || c == '>' || (inAttribute && c == '"');
    };
    // Most values hold nothing to escape, and are copied in one piece.
    for (auto from = text.begin(); from != text.end();) {
        const auto special = std::find_if(from, text.end(), isSpecial);
        out.append(from, special);
        if (special == text.end())
            break;
        out += *special == '&' ? "&amp;" : *special == '<' ? "&lt;" : *special == '>' ? "&gt;" : "&quot;";
        from = special + 1;
    }
}

std::string_view NamespaceOf(const xmlNode* element) {
    return element->ns ? ViewOf(element->ns->href) : std::string_view();
}

// Serves one document: Element is called once for the root, then Take moves the result out.
class Writer {
public:
    /// Without `namespaces`, every namespace is admitted.
    Writer(const XmlDocument& document, std::optional<std::span<const std::string_view>> namespaces)
        : document_(document), namespaces_(namespaces) {
        // Written plainly, a text keeps about its size, and a tag seldom takes fewer than eight bytes.
        constexpr std::size_t kBytesPerTag = 8;
        plain_.text.reserve(document.TextSize() + document.TextSize() / kBytesPerTag);
        plain_.tags.reserve(document.TextSize() / kBytesPerTag);
        plain_.partners.reserve(document.TextSize() / kBytesPerTag);
    }

    /// `parent` is the namespace of the element around it, as the parser gave it.
    void Element(const xmlNode* element, std::string_view inherited, const xmlNs* parent = nullptr, int level = 1) {
        // Most elements have the very declaration of their parent's namespace, which was judged already.
        const bool sameAsParent = element->ns && element->ns == parent;
        // The pointers are compared, not the names. A second declaration of the same namespace is
        // another xmlNs, so it is judged again, but the comparison of names below keeps it from
        // being written again.
        const std::string_view space = sameAsParent ? inherited : NamespaceOf(element);
        // An element without a namespace has the empty name here, so it too is refused unless the
        // list holds an empty text.
        if (!sameAsParent && namespaces_ && std::ranges::find(*namespaces_, space) == namespaces_->end())
            throw EXmlError(fmt::format("O elemento {} é de fora do leiaute{}.", ViewOf(element->name),
                                        space.empty() ? " (sem namespace)" : fmt::format(" (namespace {})", space)));
        std::string& out = plain_.text;
        const std::string_view name = ViewOf(element->name);
        const std::size_t startTag = plain_.tags.size();
        // Noted before the "<" is appended, so the offset is that of the "<" itself. The partner
        // is a placeholder until the end tag is reached.
        plain_.tags.push_back(out.size());
        plain_.partners.push_back(0);
        if (level <= document_.PlacedLevels())
            Place(element, startTag);
        out += '<';
        out += name;
        // An element of no namespace inside one that has a namespace gets xmlns="", without which
        // it would seem to inherit.
        if (!sameAsParent && space != inherited) {
            out += " xmlns=\"";
            AppendEscaped(out, space, true);
            out += '"';
        }
        // An attribute of another namespace, q:Id for one, is not the attribute that the reader asks for.
        for (const xmlAttr* attribute = element->properties; attribute; attribute = attribute->next) {
            if (attribute->ns)
                continue;
            out += ' ';
            out += ViewOf(attribute->name);
            out += "=\"";
            // The parser may split a value into several nodes, which together make up the value.
            for (const xmlNode* part = attribute->children; part; part = part->next)
                AppendEscaped(out, ViewOf(part->content), true);
            out += '"';
        }
        out += '>';
        for (const xmlNode* child = element->children; child; child = child->next)
            switch (child->type) {
            case XML_ELEMENT_NODE:
                Element(child, space, element->ns, level + 1);
                break;
            case XML_TEXT_NODE:
            case XML_CDATA_SECTION_NODE:
                AppendEscaped(out, ViewOf(child->content), false);
                break;
            default:
                // Comments and processing instructions are no part of any value.
                break;
            }
        // The size is read before the end tag is pushed, so it is that tag's index. For
        // <a><b></b></a> the tags begin at 0, 3, 6 and 10, and their partners are 3, 2, 1 and 0.
        plain_.partners[startTag] = plain_.tags.size();
        plain_.partners.push_back(startTag);
        plain_.tags.push_back(out.size());
        out += "</";
        out += name;
        out += '>';
    }

    PlainDocument Take() { return std::move(plain_); }

private:
    /// The walk meets the placed elements in the order in which the parser placed them.
    void Place(const xmlNode* element, std::size_t startTag) {
        // One cursor is enough because both sides run in document order; it moves only on a match.
        // A change to the order of the walk would leave elements without their place.
        const auto& places = document_.Places();
        if (nextPlace_ >= places.size() || places[nextPlace_].first != element)
            return;
        const ElementPlace bytes = places[nextPlace_++].second;
        PlainDocument::Placed placed{.tag = startTag, .bytes = bytes, .prefixed = element->ns && element->ns->prefix};
        for (const xmlNs* declared = element->nsDef; declared; declared = declared->next)
            (declared->prefix ? placed.declaresPrefixes : placed.declaresDefault) = true;
        plain_.placed.push_back(placed);
    }

    const XmlDocument& document_;
    // An empty list differs from none: it refuses every element.
    std::optional<std::span<const std::string_view>> namespaces_;
    std::size_t nextPlace_ = 0;
    PlainDocument plain_;
};

// The root inherits the empty namespace, so its own is declared whenever it has one.
PlainDocument Write(const XmlDocument& document, std::optional<std::span<const std::string_view>> namespaces) {
    const xmlNode* root = xmlDocGetRootElement(document.Native());
    if (!root)
        throw EXmlError("O XML não tem elemento.");
    Writer writer(document, namespaces);
    writer.Element(root, {});
    return writer.Take();
}

} // namespace

PlainDocument WritePlainly(const XmlDocument& document, std::span<const std::string_view> namespaces) {
    return Write(document, namespaces);
}

PlainDocument WritePlainlyAnyNamespace(const XmlDocument& document) {
    return Write(document, std::nullopt);
}

std::string PlainText(const XmlDocument& document, std::span<const std::string_view> namespaces) {
    return WritePlainly(document, namespaces).text;
}

// The view points into the tree and must not outlive the document.
std::string_view RootNamespace(const XmlDocument& document) {
    const xmlNode* root = xmlDocGetRootElement(document.Native());
    return root ? NamespaceOf(root) : std::string_view();
}

} // namespace emissor::platform
