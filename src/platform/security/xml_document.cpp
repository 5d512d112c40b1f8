/*
 * Parses a text into a libxml2 tree, refuses any DOCTYPE, and on request records which bytes the
 * elements of the upper levels were read from. The constructor hangs a Gathered on the parser,
 * where the callbacks find it: the error handler leaves the first reason there, and PlaceStart and
 * PlaceEnd fill the document's places through it. Once the parse is over, each place is compared
 * with the text, and a mismatch raises EXmlError. The places refer to the text as parsed, not to
 * what Text writes.
 */
#include "platform/security/xml_document.h"

#include "platform/security/libxml.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>

#include <fmt/core.h>

#include <limits>

namespace emissor::platform {
namespace {

/// What a parse gathers besides the tree.
struct Gathered {
    // Stays empty as long as nothing went wrong; the constructor takes any content as a refusal.
    std::string reason;
    std::string_view text;
    int placedLevels = 0;
    std::vector<std::pair<const xmlNode*, ElementPlace>>* places = nullptr;
};

// Relies on the constructor having set _private before the parse starts.
Gathered& GatheredBy(void* parser) {
    return *static_cast<Gathered*>(static_cast<xmlParserCtxt*>(parser)->_private);
}

std::string& ReasonOf(void* parser) {
    return GatheredBy(parser).reason;
}

/// How far the parser has read.
std::size_t ReadSoFar(const xmlParserCtxt* parser) {
    // The parser drops bytes it has used from its buffer and counts them in consumed. With 4000
    // dropped and the cursor 96 bytes into the buffer, the position is 4096.
    return parser->input->consumed + static_cast<std::size_t>(parser->input->cur - parser->input->base);
}

/// Called when a start tag has been read up to its closing "/>" or ">". No "<" stands in an attribute's value, so the
/// last one before is the tag's own.
void PlaceStart(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri, int namespaceCount,
                const xmlChar** namespaces, int attributeCount, int defaulted, const xmlChar** attributes) noexcept {
    // Must come first: it creates the element and makes it the parser's current node, on which the
    // lines below rely. The root has depth 1, so two placed levels mean the root and its children.
    xmlSAX2StartElementNs(context, localName, prefix, uri, namespaceCount, namespaces, attributeCount, defaulted,
                          attributes);
    auto* parser = static_cast<xmlParserCtxt*>(context);
    Gathered& gathered = GatheredBy(context);
    if (parser->node && parser->nodeNr <= gathered.placedLevels) {
        const std::size_t begin = gathered.text.substr(0, ReadSoFar(parser)).rfind('<');
        // The end stays npos until PlaceEnd sets it, and a place left so fails the constructor's
        // check.
        gathered.places->emplace_back(parser->node, ElementPlace{begin, std::string_view::npos});
    }
}

/// Called when the end tag has been read, or the "/>" of an empty element.
void PlaceEnd(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri) noexcept {
    auto* parser = static_cast<xmlParserCtxt*>(context);
    Gathered& gathered = GatheredBy(context);
    if (parser->node && parser->nodeNr <= gathered.placedLevels)
        for (auto place = gathered.places->rbegin(); place != gathered.places->rend(); ++place)
            if (place->first == parser->node) {
                place->second.end = ReadSoFar(parser);
                break;
            }
    // Must come last, since it takes the element off the parser's stack and the search above needs
    // it as the current node.
    xmlSAX2EndElementNs(context, localName, prefix, uri);
}

// The reason is set before the parse is stopped, so it is the one reported: later errors do not
// replace it.
void RefuseDoctype(void* parser, const xmlChar*, const xmlChar*, const xmlChar*) noexcept {
    ReasonOf(parser) = "O XML não pode conter DOCTYPE.";
    xmlStopParser(static_cast<xmlParserCtxt*>(parser));
}

} // namespace

XmlDocument::XmlDocument(std::string_view text) : XmlDocument(text, 0) {}

XmlDocument::XmlDocument(std::string_view text, int placedLevels)
    : document_(nullptr, xmlFreeDoc), placedLevels_(placedLevels), textSize_(text.size()) {
    if (text.empty())
        throw EXmlError("O XML está vazio.");
    // The library counts a text's bytes in an int: a longer one would be read cut short, as another document.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw EXmlError("O XML é grande demais para ser lido.");
    // Declared before the parser that points to it, and so outlives it.
    Gathered gathered{.text = text, .placedLevels = placedLevels, .places = &places_};
    const CHandle<xmlParserCtxt, xmlFreeParserCtxt> parser(xmlNewParserCtxt());
    if (!parser)
        throw EXmlError("O XML não pôde ser lido.");
    parser->_private = &gathered;
    parser->sax->internalSubset = RefuseDoctype;
    parser->sax->serror = [](void* context, xmlError* error) { KeepFirstError(&ReasonOf(context), error); };
    if (placedLevels > 0) {
        parser->sax->startElementNs = PlaceStart;
        parser->sax->endElementNs = PlaceEnd;
    }
    // A tree that is only read keeps its short texts in its nodes.
    const int onlyRead = placedLevels > 0 ? XML_PARSE_COMPACT : 0;
    // The text is read as UTF-8 whatever encoding its declaration names, so positions count the
    // bytes of the text given.
    document_.reset(xmlCtxtReadMemory(parser.get(), text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
                                      XML_PARSE_NONET | XML_PARSE_IGNORE_ENC | onlyRead));
    // An error can leave a tree behind, as an undeclared prefix does, so a tree alone is not
    // enough.
    if (!document_ || !gathered.reason.empty())
        throw EXmlError(gathered.reason.empty() ? "O XML não pôde ser lido." : gathered.reason);
    // Each place must be the text of its element, or it would name other bytes than those that were read.
    for (const auto& [element, place] : places_) {
        const std::string_view prefix = element->ns ? ViewOf(element->ns->prefix) : std::string_view();
        const std::string name =
            prefix.empty() ? std::string(ViewOf(element->name)) : fmt::format("{}:{}", prefix, ViewOf(element->name));
        const std::string_view tag = place.begin < place.end && place.end <= text.size()
                                         ? text.substr(place.begin, place.end - place.begin)
                                         : std::string_view();
        constexpr std::string_view kBlanks = " \t\r\n";
        // Drops the final ">" and then the blanks that may stand before it: "<a>t</a >" becomes
        // "<a>t</a". For an empty tag the length wraps round to npos, which substr accepts.
        const std::string_view closing = tag.substr(0, tag.size() - 1);
        const std::string_view beforeBlanks = closing.substr(0, closing.find_last_not_of(kBlanks) + 1);
        // An element without children may be written "<a/>" or "<a></a>"; one with children needs
        // its end tag.
        const bool ends = element->children ? beforeBlanks.ends_with("</" + name)
                                            : tag.ends_with("/>") || beforeBlanks.ends_with("</" + name);
        // The shortest form, "<a/>", is three longer than its name. The character after the name
        // is checked too, or "a" would match "<ab>".
        if (tag.size() < name.size() + 3 || tag[0] != '<' || tag.substr(1, name.size()) != name ||
            std::string_view(" \t\r\n/>").find(tag[name.size() + 1]) == std::string_view::npos || !tag.ends_with('>') ||
            !ends)
            throw EXmlError(fmt::format("O elemento {} não foi encontrado no texto lido.", name));
    }
}

// Gives nothing for an element deeper than the placed levels, or when none were asked for.
std::optional<ElementPlace> XmlDocument::PlaceOf(const _xmlNode* element) const {
    for (const auto& [placed, place] : places_)
        if (placed == element)
            return place;
    return std::nullopt;
}

// Reaches text, CDATA sections and comments, also those beside the root, but no attributes, since
// the walk follows children only. "ab\r\ncd" becomes "abcd"; other blanks stay.
void XmlDocument::RemoveLineBreaks() {
    for (xmlNode* top = document_->children; top; top = top->next)
        VisitTree(top, [](xmlNode* node) {
            if (node->type == XML_ELEMENT_NODE || ViewOf(node->content).find_first_of("\r\n") == std::string::npos)
                return;
            std::string content(ViewOf(node->content));
            std::erase_if(content, [](char c) { return c == '\r' || c == '\n'; });
            xmlNodeSetContent(node, XmlChars(content.c_str()));
        });
}

// Writes the top nodes one by one rather than the document, so no XML declaration is put before
// them, and format 0 adds no indentation.
std::string XmlDocument::Text() const {
    const XmlOutput output;
    for (xmlNode* top = document_->children; top; top = top->next)
        xmlNodeDumpOutput(output.Buffer(), Native(), top, 0, 0, "UTF-8");
    return output.Text();
}

} // namespace emissor::platform
