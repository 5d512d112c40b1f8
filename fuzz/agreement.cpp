/*
 * Compares the text written from a model with the file as libxml2 reads it, and returns the first
 * disagreement. Learn collects the paths of the fields that the writer writes; Compare needs them
 * to report a field of the file that the model lacks. Compare works from the outside in: parsing,
 * the place of document and protocol, the signature's shape, second copies elsewhere, the signed
 * reference, and then a walk over the fields of the document and of the protocol. Later steps rely
 * on what earlier ones established. Nodes and names point into the parsed documents, which live
 * until Compare returns.
 */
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

// Null when the text is not well formed, and nothing is printed, so the caller has to test the
// result.
Document Parse(std::string_view text) {
    return {xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                          XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
            xmlFreeDoc};
}

// Null becomes an empty text. The view points into the document and is valid only as long as the
// document is.
std::string_view View(const xmlChar* text) {
    return text ? reinterpret_cast<const char*>(text) : "";
}

// An element of no namespace gives an empty text, so it compares like any other.
std::string_view NamespaceOf(const xmlNode* node) {
    return node->ns ? View(node->ns->href) : "";
}

// For strings that libxml2 allocates for its caller: the text is copied and the original freed.
// Null, as for a missing attribute, gives an empty string.
std::string Owned(xmlChar* text) {
    const std::unique_ptr<xmlChar, decltype(xmlFree)> owner(text, xmlFree);
    return std::string(View(text));
}

// Cuts the four whitespace characters of XML at both ends and keeps those inside: "  a b\n" has
// its first character at 2 and its last at 4, so 4 + 1 - 2 = 3 characters remain, "a b".
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") + 1 - first);
}

/// The bytes as their declaration, or their byte order mark, says; nothing, and libxml2's reason, when they are not one
/// well-formed document with well-formed namespaces.
Document ParseAsDeclared(std::string_view bytes, std::string& reason) {
    // The parser's context is kept at hand because the two flags and the error are read from it
    // after the parse.
    const std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> context(xmlNewParserCtxt(), xmlFreeParserCtxt);
    if (!context)
        return {nullptr, xmlFreeDoc};
    Document document(xmlCtxtReadMemory(context.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
                      xmlFreeDoc);
    // A document alone is not enough: libxml2 still returns one when a prefix is not bound to a
    // namespace, and only nsWellFormed tells.
    if (document && context->wellFormed && context->nsWellFormed)
        return document;
    const xmlError* error = xmlCtxtGetLastError(context.get());
    // The message belongs to the context, so it is copied before the context is freed on return.
    reason = error && error->message ? std::string(Trimmed(error->message)) : "not well formed";
    return {nullptr, xmlFreeDoc};
}

/// The text content as libxml2 gives it: the character data and CDATA sections of the element and of all inside it.
void ContentOf(const xmlNode* node, std::string& content) {
    // Comments and processing instructions add nothing and do not split the text: "1<!-- x -->2"
    // reads as "12".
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

// An element that is empty or holds only text, comments and the like is a leaf, and its content is
// compared as one value.
bool IsLeaf(const xmlNode* node) {
    for (const xmlNode* child = node->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE)
            return false;
    return true;
}

// The namespace is compared by its URI, so two different prefixes for the same one do not matter.
bool SameName(const xmlNode* one, const xmlNode* other) {
    return xmlStrEqual(one->name, other->name) && NamespaceOf(one) == NamespaceOf(other);
}

/// Which of its parent's children of that name the element is, counting from 0.
std::size_t OccurrenceOf(const xmlNode* node) {
    // Counts the earlier siblings of the same name: in a, b, a, a the last element has occurrence
    // 2. Elements are paired by this number and not by their position, so an unrelated sibling
    // between them shifts nothing.
    std::size_t occurrence = 0;
    for (const xmlNode* before = node->prev; before; before = before->prev)
        occurrence += before->type == XML_ELEMENT_NODE && SameName(before, node);
    return occurrence;
}

// A missing parent counts as one without children, giving 0.
std::size_t CountNamed(const xmlNode* parent, const xmlNode* like) {
    std::size_t count = 0;
    for (const xmlNode* child = parent ? parent->children : nullptr; child; child = child->next)
        count += child->type == XML_ELEMENT_NODE && SameName(child, like);
    return count;
}

/// The parent's child of the name of `like` that is that occurrence, or none.
const xmlNode* Namesake(const xmlNode* parent, const xmlNode* like, std::size_t occurrence) {
    // The occurrence goes down only on a child whose name matches, as && leaves the decrement out
    // for the others. For occurrence 1 the first match lowers it to 0 and the second is returned.
    for (const xmlNode* child = parent ? parent->children : nullptr; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE && SameName(child, like) && occurrence-- == 0)
            return child;
    return nullptr;
}

std::string AttributeValue(const xmlAttr* attribute) {
    // A value that is one text node is copied directly. One split by entity references is put
    // together by libxml2, which returns a string that Owned has to free.
    const xmlNode* value = attribute->children;
    if (value && !value->next && value->type == XML_TEXT_NODE)
        return std::string(View(value->content));
    return Owned(xmlNodeListGetString(attribute->doc, attribute->children, 1));
}

// Searches the node, its later siblings and all below them in document order; an element is tried
// before its children, so the outermost match comes first.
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

// Searches at any depth, unlike ChildNamed, so the text written may have the element as its root
// or inside a wrapper.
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
    // Both sides of a point need digits: "-12.50" passes, while "+5", ".5", "5." and "1e3" do not.
    // A second point falls into the fraction and fails there.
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
    // Expects a text that IsNumber accepts. It works on the digits and not on a double, so long
    // numbers aren't rounded: "-007.50" becomes "-7.5" and "10.00" becomes "10".
    std::string sign = text.starts_with('-') ? "-" : "";
    if (!sign.empty())
        text.remove_prefix(1);
    // Without a point, find gives npos and the whole text is the whole part; the fraction is then
    // empty.
    std::string_view whole = text.substr(0, text.find('.'));
    std::string_view fraction = whole.size() < text.size() ? text.substr(whole.size() + 1) : std::string_view();
    // The last digit stays even when it is a zero, so "000" becomes "0" and not an empty text.
    while (whole.size() > 1 && whole.front() == '0')
        whole.remove_prefix(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.remove_suffix(1);
    // Minus zero is zero: "-0.00" and "0" have to come out alike.
    if (whole == "0" && fraction.empty())
        sign.clear();
    return fmt::format("{}{}{}{}", sign, whole, fraction.empty() ? "" : ".", fraction);
}

/// yyyy-mm-ddThh:mm:ss and perhaps a zone, which the model does not keep.
bool IsMoment(std::string_view text) {
    // Checks the length and the separators, not the digits. A zone is nothing, "Z" or six
    // characters such as "-03:00"; a fraction of a second is none of these, so such a text is not
    // taken for a moment.
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return false;
    const std::string_view zone = text.substr(19);
    return zone.empty() || zone == "Z" || (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && zone[3] == ':');
}

/// As values where the writer may write them its own way.
bool SameValue(std::string_view model, std::string_view parser) {
    // From the strictest test to the loosest. "1.50" equals "1.5" as a number, and
    // "2024-01-02T10:00:00-03:00" equals "2024-01-02T10:00:00" because the first 19 characters
    // decide. Any other pair has to match as text.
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
    // The steps hold views of names, so a Place must not outlive the documents and the Names that
    // they come from.
    explicit Place(std::string_view root) { steps_.push_back({root, 0}); }

    // Each Push needs its Pop once the child is done, or the paths of all the later siblings would
    // be wrong.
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

    // Occurrences count from 0 inside and from 1 in the path, and the first is not marked: the
    // step "det" with occurrence 2 under "NFe" gives "NFe/det[3]", or "NFe/det" as a field. An
    // attribute follows as "@nItem".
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

// Walks two trees side by side and stops at the first difference. It keeps references to the names
// and places, which must outlive it.
class Comparison {
public:
    Comparison(const Agreement::Names& names, const std::set<std::string, std::less<>>& places)
        : names_(names), places_(places) {}

    // Empty while the trees agree. Once set, every method returns without replacing it, so it
    // names the first difference met.
    std::optional<Disagreement> found;

    /// Every field of the written element against the file's element at the same place, which may be missing.
    void Element(const xmlNode* written, const xmlNode* file, Place& place) {
        // Goes over the children twice: first those that were written, each against its namesake
        // in the file, then those of the file that the first pass did not reach. Either side may
        // be null, but a field can then differ only if it holds something.
        if (found)
            return;
        if (written) {
            Attributes(written, file, place);
            // A written leaf is compared by all the text inside the file's element, so text nested
            // deeper there still shows up as a difference.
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
            // A missing namesake is passed on as null, and each leaf below is then compared with
            // an absent field.
            Element(child, Namesake(file, child, occurrence), place);
            place.Pop();
        }
        for (const xmlNode* child = file ? file->children : nullptr; child && !found; child = child->next) {
            // Elements of foreign namespaces are no fields of the layout and are passed over here.
            if (child->type != XML_ELEMENT_NODE ||
                (NamespaceOf(child) != names_.xmlns && NamespaceOf(child) != kSignatureNamespace))
                continue;
            const std::size_t occurrence = OccurrenceOf(child);
            const std::size_t writtenCount = CountNamed(written, child);
            // The first pass has paired these already: with two written and three in the file,
            // occurrences 0 and 1 are skipped and occurrence 2 is examined.
            if (occurrence < writtenCount)
                continue;
            place.Push(View(child->name), occurrence);
            // A field that the layout gives once, given again: one reader takes the first, another the last.
            if (writtenCount > 0 && !names_.repeated.contains(View(child->name)))
                found = Disagreement{place.Path(), place.Field(), "(given once)",
                                     fmt::format("given again, as '{}'", Content(child))};
            else
                Unwritten(child, place);
            place.Pop();
        }
    }

private:
    void Value(const Place& place, std::string_view attribute, const std::string& model,
               const std::optional<std::string>& parser) {
        // A field absent from the file agrees with a model that holds nothing for it, since the
        // writer may write an empty or zero value where the file had none.
        if (found || (parser ? SameValue(model, *parser) : IsNothing(model)))
            return;
        // A difference in a field listed as unheld is not reported. The list is matched by the
        // path without occurrences, so one entry covers every repetition.
        if (std::string field = place.Field(attribute); !names_.unheld.contains(field))
            found = Disagreement{place.Path(attribute), std::move(field), model, parser ? *parser : "(absent)"};
    }

    /// What the model holds for a field that is not there: no text, a zero, or the date of the day count's start.
    static bool IsNothing(std::string_view model) {
        // "0.00" is nothing as well, since NumberValue brings it to "0".
        return model.empty() || (IsNumber(model) && NumberValue(model) == "0") || model.starts_with("1899-12-30");
    }

    /// The attributes of no namespace that the writer gives an element: Id, versao, nItem and the like.
    void Attributes(const xmlNode* written, const xmlNode* file, const Place& place) {
        for (const xmlAttr* attribute = written->properties; attribute && !found; attribute = attribute->next) {
            if (attribute->ns)
                continue;
            // Asks for the attribute of no namespace, so that one with a prefix, such as x:Id, is
            // not taken for Id.
            const xmlAttr* there = file ? xmlHasNsProp(file, attribute->name, nullptr) : nullptr;
            Value(place, View(attribute->name), AttributeValue(attribute),
                  there ? std::optional(AttributeValue(there)) : std::nullopt);
        }
    }

    /// A field of the file where the model holds none, at a place where the writer writes one.
    void Unwritten(const xmlNode* file, Place& place) {
        // A place that Learn never saw is left alone together with everything below it, as nothing
        // shows that the writer would write it.
        if (found || !places_.contains(place.Field()))
            return;
        // An empty leaf is no loss to the model, so only one with content is a disagreement.
        // Elements with children are searched for such a leaf.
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

// Records the path of the node and of all its descendants in the form that Place::Field gives, as
// the two are compared as text. Repeated elements fall on the same entry.
void Gather(const xmlNode* node, const std::string& field, std::set<std::string, std::less<>>& places) {
    places.insert(field);
    for (const xmlNode* child = node->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE)
            Gather(child, fmt::format("{}/{}", field, View(child->name)), places);
}

/// The element children of a node, of every namespace or of the family's and the signature's only.
std::vector<const xmlNode*> ChildElements(const xmlNode* parent, std::string_view xmlns = {}) {
    // With no namespace given, every element child counts, so that a foreign element inside the
    // signature is noticed too.
    std::vector<const xmlNode*> children;
    for (const xmlNode* child = parent ? parent->children : nullptr; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE &&
            (xmlns.empty() || NamespaceOf(child) == xmlns || NamespaceOf(child) == kSignatureNamespace))
            children.push_back(child);
    return children;
}

/// As "NFe, {urn:q}x": the namespace shown only when it is neither the family's nor the signature's.
std::string Names(const std::vector<const xmlNode*>& nodes, std::string_view xmlns) {
    std::string names;
    for (const xmlNode* node : nodes) {
        if (!names.empty())
            names += ", ";
        const std::string_view ns = NamespaceOf(node);
        names += ns == xmlns || ns == kSignatureNamespace ? std::string(View(node->name))
                                                          : fmt::format("{{{}}}{}", ns, View(node->name));
    }
    return names.empty() ? "(none)" : names;
}

// A null node is simply not the element asked for, so callers can test a child that may be
// missing.
bool Is(const xmlNode* node, std::string_view ns, std::string_view name) {
    return node && View(node->name) == name && NamespaceOf(node) == ns;
}

/// Where the layout places the document and its protocol under the root, as libxml2 reads the file: the document is
/// the root, or stands in its wrapper, which is the root or directly inside a root of the family's namespace such as a
/// batch; the protocol stands in the wrapper after the document. Nothing in the family's or the signature's
/// namespace stands beside them.
std::optional<Disagreement> Locate(const Agreement::Names& names, const xmlNode* root, const xmlNode*& document,
                                   const xmlNode*& protocol) {
    // These disagreements are about structure, so the path also serves as the field.
    const auto refused = [&](std::string path, std::string model, std::string parser) {
        return Disagreement{path, path, std::move(model), std::move(parser)};
    };
    const std::string layout = fmt::format("{} and perhaps {}", names.document, names.protocol);
    // Accepts the document alone or the document followed by the protocol, in that order. The two
    // results are set only when the shape fits.
    const auto wrapper = [&](const xmlNode* node) -> std::optional<Disagreement> {
        const std::vector<const xmlNode*> children = ChildElements(node, names.xmlns);
        if (children.empty() || children.size() > 2 || !Is(children[0], names.xmlns, names.document) ||
            (children.size() == 2 && !Is(children[1], names.xmlns, names.protocol)))
            return refused(names.wrapper, layout, Names(children, names.xmlns));
        document = children[0];
        protocol = children.size() == 2 ? children[1] : nullptr;
        return std::nullopt;
    };
    if (NamespaceOf(root) != names.xmlns)
        return refused("(root)", fmt::format("{} or {} of {}", names.document, names.wrapper, names.xmlns),
                       fmt::format("{{{}}}{}", NamespaceOf(root), View(root->name)));
    // A bare document has no protocol beside it; the caller's null stays as it was.
    if (Is(root, names.xmlns, names.document)) {
        document = root;
        return std::nullopt;
    }
    if (Is(root, names.xmlns, names.wrapper))
        return wrapper(root);
    // A loose protocol is collected too, so that a document with a protocol beside it outside a
    // wrapper counts as two and is refused. So is a batch of two documents, or a root that holds
    // neither.
    std::vector<const xmlNode*> documents;
    for (const xmlNode* child : ChildElements(root, names.xmlns))
        if (Is(child, names.xmlns, names.document) || Is(child, names.xmlns, names.wrapper) ||
            Is(child, names.xmlns, names.protocol))
            documents.push_back(child);
    if (documents.size() != 1 || Is(documents[0], names.xmlns, names.protocol))
        return refused(fmt::format("({})", View(root->name)),
                       fmt::format("one {} or {}", names.document, names.wrapper), Names(documents, names.xmlns));
    if (Is(documents[0], names.xmlns, names.wrapper))
        return wrapper(documents[0]);
    document = documents[0];
    return std::nullopt;
}

/// The document holds its signed element and then its signature, and the signature holds SignedInfo, SignatureValue
/// and KeyInfo with one X509Data of one X509Certificate, and nothing else: the layout's signature. The protocol holds
/// its fields and perhaps the authority's signature.
std::optional<Disagreement> Structure(const Agreement::Names& names, const xmlNode* document, const xmlNode* protocol) {
    const auto refused = [&](std::string path, std::string_view model, const std::vector<const xmlNode*>& children) {
        return Disagreement{path, path, std::string(model), Names(children, names.xmlns)};
    };
    // Elements of foreign namespaces are left out of this count, while inside the signature below
    // every element counts.
    const std::vector<const xmlNode*> parts = ChildElements(document, names.xmlns);
    if (parts.size() != 2 || !Is(parts[0], names.xmlns, names.signedElement) ||
        !Is(parts[1], kSignatureNamespace, "Signature"))
        return refused(names.document, fmt::format("{}, Signature", names.signedElement), parts);
    const std::string signature = names.document + "/Signature";
    // Exactly these three in this order; an Object, for one, would be a fourth part and is
    // refused.
    const std::vector<const xmlNode*> signatureParts = ChildElements(parts[1]);
    if (signatureParts.size() != 3 || !Is(signatureParts[0], kSignatureNamespace, "SignedInfo") ||
        !Is(signatureParts[1], kSignatureNamespace, "SignatureValue") ||
        !Is(signatureParts[2], kSignatureNamespace, "KeyInfo"))
        return refused(signature, "SignedInfo, SignatureValue, KeyInfo", signatureParts);
    const std::vector<const xmlNode*> keys = ChildElements(signatureParts[2]);
    if (keys.size() != 1 || !Is(keys[0], kSignatureNamespace, "X509Data"))
        return refused(signature + "/KeyInfo", "X509Data", keys);
    const std::vector<const xmlNode*> certificates = ChildElements(keys[0]);
    if (certificates.size() != 1 || !Is(certificates[0], kSignatureNamespace, "X509Certificate"))
        return refused(signature + "/KeyInfo/X509Data", "X509Certificate", certificates);
    // The protocol is optional, and without one the document's structure is all there is to check.
    if (!protocol)
        return std::nullopt;
    const std::vector<const xmlNode*> answer = ChildElements(protocol, names.xmlns);
    if (answer.empty() || answer.size() > 2 || !Is(answer[0], names.xmlns, "infProt") ||
        (answer.size() == 2 && !Is(answer[1], kSignatureNamespace, "Signature")))
        return refused(names.protocol, "infProt and perhaps Signature", answer);
    return std::nullopt;
}

/// As "nfeProc/q:x/protNFe".
std::string PathOf(const xmlNode* node) {
    std::string path;
    // Climbs from the element to the root and puts each name in front; it stops at the document
    // node, which is not an element.
    for (; node && node->type == XML_ELEMENT_NODE; node = node->parent) {
        const std::string name = node->ns && node->ns->prefix
                                     ? fmt::format("{}:{}", View(node->ns->prefix), View(node->name))
                                     : std::string(View(node->name));
        path = path.empty() ? name : name + "/" + path;
    }
    return path;
}

/// A document, wrapper, signed element, protocol or signature other than those placed: some other reader, which
/// looks for it by its name in its namespace, would take it for the real one.
std::optional<Disagreement> Hidden(const Agreement::Names& names, const xmlDoc* file, const xmlNode* document,
                                   const xmlNode* protocol) {
    // Holds addresses and not names, so a second element of the same name is still found. A part
    // that is missing adds a null, which no visited element equals.
    std::set<const xmlNode*> placed = {document, ChildNamed(document, names.xmlns, names.signedElement),
                                       ChildNamed(document, kSignatureNamespace, "Signature")};
    // A bare document or one directly inside a batch has no wrapper to add.
    if (Is(document->parent, names.xmlns, names.wrapper))
        placed.insert(document->parent);
    if (protocol)
        placed.insert({protocol, ChildNamed(protocol, names.xmlns, "infProt"),
                       ChildNamed(protocol, kSignatureNamespace, "Signature")});
    // The search covers the whole file, the inside of foreign elements included: an infNFe under
    // some other element is caught even though the field walk passes that element over.
    const xmlNode* other = FirstElement(file->children, [&](const xmlNode* node) {
        const std::string_view name = View(node->name);
        const bool named = NamespaceOf(node) == names.xmlns
                               ? name == names.document || name == names.wrapper || name == names.signedElement ||
                                     name == names.protocol || name == "infProt"
                               : NamespaceOf(node) == kSignatureNamespace && name == "Signature";
        return named && !placed.contains(node);
    });
    if (!other)
        return std::nullopt;
    const std::string path = fmt::format("(hidden) {}", View(other->name));
    return Disagreement{path, path, "only where the layout places it", "another at " + PathOf(other)};
}

} // namespace

std::string Disagreement::Describe() const {
    return fmt::format("{}: the model holds '{}', libxml2 reads '{}'", path, model, parser);
}

void Agreement::Learn(std::string_view written) {
    // A text that can't be parsed teaches nothing. The places add up over the calls, so several
    // samples with different optional fields widen what Compare can report as missing.
    const Document document = Parse(written);
    if (const xmlNode* note = document ? FirstNamed(document.get(), names_.xmlns, names_.document) : nullptr)
        Gather(note, names_.document, places_);
    if (const xmlNode* protocol = document ? FirstNamed(document.get(), names_.xmlns, names_.protocol) : nullptr)
        Gather(protocol, names_.protocol, places_);
}

std::optional<Disagreement> Agreement::Compare(std::string_view written, std::string_view file,
                                               std::string_view modelUri, std::string_view writtenProtocol) const {
    // The parsed documents are locals of the whole method, because the nodes used below point into
    // them; a Disagreement holds strings of its own and can leave.
    const Document model = Parse(written);
    std::string reason;
    const Document parsed = ParseAsDeclared(file, reason);
    // Written alone, the protocol element stands in the namespace of the wrapper that it would go into.
    const Document protocol = writtenProtocol.empty()
                                  ? Document(nullptr, xmlFreeDoc)
                                  : Parse(fmt::format(R"(<proc xmlns="{}">{}</proc>)", names_.xmlns, writtenProtocol));
    if (!model)
        return Disagreement{"(model)", "(model)", "no document", "a document"};
    if (!parsed)
        return Disagreement{"(document)", "(document)", "a recorded document", "refused as a whole: " + reason};

    const xmlNode* document = nullptr;
    const xmlNode* fileProtocol = nullptr;
    // This comes first because it sets the document that the other checks read. Structure then
    // makes sure that the signed element and the signature exist, which Hidden and the reference
    // check count on.
    if (auto misplaced = Locate(names_, xmlDocGetRootElement(parsed.get()), document, fileProtocol))
        return misplaced;
    if (auto structure = Structure(names_, document, fileProtocol))
        return structure;
    if (auto hidden = Hidden(names_, parsed.get(), document, fileProtocol))
        return hidden;
    const xmlNode* signature = ChildNamed(document, kSignatureNamespace, "Signature");
    // ChildNamed passes a null parent through, so a missing SignedInfo or Reference ends as null
    // here and as an empty URI below.
    const xmlNode* reference =
        ChildNamed(ChildNamed(signature, kSignatureNamespace, "SignedInfo"), kSignatureNamespace, "Reference");
    const std::string uri = reference ? Owned(xmlGetNoNsProp(reference, reinterpret_cast<const xmlChar*>("URI"))) : "";
    const xmlNode* signedElement = ChildNamed(document, names_.xmlns, names_.signedElement);
    const std::string id = Owned(xmlGetNoNsProp(signedElement, reinterpret_cast<const xmlChar*>("Id")));
    // The reference has to equal the model's and also point at the element that was located: the
    // Id "NFe24" needs "#NFe24". Otherwise the signature would cover something other than the
    // fields compared next.
    if (uri != modelUri || uri != "#" + id)
        return Disagreement{"Signature/SignedInfo/Reference@URI", "Signature/SignedInfo/Reference@URI",
                            std::string(modelUri), fmt::format("{} for the Id {}", uri, id)};

    Comparison comparison(names_, places_);
    Place documentPlace(names_.document);
    comparison.Element(FirstNamed(model.get(), names_.xmlns, names_.document), document, documentPlace);
    if (comparison.found)
        return comparison.found;

    // A protocol written on its own takes precedence over one inside the written text.
    const xmlNode* modelProtocol = FirstNamed(protocol ? protocol.get() : model.get(), names_.xmlns, names_.protocol);
    if (!modelProtocol && fileProtocol) {
        // The model holds no protocol at all: named as such, not by the first of the fields it lacks.
        const xmlNode* fields = ChildNamed(fileProtocol, names_.xmlns, "infProt");
        const auto field = [&](std::string_view name) {
            const xmlNode* node = ChildNamed(fields, names_.xmlns, name);
            return node ? Content(node) : std::string("(absent)");
        };
        // An infProt without element children has no fields to quote and falls through to the
        // ordinary comparison.
        if (fields && !IsLeaf(fields))
            return Disagreement{names_.protocol, names_.protocol, "(no protocol)",
                                fmt::format("a protocol with cStat {} and nProt {}", field("cStat"), field("nProt"))};
    }
    Place protocolPlace(names_.protocol);
    // When neither side has a protocol, both nodes are null and the walk finds nothing. When the
    // model alone has one, its fields are compared with absent ones.
    comparison.Element(modelProtocol, fileProtocol, protocolPlace);
    return comparison.found;
}

} // namespace emissor::fuzz
