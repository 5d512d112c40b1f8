#include "platform/security/plain_xml.h"

#include "platform/security/libxml.h"

#include <fmt/core.h>

#include <algorithm>

namespace emissor::platform {
namespace {

void AppendEscaped(std::string& out, std::string_view text, bool inAttribute) {
    for (const char c : text)
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += inAttribute ? "&quot;" : "\"";
            break;
        default:
            out += c;
        }
}

std::string_view NamespaceOf(const xmlNode* element) {
    return element->ns ? ViewOf(element->ns->href) : std::string_view();
}

class Writer {
public:
    Writer(std::span<const std::string_view> namespaces) : namespaces_(namespaces) {}

    void Element(const xmlNode* element, std::string_view inherited) {
        const std::string_view space = NamespaceOf(element);
        if (std::ranges::find(namespaces_, space) == namespaces_.end())
            throw EXmlError(fmt::format("O elemento {} é de fora do leiaute{}.", ViewOf(element->name),
                                        space.empty() ? " (sem namespace)" : fmt::format(" (namespace {})", space)));
        out_ += '<';
        out_ += ViewOf(element->name);
        if (space != inherited) {
            out_ += " xmlns=\"";
            AppendEscaped(out_, space, true);
            out_ += '"';
        }
        // An attribute of another namespace, q:Id for one, is not the attribute that the reader asks for.
        for (const xmlAttr* attribute = element->properties; attribute; attribute = attribute->next) {
            if (attribute->ns)
                continue;
            out_ += ' ';
            out_ += ViewOf(attribute->name);
            out_ += "=\"";
            for (const xmlNode* part = attribute->children; part; part = part->next)
                AppendEscaped(out_, ViewOf(part->content), true);
            out_ += '"';
        }
        out_ += '>';
        for (const xmlNode* child = element->children; child; child = child->next)
            switch (child->type) {
            case XML_ELEMENT_NODE:
                Element(child, space);
                break;
            case XML_TEXT_NODE:
            case XML_CDATA_SECTION_NODE:
                AppendEscaped(out_, ViewOf(child->content), false);
                break;
            default:
                // Comments and processing instructions are no part of any value.
                break;
            }
        out_ += "</";
        out_ += ViewOf(element->name);
        out_ += '>';
    }

    std::string Take() { return std::move(out_); }

private:
    std::span<const std::string_view> namespaces_;
    std::string out_;
};

} // namespace

std::string PlainText(const XmlDocument& document, std::span<const std::string_view> namespaces) {
    const xmlNode* root = xmlDocGetRootElement(document.Native());
    if (!root)
        throw EXmlError("O XML não tem elemento.");
    Writer writer(namespaces);
    writer.Element(root, {});
    return writer.Take();
}

std::string_view RootNamespace(const XmlDocument& document) {
    const xmlNode* root = xmlDocGetRootElement(document.Native());
    return root ? NamespaceOf(root) : std::string_view();
}

} // namespace emissor::platform
