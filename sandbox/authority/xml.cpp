/*
 * Wraps libxml2 so that callers read XML by path and get empty values, not errors, for what is
 * missing. Xml keeps both the source text and the parsed tree: Find walks the tree and the reading
 * methods build on it, while Cut and Texts work from the source. SchemaFolder validates a text
 * against schemas that it compiles on first use and keeps. Group and Field go the other way and
 * build markup as plain strings.
 */
#include "sandbox/authority/xml.h"

#include "platform/c_handle.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <climits>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

namespace emissor::sandbox {
namespace {

using platform::CHandle;

// Turns null into an empty view, which lets the readers pass on libxml2's null results unchecked.
// The view owns nothing and lasts only as long as the text behind it.
std::string_view View(const xmlChar* text) {
    return text ? reinterpret_cast<const char*>(text) : "";
}

// For strings that libxml2 allocates for its caller: copies the text, then frees it. Null gives an
// empty string.
std::string Taken(xmlChar* text) {
    std::string copy(View(text));
    xmlFree(text);
    return copy;
}

// Searches depth first in document order, so a match inside an earlier sibling wins over a later
// direct child: looking for c in <a><b><c/></b><c/></a> finds the one inside b. Names are compared
// without their namespace prefix.
xmlNode* FirstBelow(xmlNode* parent, std::string_view name) {
    for (xmlNode* child = xmlFirstElementChild(parent); child; child = xmlNextElementSibling(child))
        if (xmlNode* found = View(child->name) == name ? child : FirstBelow(child, name))
            return found;
    return nullptr;
}

// The caller owns the schema returned. The empty handler keeps libxml2 from printing its messages;
// failure shows only as the exception.
xmlSchema* Compile(const std::string& path) {
    const CHandle<xmlSchemaParserCtxt, xmlSchemaFreeParserCtxt> parser(xmlSchemaNewParserCtxt(path.c_str()));
    xmlSchemaSetParserStructuredErrors(
        parser.get(), [](void*, xmlError*) {}, nullptr);
    xmlSchema* schema = xmlSchemaParse(parser.get());
    if (!schema)
        throw std::runtime_error("The schema " + path + " does not compile.");
    return schema;
}

} // namespace

Xml::Xml(std::string text) : source_(std::move(text)) {
    // A text with a document type is never parsed, so it can't declare entities. The size limit
    // protects the cast to int below. In both cases document_ stays null and the text counts as
    // not well formed, though Source still returns it.
    if (platform::Contains(source_, "<!DOCTYPE") || source_.size() > static_cast<std::size_t>(INT_MAX))
        return;
    if (xmlDoc* parsed = xmlReadMemory(source_.data(), static_cast<int>(source_.size()), nullptr, "UTF-8",
                                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING))
        document_.reset(parsed, xmlFreeDoc);
}

xmlNode* Xml::Find(std::string_view path) const {
    xmlNode* node = xmlDocGetRootElement(document_.get());
    // Each step starts from the first match of the step before, without going back: if the first
    // emit holds no CNPJ, a later emit is not tried. Once a step fails, node stays null to the
    // end. The node returned belongs to document_.
    for (const auto& step : platform::Split(path, '/'))
        if (node && !step.empty())
            node = FirstBelow(node, step);
    return node;
}

std::string Xml::RootName() const {
    return std::string(IsWellFormed() ? View(Find("")->name) : "");
}

std::string Xml::Namespace(std::string_view path) const {
    const xmlNode* node = Find(path);
    return std::string(node && node->ns ? View(node->ns->href) : "");
}

std::string Xml::Text(std::string_view path) const {
    return Taken(xmlNodeGetContent(Find(path)));
}

// A missing element, a text that is no number and a real 0 all give 0.
int Xml::Number(std::string_view path) const {
    return static_cast<int>(platform::ParseInteger(Text(path)).value_or(0));
}

std::string Xml::Attribute(std::string_view path, const char* name) const {
    return Taken(xmlGetProp(Find(path), BAD_CAST name));
}

// Looks at direct children only, where a path ending in CNPJ would also find one nested deeper.
std::string Xml::TaxId(std::string_view path) const {
    for (xmlNode* child = xmlFirstElementChild(Find(path)); child; child = xmlNextElementSibling(child))
        if (View(child->name) == "CNPJ" || View(child->name) == "CPF")
            return Taken(xmlNodeGetContent(child));
    return "";
}

std::vector<std::string> Xml::Texts(const std::string& name) const {
    std::vector<std::string> texts;
    for (const Xml& element : Cut(name))
        texts.push_back(element.Text(""));
    return texts;
}

std::vector<Xml> Xml::Cut(const std::string& name) const {
    const std::string start = "<" + name;
    const std::string end = "</" + name + ">";
    std::vector<Xml> elements;
    for (auto at = source_.find(start); at != std::string::npos; at = source_.find(start, at + 1)) {
        // The character after the name tells a whole name from a mere beginning: searching for det
        // takes <det nItem="1"> but not <detPag>. The name must be given as the source writes it,
        // prefix included.
        const char next = source_[at + start.size()];
        if (const auto last = source_.find(end, at); (next == ' ' || next == '>') && last != std::string::npos)
            elements.emplace_back(source_.substr(at, last + end.size() - at));
    }
    return elements;
}

bool SchemaFolder::Accepts(const Xml& xml, const std::string& schemaFile) {
    const std::string path = platform::NativePath(platform::JoinPath(folder_, schemaFile));
    if (!xml.IsWellFormed() || folder_.empty() || !platform::FileExists(path))
        return xml.IsWellFormed();
    // Creates an empty entry on the first request. Should Compile throw, the entry stays empty and
    // the next call tries again.
    auto& schema = compiled_[schemaFile];
    if (!schema)
        schema.reset(Compile(path), xmlSchemaFree);
    const CHandle<xmlSchemaValidCtxt, xmlSchemaFreeValidCtxt> validator(xmlSchemaNewValidCtxt(schema.get()));
    xmlSchemaSetValidStructuredErrors(
        validator.get(), [](void*, xmlError*) {}, nullptr);
    // Validation marks Id attributes in the tree, which the signature check must do for itself.
    return xmlSchemaValidateDoc(validator.get(), Xml(xml.Source()).Document()) == 0;
}

// The closing tag takes the start only up to its first space: det nItem="1" closes with </det>.
// The content goes in unescaped, so plain values should pass through Field.
std::string Group(const std::string& start, const std::string& content) {
    return "<" + start + ">" + content + "</" + start.substr(0, start.find(' ')) + ">";
}

// Escapes the value, so SERRA & VALE becomes SERRA &amp; VALE. The number overload never drops its
// element, since 0 becomes the text 0.
std::string Field(const std::string& name, const std::string& value) {
    return value.empty() ? "" : Group(name, Taken(xmlEncodeSpecialChars(nullptr, BAD_CAST value.c_str())));
}

std::string Field(const std::string& name, int value) {
    return Field(name, std::to_string(value));
}

} // namespace emissor::sandbox
