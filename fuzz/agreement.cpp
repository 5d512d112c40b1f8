#include "agreement.h"

#include "xml_layout.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <fmt/format.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace emissor::fuzz {
namespace {

using Document = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

Document Parse(std::string_view text) {
    return {xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                          XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
            xmlFreeDoc};
}

std::string_view View(const xmlChar* text) {
    return text ? reinterpret_cast<const char*>(text) : "";
}

std::string_view NamespaceOf(const xmlNode* node) {
    return node->ns ? View(node->ns->href) : "";
}

std::string Owned(xmlChar* text) {
    const std::unique_ptr<xmlChar, decltype(xmlFree)> owner(text, xmlFree);
    return std::string(View(text));
}

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") + 1 - first);
}

/// The text content as libxml2 gives it: the character data and CDATA sections of the element and of all inside it.
void ContentOf(const xmlNode* node, std::string& content) {
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)
            content += View(child->content);
        else if (child->type == XML_ELEMENT_NODE)
            ContentOf(child, content);
    }
}

std::string Content(const xmlNode* node) {
    std::string content;
    ContentOf(node, content);
    return std::string(Trimmed(content));
}

bool IsLeaf(const xmlNode* node) {
    for (const xmlNode* child = node->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE)
            return false;
    return true;
}

bool SameName(const xmlNode* one, const xmlNode* other) {
    return xmlStrEqual(one->name, other->name) && NamespaceOf(one) == NamespaceOf(other);
}

/// Which of its parent's children of that name the element is, counting from 0.
std::size_t OccurrenceOf(const xmlNode* node) {
    std::size_t occurrence = 0;
    for (const xmlNode* before = node->prev; before; before = before->prev)
        occurrence += before->type == XML_ELEMENT_NODE && SameName(before, node);
    return occurrence;
}

std::size_t CountNamed(const xmlNode* parent, const xmlNode* like) {
    std::size_t count = 0;
    for (const xmlNode* child = parent ? parent->children : nullptr; child; child = child->next)
        count += child->type == XML_ELEMENT_NODE && SameName(child, like);
    return count;
}

/// The parent's child of the name of `like` that is that occurrence, or none.
const xmlNode* Namesake(const xmlNode* parent, const xmlNode* like, std::size_t occurrence) {
    for (const xmlNode* child = parent ? parent->children : nullptr; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE && SameName(child, like) && occurrence-- == 0)
            return child;
    return nullptr;
}

std::string AttributeValue(const xmlAttr* attribute) {
    const xmlNode* value = attribute->children;
    if (value && !value->next && value->type == XML_TEXT_NODE)
        return std::string(View(value->content));
    return Owned(xmlNodeListGetString(attribute->doc, attribute->children, 1));
}

const xmlNode* FirstElement(const xmlNode* node, const std::function<bool(const xmlNode*)>& fits) {
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        if (fits(node))
            return node;
        if (const xmlNode* inside = FirstElement(node->children, fits))
            return inside;
    }
    return nullptr;
}

const xmlNode* FirstNamed(const xmlDoc* document, std::string_view ns, std::string_view name) {
    return FirstElement(document->children,
                        [&](const xmlNode* node) { return View(node->name) == name && NamespaceOf(node) == ns; });
}

/// The parent's first child element of that name.
const xmlNode* ChildNamed(const xmlNode* parent, std::string_view ns, std::string_view name) {
    for (const xmlNode* child = parent ? parent->children : nullptr; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE && View(child->name) == name && NamespaceOf(child) == ns)
            return child;
    return nullptr;
}

/// A decimal number: digits, perhaps a sign and a fraction.
bool IsNumber(std::string_view text) {
    if (text.starts_with('-'))
        text.remove_prefix(1);
    const std::size_t point = text.find('.');
    const auto digits = [](std::string_view part) {
        return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return point == std::string_view::npos ? digits(text)
                                           : digits(text.substr(0, point)) && digits(text.substr(point + 1));
}

/// Without leading zeros of the whole part and trailing zeros of the fraction.
std::string NumberValue(std::string_view text) {
    std::string sign = text.starts_with('-') ? "-" : "";
    if (!sign.empty())
        text.remove_prefix(1);
    std::string_view whole = text.substr(0, text.find('.'));
    std::string_view fraction = whole.size() < text.size() ? text.substr(whole.size() + 1) : std::string_view();
    while (whole.size() > 1 && whole.front() == '0')
        whole.remove_prefix(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.remove_suffix(1);
    if (whole == "0" && fraction.empty())
        sign.clear();
    return fmt::format("{}{}{}{}", sign, whole, fraction.empty() ? "" : ".", fraction);
}

/// yyyy-mm-ddThh:mm:ss and perhaps a zone, which the model does not keep.
bool IsMoment(std::string_view text) {
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return false;
    const std::string_view zone = text.substr(19);
    return zone.empty() || zone == "Z" || (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && zone[3] == ':');
}

/// As values where the writer may write them its own way.
bool SameValue(std::string_view model, std::string_view parser) {
    model = Trimmed(model);
    parser = Trimmed(parser);
    if (model == parser)
        return true;
    if (IsNumber(model) && IsNumber(parser))
        return NumberValue(model) == NumberValue(parser);
    return IsMoment(model) && IsMoment(parser) && model.substr(0, 19) == parser.substr(0, 19);
}

/// Where the comparison stands: the names and occurrences from the document down. The path is made only when told.
class Place {
public:
    explicit Place(std::string_view root) { steps_.push_back({root, 0}); }

    void Push(std::string_view name, std::size_t occurrence) { steps_.push_back({name, occurrence}); }
    void Pop() { steps_.pop_back(); }

    std::string Path(std::string_view attribute = {}) const { return Made(true, attribute); }
    /// Without occurrences.
    std::string Field(std::string_view attribute = {}) const { return Made(false, attribute); }

private:
    struct Step {
        std::string_view name;
        std::size_t occurrence;
    };

    std::string Made(bool occurrences, std::string_view attribute) const {
        std::string made;
        for (const Step& step : steps_) {
            if (!made.empty())
                made += '/';
            made += step.name;
            if (occurrences && step.occurrence > 0)
                made += fmt::format("[{}]", step.occurrence + 1);
        }
        if (!attribute.empty())
            made += fmt::format("@{}", attribute);
        return made;
    }

    std::vector<Step> steps_;
};

class Comparison {
public:
    Comparison(const Agreement::Names& names, const std::set<std::string, std::less<>>& places)
        : names_(names), places_(places) {}

    std::optional<Disagreement> found;

    /// Every field of the written element against the file's element at the same place, which may be missing.
    void Element(const xmlNode* written, const xmlNode* file, Place& place) {
        if (found)
            return;
        if (written) {
            Attributes(written, file, place);
            if (IsLeaf(written)) {
                Value(place, {}, Content(written), file ? std::optional(Content(file)) : std::nullopt);
                return;
            }
        }
        for (const xmlNode* child = written ? written->children : nullptr; child && !found; child = child->next) {
            if (child->type != XML_ELEMENT_NODE)
                continue;
            const std::size_t occurrence = OccurrenceOf(child);
            place.Push(View(child->name), occurrence);
            Element(child, Namesake(file, child, occurrence), place);
            place.Pop();
        }
        for (const xmlNode* child = file ? file->children : nullptr; child && !found; child = child->next) {
            if (child->type != XML_ELEMENT_NODE ||
                (NamespaceOf(child) != names_.xmlns && NamespaceOf(child) != kSignatureNamespace))
                continue;
            const std::size_t occurrence = OccurrenceOf(child);
            const std::size_t writtenCount = CountNamed(written, child);
            // A second field of a name is no place of the model's: the first is the field. A repeated group is.
            if (occurrence < writtenCount || (writtenCount > 0 && !names_.repeated.contains(View(child->name))))
                continue;
            place.Push(View(child->name), occurrence);
            Unwritten(child, place);
            place.Pop();
        }
    }

private:
    void Value(const Place& place, std::string_view attribute, const std::string& model,
               const std::optional<std::string>& parser) {
        if (found || (parser ? SameValue(model, *parser) : IsNothing(model)))
            return;
        if (std::string field = place.Field(attribute); !names_.unheld.contains(field))
            found = Disagreement{place.Path(attribute), std::move(field), model, parser ? *parser : "(absent)"};
    }

    /// What the model holds for a field that is not there: no text, a zero, or the date of the day count's start.
    static bool IsNothing(std::string_view model) {
        return model.empty() || (IsNumber(model) && NumberValue(model) == "0") || model.starts_with("1899-12-30");
    }

    /// The attributes of no namespace that the writer gives an element: Id, versao, nItem and the like.
    void Attributes(const xmlNode* written, const xmlNode* file, const Place& place) {
        for (const xmlAttr* attribute = written->properties; attribute && !found; attribute = attribute->next) {
            if (attribute->ns)
                continue;
            const xmlAttr* there = file ? xmlHasNsProp(file, attribute->name, nullptr) : nullptr;
            Value(place, View(attribute->name), AttributeValue(attribute),
                  there ? std::optional(AttributeValue(there)) : std::nullopt);
        }
    }

    /// A field of the file where the model holds none, at a place where the writer writes one.
    void Unwritten(const xmlNode* file, Place& place) {
        if (found || !places_.contains(place.Field()))
            return;
        if (IsLeaf(file)) {
            if (const std::string parser = Content(file); !parser.empty())
                found = Disagreement{place.Path(), place.Field(), "(absent)", parser};
            return;
        }
        for (const xmlNode* child = file->children; child && !found; child = child->next) {
            if (child->type != XML_ELEMENT_NODE)
                continue;
            place.Push(View(child->name), OccurrenceOf(child));
            Unwritten(child, place);
            place.Pop();
        }
    }

    const Agreement::Names& names_;
    const std::set<std::string, std::less<>>& places_;
};

void Gather(const xmlNode* node, const std::string& field, std::set<std::string, std::less<>>& places) {
    places.insert(field);
    for (const xmlNode* child = node->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE)
            Gather(child, fmt::format("{}/{}", field, View(child->name)), places);
}

/// The element that the document's first signature refers to, whose parent is the signed document.
const xmlNode* SignedElement(const xmlDoc* document, std::string& uri) {
    // The reference of the signature's own SignedInfo, not one of another element that stands in the signature.
    const xmlNode* signature = FirstNamed(document, kSignatureNamespace, "Signature");
    const xmlNode* reference =
        ChildNamed(ChildNamed(signature, kSignatureNamespace, "SignedInfo"), kSignatureNamespace, "Reference");
    if (!reference)
        return nullptr;
    uri = Owned(xmlGetNoNsProp(reference, reinterpret_cast<const xmlChar*>("URI")));
    if (!uri.starts_with('#'))
        return nullptr;
    const std::string id = uri.substr(1);
    return FirstElement(document->children, [&](const xmlNode* node) {
        xmlChar* value = xmlGetNoNsProp(node, reinterpret_cast<const xmlChar*>("Id"));
        return value && Owned(value) == id;
    });
}

} // namespace

std::string Disagreement::Describe() const {
    return fmt::format("{}: the model holds '{}', libxml2 reads '{}'", path, model, parser);
}

void Agreement::Learn(std::string_view written) {
    const Document document = Parse(written);
    if (const xmlNode* note = document ? FirstNamed(document.get(), names_.xmlns, names_.document) : nullptr)
        Gather(note, names_.document, places_);
    if (const xmlNode* protocol = document ? FirstNamed(document.get(), names_.xmlns, names_.protocol) : nullptr)
        Gather(protocol, names_.protocol, places_);
}

std::optional<Disagreement> Agreement::Compare(std::string_view written, std::string_view file,
                                               std::string_view modelUri, std::string_view writtenProtocol) const {
    const Document model = Parse(written);
    const Document parsed = Parse(file);
    // Written alone, the protocol element stands in the namespace of the wrapper that it would go into.
    const Document protocol = writtenProtocol.empty()
                                  ? Document(nullptr, xmlFreeDoc)
                                  : Parse(fmt::format(R"(<proc xmlns="{}">{}</proc>)", names_.xmlns, writtenProtocol));
    if (!model || !parsed)
        return Disagreement{"(document)", "(document)", model ? "a document" : "no document",
                            parsed ? "a document" : "no document"};

    std::string uri;
    const xmlNode* signedElement = SignedElement(parsed.get(), uri);
    const xmlNode* document = signedElement ? signedElement->parent : nullptr;
    if (uri != modelUri)
        return Disagreement{"Signature/SignedInfo/Reference@URI", "Signature/SignedInfo/Reference@URI",
                            std::string(modelUri), uri};
    if (!document || View(document->name) != names_.document || NamespaceOf(document) != names_.xmlns)
        return Disagreement{names_.document, names_.document, fmt::format("{{{}}}{}", names_.xmlns, names_.document),
                            document ? fmt::format("{{{}}}{}", NamespaceOf(document), View(document->name))
                                     : "(absent)"};

    Comparison comparison(names_, places_);
    Place documentPlace(names_.document);
    comparison.Element(FirstNamed(model.get(), names_.xmlns, names_.document), document, documentPlace);
    if (comparison.found)
        return comparison.found;

    const xmlNode* modelProtocol = FirstNamed(protocol ? protocol.get() : model.get(), names_.xmlns, names_.protocol);
    const xmlNode* fileProtocol = FirstNamed(parsed.get(), names_.xmlns, names_.protocol);
    if (!modelProtocol && fileProtocol) {
        // The model holds no protocol at all: named as such, not by the first of the fields it lacks.
        const xmlNode* fields = ChildNamed(fileProtocol, names_.xmlns, "infProt");
        const auto field = [&](std::string_view name) {
            const xmlNode* node = ChildNamed(fields, names_.xmlns, name);
            return node ? Content(node) : std::string("(absent)");
        };
        if (fields && !IsLeaf(fields))
            return Disagreement{names_.protocol, names_.protocol, "(no protocol)",
                                fmt::format("a protocol with cStat {} and nProt {}", field("cStat"), field("nProt"))};
    }
    Place protocolPlace(names_.protocol);
    comparison.Element(modelProtocol, fileProtocol, protocolPlace);
    return comparison.found;
}

} // namespace emissor::fuzz
