#include "platform/security/xml_document.h"

#include "platform/security/libxml.h"

#include <libxml/parser.h>

#include <limits>

namespace emissor::platform {
namespace {

std::string& ReasonOf(void* parser) {
    return *static_cast<std::string*>(static_cast<xmlParserCtxt*>(parser)->_private);
}

void RefuseDoctype(void* parser, const xmlChar*, const xmlChar*, const xmlChar*) noexcept {
    ReasonOf(parser) = "O XML não pode conter DOCTYPE.";
    xmlStopParser(static_cast<xmlParserCtxt*>(parser));
}

} // namespace

XmlDocument::XmlDocument(std::string_view text) : document_(nullptr, xmlFreeDoc) {
    if (text.empty())
        throw EXmlError("O XML está vazio.");
    // The library counts a text's bytes in an int: a longer one would be read cut short, as another document.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw EXmlError("O XML é grande demais para ser lido.");
    std::string reason;
    const CHandle<xmlParserCtxt, xmlFreeParserCtxt> parser(xmlNewParserCtxt());
    parser->_private = &reason;
    parser->sax->internalSubset = RefuseDoctype;
    parser->sax->serror = [](void* context, xmlError* error) { KeepFirstError(&ReasonOf(context), error); };
    document_.reset(xmlCtxtReadMemory(parser.get(), text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
                                      XML_PARSE_NONET | XML_PARSE_IGNORE_ENC));
    if (!document_ || !reason.empty())
        throw EXmlError(reason.empty() ? "O XML não pôde ser lido." : reason);
}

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

std::string XmlDocument::Text() const {
    const XmlOutput output;
    for (xmlNode* top = document_->children; top; top = top->next)
        xmlNodeDumpOutput(output.Buffer(), Native(), top, 0, 0, "UTF-8");
    return output.Text();
}

} // namespace emissor::platform
