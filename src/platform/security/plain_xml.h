// A parsed text written out again so plainly that a reader which only searches text reads what the parser read.
#pragma once

#include "platform/security/xml_document.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace emissor::platform {

/// The document as the parser reads it, namespaces resolved: every element under its name without a prefix, and a
/// default namespace declaration only on the root and where an element's namespace differs from its parent's; only the
/// attributes of no namespace, in their order and in double quotes; character data and CDATA sections as escaped text
/// (& < > and, in attributes, "); no comments, processing instructions, declarations or blanks inside tags; an empty
/// element as its start and end tags. So every "<" of the result begins a tag, and every tag has its partner.
/// Raises EXmlError naming the first element that belongs to none of the namespaces given.
std::string PlainText(const XmlDocument& document, std::span<const std::string_view> namespaces);

/// The plain text with what its writer knows of it, so that no reader need search it again.
struct PlainDocument {
    /// An element of the levels whose places the document kept.
    struct Placed {
        std::size_t tag = 0; ///< the index of its start tag in `tags`
        ElementPlace bytes;  ///< what it was read from, in the text that was parsed
        bool prefixed = false;
        bool declaresDefault = false;  ///< its start tag declares the default namespace
        bool declaresPrefixes = false; ///< its start tag declares a namespace prefix
    };
    std::string text;
    /// Where each tag begins, in order, and the index of its partner: the end tag of a start tag, and the reverse.
    std::vector<std::size_t> tags;
    std::vector<std::size_t> partners;
    std::vector<Placed> placed;
};
PlainDocument WritePlainly(const XmlDocument& document, std::span<const std::string_view> namespaces);
/// The same, with the elements of every namespace: for a text that this program wrote and signed itself.
PlainDocument WritePlainlyAnyNamespace(const XmlDocument& document);
/// The namespace of the document's root element, or the empty text.
std::string_view RootNamespace(const XmlDocument& document);

} // namespace emissor::platform
