/*
 * Makes random edits to an XML document held as tokens, either rewriting a value without changing
 * what it says or moving, copying and misplacing parts that readers look for by name. The methods
 * share layout_, in which an element gives its first and last token by index, and random_, which
 * draws the places and variants. An edit looks up its target, gives false when the document lacks
 * what it needs, and otherwise changes tokens or inserts raw text. Inserting shifts the tokens
 * behind it, so positions are taken beforehand and the later place is filled first. OutsideRoot
 * and MovedNamespace also set malformed, which tells that the result is no longer well-formed XML.
 */
#include "document_mutations.h"

#include <utility>

namespace emissor::fuzz {
namespace {

// Shared by the whole process and unguarded, so it is to be set before documents are mutated.
// While it is empty, Stranger() gives a fixed text instead.
std::string strangerCertificate;

constexpr std::string_view kSoapNamespace = "http://www.w3.org/2003/05/soap-envelope";

// The blank after the first five characters is what tells the declaration from an instruction
// whose target merely begins the same way, such as "<?xml-stylesheet". The size check comes first
// so that there is a sixth character to look at.
bool IsDeclaration(const Token& token) {
    return token.kind == TokenKind::instruction && token.raw.starts_with("<?xml") && token.raw.size() > 5 &&
           IsBlankText(token.raw.substr(5, 1));
}

/// The text of the markup with the content of its certificate elements, prefixed or not, made another.
std::string WithCertificate(std::string text, std::string_view certificate) {
    // The pattern ends in ">", so a start tag that carries attributes is not matched and its
    // content stays.
    for (std::size_t at = text.find("X509Certificate>"); at != std::string::npos;
         at = text.find("X509Certificate>", at + 1)) {
        if (at == 0 || text[at - 1] == '/')
            continue;
        const std::size_t begin = at + std::string_view("X509Certificate>").size();
        // Content runs up to the next "<"; where none follows, the text is cut short and the rest
        // is left as it is.
        const std::size_t end = text.find('<', begin);
        if (end == std::string::npos)
            break;
        text.replace(begin, end - begin, certificate);
        // The replacement may be longer or shorter than the old content, so the search goes on
        // from where the content begins, which holds for either length.
        at = begin;
    }
    return text;
}

} // namespace

// The text goes into markup without escaping, so it must hold nothing that XML treats as special;
// Base64 does not.
void SetStrangerCertificate(std::string base64) {
    strangerCertificate = std::move(base64);
}

// The first element without a parent, or -1 for a layout that has none. Callers must check before
// they use it as an index.
int DocumentMutator::Root() const {
    for (std::size_t index = 0; index < layout_.elements.size(); ++index)
        if (layout_.elements[index].parent < 0)
            return static_cast<int>(index);
    return -1;
}

// Compares the local name and the namespace, so the prefix that a file happens to use does not
// matter. Gives the first match in the order of layout_.elements, or -1.
int DocumentMutator::FirstNamed(std::string_view name, std::string_view ns) const {
    for (std::size_t index = 0; index < layout_.elements.size(); ++index) {
        const Element& element = layout_.elements[index];
        if (layout_.tokens[element.start].LocalName() == name && element.ns == ns)
            return static_cast<int>(index);
    }
    return -1;
}

// A negative parent gives an empty list, so lookups can be chained without a check at each step.
// The namespace is not compared, unlike in FirstNamed.
std::vector<int> DocumentMutator::ChildrenNamed(int parent, std::string_view name) const {
    std::vector<int> children;
    for (std::size_t index = 0; parent >= 0 && index < layout_.elements.size(); ++index) {
        const Element& element = layout_.elements[index];
        if (element.parent == parent && layout_.tokens[element.start].LocalName() == name)
            children.push_back(static_cast<int>(index));
    }
    return children;
}

// The text becomes a single token however many tags it holds, and nothing checks that they
// balance, which is what lets callers write broken markup. The position counts tokens, not
// characters, and may be one past the last token, as it is when something goes after a root that
// ends the file.
void DocumentMutator::InsertRaw(std::size_t at, std::string raw) {
    layout_.Insert(at, {Markup(TokenKind::other, std::move(raw))});
}

// Gives a token position just before or after the element, or just inside either of its tags.
std::size_t DocumentMutator::Around(int element) {
    const Element& chosen = layout_.elements[element];
    // A self-closing element is one token, both start and end, and so has no inside to choose.
    if (chosen.start == chosen.end)
        return Chance(random_, 0.5) ? chosen.start : chosen.end + 1;
    const std::array<std::size_t, 4> places = {chosen.start, chosen.end + 1, chosen.start + 1, chosen.end};
    return OneOf(random_, places);
}

// The fallback lets the mutations that insert a certificate run even when none was set.
std::string DocumentMutator::Stranger() const {
    return strangerCertificate.empty() ? std::string("MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEAu1SU1LfVLPHCozMxH2Mo")
                                       : strangerCertificate;
}

// Breaks the document at its top level: things that may not stand beside the root, and tags that
// do not pair. Gives false, with nothing changed, when there is no root or the drawn case does not
// apply.
bool DocumentMutator::OutsideRoot() {
    const int root = Root();
    if (root < 0)
        return false;
    const Element& element = layout_.elements[root];
    const bool declared = !layout_.tokens.empty() && IsDeclaration(layout_.tokens[0]);
    // Both positions are taken before any edit. Where a case fills both, it fills the later one
    // first, since an insertion at the earlier would shift it.
    const std::size_t before = element.start, after = element.end + 1;
    const std::string name = layout_.tokens[element.start].name;
    switch (Below(random_, 7)) {
    case 0: {
        const std::array<std::size_t, 3> places = {before, after, element.start + 1};
        InsertRaw(element.start == element.end ? after : OneOf(random_, places),
                  R"(<?xml version="1.0" encoding="UTF-8"?>)");
        break;
    }
    case 1:
        // Before the root with a declaration, where it is no longer the first thing of the file; else after the root.
        InsertRaw(declared && Chance(random_, 0.7) ? before : after, "\xEF\xBB\xBF");
        break;
    case 2: {
        // A copy of the protocol, perhaps with other values, or an element of no account.
        std::string beside(
            OneOf(random_, std::array<std::string_view, 3>{R"(<q:x xmlns:q="urn:q"/>)", "<x/>", "<x>1</x>"}));
        if (const int protocol = FirstNamed(names_.protocol, names_.xmlns); protocol >= 0 && Chance(random_, 0.5)) {
            // Copied as tokens so that Alter can work on them, and only then joined into text. The
            // original protocol in the layout stays as it was.
            std::vector<Token> copy = layout_.Copy(layout_.elements[protocol]);
            if (Chance(random_, 0.5))
                Alter(copy);
            beside.clear();
            for (const Token& token : copy)
                beside += token.Text();
        }
        InsertRaw(Chance(random_, 0.5) ? before : after, std::move(beside));
        break;
    }
    case 3:
        // Character data is allowed only inside an element, so even the empty section is an error
        // out here.
        InsertRaw(Chance(random_, 0.5) ? before : after,
                  std::string(OneOf(
                      random_, std::array<std::string_view, 2>{"<![CDATA[<cStat>100</cStat>]]>", "<![CDATA[]]>"})));
        break;
    case 4:
        // An entity or a letter beside the root is an error, while plain white space would be
        // allowed; each of the three texts holds more than that.
        InsertRaw(Chance(random_, 0.5) ? before : after,
                  std::string(OneOf(random_, std::array<std::string_view, 3>{"x", "&amp;", " texto "})));
        break;
    case 5: {
        // The end tag of the root, or of the document or the protocol in it.
        std::vector<int> groups = {root};
        for (const std::string_view group : {names_.document, names_.protocol})
            if (const int found = FirstNamed(group, names_.xmlns); found >= 0)
                groups.push_back(found);
        // In a file whose root is the document itself, the root stands in the list twice and is
        // drawn more often than the protocol.
        const Element& chosen = layout_.elements[OneOf(random_, groups)];
        if (chosen.start == chosen.end)
            return false;
        // Taken by reference, so that a new name lands in the layout itself.
        Token& end = layout_.tokens[chosen.end];
        switch (Below(random_, 3)) {
        case 0: {
            const std::array<std::string, 4> others = {std::string(names_.document), std::string(names_.wrapper),
                                                       end.name + "X", "n:" + end.name};
            // The drawn name may be the one the tag already has, such as the wrapper's name on the
            // wrapper's own end tag. That would change nothing, hence the false.
            const std::string other = OneOf(random_, others);
            if (other == end.name)
                return false;
            end.name = other;
            break;
        }
        case 1:
            layout_.tokens.erase(layout_.tokens.begin() + static_cast<std::ptrdiff_t>(chosen.end));
            break;
        default:
            // A second start tag of the root's name: the one end tag closes the inner element, and
            // the outer stays open.
            InsertRaw(before, "<" + name + ">");
            break;
        }
        break;
    }
    default: {
        // A wrapper's tags that do not match: another end tag, none, or an end tag alone.
        const std::array<std::pair<std::string_view, std::string_view>, 3> wrappers = {
            {{R"(<q:lote xmlns:q="urn:q">)", "</q:outro>"}, {"<lote>", "</LOTE>"}, {"<lote>", ""}}};
        // XML names are case-sensitive, so "</LOTE>" does not close "<lote>". The pair with an
        // empty end stands for a wrapper that is never closed.
        const auto& [open, close] = OneOf(random_, wrappers);
        switch (Below(random_, 3)) {
        case 0:
            if (!close.empty())
                InsertRaw(after, std::string(close));
            InsertRaw(before, std::string(open));
            break;
        case 1:
            InsertRaw(before, std::string(open));
            break;
        default:
            InsertRaw(after, Chance(random_, 0.5) ? "</" + name + ">" : "</q:lote>");
            break;
        }
    }
    }
    // Reached only once something was changed, since the cases that leave the document alone have
    // returned false above.
    malformed = true;
    return true;
}

// Takes the family's default namespace declaration off one or more elements and puts its text
// where it looks alike but does not declare anything for them: a comment, an instruction, a
// sibling, an attribute's value or character data. The elements then take whatever default
// namespace they inherit. A reader that searches the text for the declaration would still find it.
bool DocumentMutator::MovedNamespace() {
    std::vector<int> declaring;
    for (std::size_t index = 0; index < layout_.elements.size(); ++index)
        for (const Attribute& attribute : Start(layout_.elements[index]).attributes)
            if (attribute.name == "xmlns" && attribute.value == names_.xmlns)
                declaring.push_back(static_cast<int>(index));
    if (declaring.empty())
        return false;
    const int root = Root();
    // The root is favoured when it declares the namespace. With three declaring elements, the root
    // among them, it is drawn with a chance of 0.5 + 0.5 / 3, about two in three.
    const int chosen = declaring.front() == root && Chance(random_, 0.5) ? root : OneOf(random_, declaring);
    // A copy, so that its positions stay those from before the insertion below.
    const Element element = layout_.elements[chosen];
    // Every declaration, so that nothing declares the namespace but the text that was moved; or the chosen one.
    for (const int index : Chance(random_, 0.4) ? declaring : std::vector<int>{chosen})
        std::erase_if(Start(layout_.elements[index]).attributes, [&](const Attribute& attribute) {
            return attribute.name == "xmlns" && attribute.value == names_.xmlns;
        });
    const std::string declaration = fmt::format(R"(xmlns="{}")", names_.xmlns);
    const std::string name = Start(element).name;
    const bool hasContent = element.start != element.end;
    // For a self-closing element this is the place before it, because the position after its only
    // token would already be outside.
    const std::size_t inside = hasContent ? element.start + 1 : element.start;
    switch (Below(random_, 5)) {
    case 0: {
        const std::array<std::string, 2> comments = {fmt::format("<!-- {} -->", declaration),
                                                     fmt::format("<!--<{} {}>-->", name, declaration)};
        const std::array<std::size_t, 2> places = {element.start, inside};
        InsertRaw(OneOf(random_, places), OneOf(random_, comments));
        break;
    }
    case 1: {
        const std::array<std::string, 2> instructions = {fmt::format("<?nfe {}?>", declaration),
                                                         fmt::format("<?{} {}?>", name, declaration)};
        const std::array<std::size_t, 2> places = {element.start, inside};
        InsertRaw(OneOf(random_, places), OneOf(random_, instructions));
        break;
    }
    case 2: {
        const std::array<std::string, 2> siblings = {fmt::format("<x {}/>", declaration),
                                                     fmt::format("<{} {}/>", names_.wrapper, declaration)};
        // The declaration is real here, but its scope is the inserted sibling alone, so the chosen
        // element gains nothing from it.
        InsertRaw(Chance(random_, 0.5) ? element.start : element.end + 1, OneOf(random_, siblings));
        // A sibling of the root is a second root.
        malformed = chosen == root;
        break;
    }
    case 3:
        // The value holds double quotes of its own, so the attribute must be written in single
        // ones, as q='xmlns="..."'; in double quotes it would end at the first of them.
        AddAttribute(Start(layout_.elements[chosen]), "q", declaration);
        for (Attribute& attribute : Start(layout_.elements[chosen]).attributes)
            if (attribute.name == "q")
                attribute.quote = '\'';
        break;
    default:
        if (!hasContent)
            return false;
        // Straight after the start tag, where it is mere character data of the element.
        InsertRaw(inside, " " + declaration + " ");
        break;
    }
    return true;
}

// Encloses the root, the document, the protocol or KeyInfo in one more element, so that it stands
// a level deeper than the layout has it. The tags pair and each wrapper declares the prefix it
// uses, so the result stays well-formed.
bool DocumentMutator::Wrapper() {
    int target = Root();
    // Up to 0.45 the root is kept, then come the document for 0.25, the protocol for 0.2 and
    // KeyInfo for 0.1. A draw of 0.8 asks for the protocol; in a file without one the target falls
    // back to the root.
    const double choice = std::uniform_real_distribution<double>(0, 1)(random_);
    if (choice > 0.45 && choice <= 0.7)
        target = FirstNamed(names_.document, names_.xmlns);
    else if (choice > 0.7 && choice <= 0.9)
        target = FirstNamed(names_.protocol, names_.xmlns);
    else if (choice > 0.9)
        target = FirstNamed("KeyInfo", kSignatureNamespace);
    if (target < 0)
        target = Root();
    if (target < 0)
        return false;
    // The wrappers differ in what they do to the namespace inside. One with a prefix leaves the
    // default alone, while xmlns="urn:q" or xmlns="" changes it for content that relies on
    // inheriting it; content with its own declaration is not affected.
    const std::array<std::pair<std::string, std::string>, 10> wrappers = {{
        {R"(<q:lote xmlns:q="urn:q">)", "</q:lote>"},
        {R"(<lote xmlns="urn:q">)", "</lote>"},
        {R"(<lote xmlns="">)", "</lote>"},
        {"<lote>", "</lote>"},
        {fmt::format(R"(<n:lote xmlns:n="{}">)", names_.xmlns), "</n:lote>"},
        {fmt::format(R"(<{} xmlns="{}" versao="1.00">)", names_.wrapper, names_.xmlns),
         fmt::format("</{}>", names_.wrapper)},
        {fmt::format(R"(<n:{} xmlns:n="{}">)", names_.wrapper, names_.xmlns), fmt::format("</n:{}>", names_.wrapper)},
        {fmt::format(R"(<envi{} xmlns="{}" versao="1.00"><idLote>1</idLote>)", names_.document, names_.xmlns),
         fmt::format("</envi{}>", names_.document)},
        {fmt::format(R"(<soap:Envelope xmlns:soap="{}"><soap:Body>)", kSoapNamespace), "</soap:Body></soap:Envelope>"},
        {fmt::format(R"(<ds:Object xmlns:ds="{}">)", kSignatureNamespace), "</ds:Object>"},
    }};
    const auto& [open, close] = OneOf(random_, wrappers);
    const Element element = layout_.elements[target];
    // The end tag goes in first: the start tag would shift the tokens and make element.end point
    // one too low.
    InsertRaw(element.end + 1, close);
    InsertRaw(element.start, open);
    return true;
}

// Adds a second element with a name from the signature, in most cases holding the stranger's
// certificate, beside the real one or elsewhere in the file. A reader that goes by name alone, or
// takes the first or last match, may then pick the wrong one. Gives false when the part that the
// drawn case builds on is absent.
bool DocumentMutator::SignatureNamesake() {
    const int signature = FirstNamed("Signature", kSignatureNamespace);
    if (signature < 0)
        return false;
    // Gives -1 for a missing child and passes a missing parent on, so without KeyInfo both data
    // and certificate below come out as -1.
    const auto child = [&](int parent, std::string_view name) {
        const std::vector<int> found = ChildrenNamed(parent, name);
        return found.empty() ? -1 : found.front();
    };
    const int signedInfo = child(signature, "SignedInfo");
    const int value = child(signature, "SignatureValue");
    const int keyInfo = child(signature, "KeyInfo");
    const int data = child(keyInfo, "X509Data");
    const int certificate = child(data, "X509Certificate");
    const std::string stranger = Stranger();
    // Without a prefix or declaration, so it falls under whatever default namespace holds where it
    // is inserted.
    const std::string strangerElement = fmt::format("<X509Certificate>{}</X509Certificate>", stranger);
    const auto beside = [&](int element) {
        return Chance(random_, 0.5) ? layout_.elements[element].start : layout_.elements[element].end + 1;
    };
    const auto copyOf = [&](int element) {
        std::string text;
        for (const Token& token : layout_.Copy(layout_.elements[element]))
            text += token.Text();
        return WithCertificate(std::move(text), stranger);
    };
    // Where a second signature, or a lone certificate, may stand outside the signature.
    const auto outside = [&]() -> std::size_t {
        // Just before and just after the signature; the places further down are added only where
        // the file has them.
        std::vector<std::size_t> places = {layout_.elements[signature].start, layout_.elements[signature].end + 1};
        const int root = Root();
        // A signature was found, so there is a root and the index needs no check. The two places
        // are the first and the last inside it.
        if (const Element& top = layout_.elements[root]; top.start != top.end)
            places.insert(places.end(), {top.start + 1, top.end});
        if (const int protocol = FirstNamed(names_.protocol, names_.xmlns); protocol >= 0) {
            // The last place inside the protocol, before its end tag; infProt adds the place
            // before itself and the last one within it.
            places.push_back(layout_.elements[protocol].end);
            if (const int fields = child(protocol, "infProt"); fields >= 0)
                places.insert(places.end(), {layout_.elements[fields].start, layout_.elements[fields].end});
        }
        return OneOf(random_, places);
    };
    switch (Below(random_, 9)) {
    case 0:
        if (certificate < 0)
            return false;
        InsertRaw(beside(certificate), strangerElement);
        return true;
    case 1:
        if (data < 0)
            return false;
        InsertRaw(beside(data), fmt::format("<X509Data>{}</X509Data>", strangerElement));
        return true;
    case 2:
        if (keyInfo < 0)
            return false;
        InsertRaw(beside(keyInfo), fmt::format("<KeyInfo><X509Data>{}</X509Data></KeyInfo>", strangerElement));
        return true;
    case 3: {
        std::vector<std::size_t> places;
        // Object may follow any of the three parts that exist. The signature standard puts it
        // after KeyInfo, so the places after SignedInfo and SignatureValue are out of order as
        // well.
        for (const int element : {signedInfo, value, keyInfo})
            if (element >= 0)
                places.push_back(layout_.elements[element].end + 1);
        if (places.empty())
            return false;
        const std::array<std::string, 3> objects = {
            fmt::format("<Object>{}</Object>", strangerElement),
            fmt::format(R"(<Object Id="o"><X509Data>{}</X509Data></Object>)", strangerElement),
            "<Object><SignatureProperties/></Object>"};
        InsertRaw(OneOf(random_, places), OneOf(random_, objects));
        return true;
    }
    case 4:
        // Both parts are asked for before the draw, although each branch uses only one of them.
        if (value < 0 || data < 0)
            return false;
        if (Chance(random_, 0.5))
            InsertRaw(layout_.elements[value].end + 1, "<SignatureValue>AAAA</SignatureValue>");
        else
            InsertRaw(layout_.elements[data].start, "<KeyName>firma</KeyName>");
        return true;
    case 5:
        if (certificate < 0)
            return false;
        // Carries its own prefix and declaration, so it is in the signature's namespace whatever
        // the default is, and differs from its neighbour only in how the name is written.
        InsertRaw(beside(certificate), fmt::format(R"(<ds:X509Certificate xmlns:ds="{}">{}</ds:X509Certificate>)",
                                                   kSignatureNamespace, stranger));
        return true;
    case 6:
        InsertRaw(outside(), copyOf(signature));
        return true;
    case 7: {
        // Under the family's namespace: the copy's own declaration goes, and it inherits the one in scope.
        std::vector<Token> copy = layout_.Copy(layout_.elements[signature]);
        // Only the plain declaration is removed. A signature written with a prefix keeps its
        // namespace, since that hangs on an attribute of another name.
        std::erase_if(copy.front().attributes, [](const Attribute& attribute) { return attribute.name == "xmlns"; });
        std::string text;
        for (const Token& token : copy)
            text += token.Text();
        InsertRaw(outside(), WithCertificate(std::move(text), stranger));
        return true;
    }
    default:
        InsertRaw(outside(),
                  fmt::format(R"(<X509Certificate xmlns="{}">{}</X509Certificate>)", kSignatureNamespace, stranger));
        return true;
    }
}

// Adds xml:space or xml:lang, whose prefix XML binds by itself, so no declaration is needed and
// the file stays well-formed. The element's own data does not change.
bool DocumentMutator::XmlAttribute() {
    const bool space = Chance(random_, 0.5);
    const std::string name = space ? "xml:space" : "xml:lang";
    // Both lists have three entries so that the two branches have one type; "preserve" stands
    // twice and is drawn two times in three.
    const std::array<std::string_view, 3> values =
        space ? std::array<std::string_view, 3>{"preserve", "default", "preserve"}
              : std::array<std::string_view, 3>{"pt-BR", "en", ""};
    // An element that already has the attribute is passed over, since an attribute given twice is
    // not well-formed.
    const int element = PickElement(Reach::declares, [&](const Element& candidate) {
        return !Declares(Start(candidate), name) && !Start(candidate).Prefix().starts_with("xml");
    });
    if (element < 0)
        return false;
    AddAttribute(Start(layout_.elements[element]), name, std::string(OneOf(random_, values)));
    return true;
}

// Writes special characters in another of their equal forms, in one text or one attribute value,
// so that a parser reads the same value from different bytes. Gives false if the draws happen to
// leave the text as it was.
bool DocumentMutator::PredefinedEntities() {
    constexpr std::string_view kSpecial = "&<>\"'";
    // A text token, or an attribute's value, that holds one of the characters that the entities stand for.
    std::vector<std::pair<int, int>> candidates;
    for (std::size_t index = 0; index < layout_.tokens.size(); ++index) {
        const Token& token = layout_.tokens[index];
        // "<" is not searched for, as it cannot stand plainly in text or in a value; written as an
        // entity it is found by its "&".
        if (token.kind == TokenKind::text && layout_.openAt[index] >= 0 &&
            token.raw.find_first_of("&>\"'") != std::string::npos)
            candidates.emplace_back(static_cast<int>(index), -1);
        // Namespace declarations are left out, so their text stays as it was. The second number of
        // a candidate is the attribute's index, and -1 marks a text token.
        for (std::size_t attribute = 0; attribute < token.attributes.size(); ++attribute)
            if (!token.attributes[attribute].name.starts_with("xmlns") &&
                token.attributes[attribute].value.find_first_of("&>\"'") != std::string::npos)
                candidates.emplace_back(static_cast<int>(index), static_cast<int>(attribute));
    }
    if (candidates.empty())
        return false;
    const auto [index, attribute] = OneOf(random_, candidates);
    Token& token = layout_.tokens[index];
    std::string& raw = attribute < 0 ? token.raw : token.attributes[attribute].value;
    // Text has no quote to avoid; the zero character equals none of the special ones, so either
    // quote may then stand plainly.
    const char quote = attribute < 0 ? '\0' : token.attributes[attribute].quote;
    // In the order of kSpecial, whose position indexes this list: a "<" is found at 1 and gives
    // "lt". The two must be changed together.
    constexpr std::array<std::string_view, 5> kNames = {"amp", "lt", "gt", "quot", "apos"};
    std::string written;
    for (const Piece& piece : PiecesOf(raw)) {
        const std::string as = raw.substr(piece.begin, piece.size);
        // Goes by the decoded character, so a "<" is recognised whether it came as a name, a
        // decimal or a hexadecimal reference.
        const std::size_t special = piece.decoded.size() == 1 ? kSpecial.find(piece.decoded[0]) : std::string::npos;
        if (special == std::string::npos || Chance(random_, 0.4)) {
            written += as;
            continue;
        }
        const char c = piece.decoded[0];
        // Plain where it may stand so: never "&" or "<", nor the attribute's quote, nor ">" after "]]" in text.
        const bool plainAllowed = c != '&' && c != '<' && c != quote && !(c == '>' && written.ends_with("]]"));
        // The first three forms are allowed anywhere, and the fourth is drawn only if the plain
        // character is. For "<" they are "&lt;", "&#60;" and "&#x3C;".
        switch (Below(random_, plainAllowed ? 4 : 3)) {
        case 0:
            written += fmt::format("&{};", kNames[special]);
            break;
        case 1:
            written += fmt::format("&#{};", static_cast<int>(c));
            break;
        case 2:
            written += fmt::format("&#x{:X};", static_cast<int>(c));
            break;
        default:
            written += c;
            break;
        }
    }
    if (written == raw)
        return false;
    raw = std::move(written);
    return true;
}

// Replaces one text by a run of CDATA sections and text tokens that together say the same. A
// reader that takes only the first node of an element would get just a part. The layout is touched
// only at the end, so a false leaves it unchanged.
bool DocumentMutator::SplitCdata() {
    const int token = PickValue(Reach::undone);
    if (token < 0)
        return false;
    const std::string raw = layout_.tokens[token].raw;
    // Cuts fall between pieces and not between characters, so that a reference such as "&amp;" is
    // never split.
    const std::vector<Piece> pieces = PiecesOf(raw);
    if (pieces.size() < 2)
        return false;
    // The two ends are fixed, and one to three cuts are drawn between them. With five pieces and
    // draws of 3, 1 and 3, the sorted list without duplicates is 0, 1, 3, 5, which gives three
    // parts.
    std::vector<std::size_t> cuts = {0, pieces.size()};
    for (std::size_t count = 1 + Below(random_, 3); count > 0; --count)
        cuts.push_back(1 + Below(random_, pieces.size() - 1));
    std::ranges::sort(cuts);
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    std::vector<Token> replacement;
    for (std::size_t part = 0; part + 1 < cuts.size(); ++part) {
        const std::size_t begin = pieces[cuts[part]].begin;
        // The last cut is the number of pieces, where there is no piece to ask for its beginning,
        // so the end of the raw text is used.
        const std::size_t end = cuts[part + 1] < pieces.size() ? pieces[cuts[part + 1]].begin : raw.size();
        if (Chance(random_, 0.25)) {
            // Stays in its raw form, references included, as a parser resolves them in text.
            replacement.push_back(TextToken(raw.substr(begin, end - begin)));
        } else {
            // References are not resolved in a CDATA section, so it must hold the decoded
            // characters. In "a]]>b" the split gives "a]]]]><![CDATA[>b"; the search resumes 14
            // characters on, at the ">", and so does not find the "]]>" it has just written.
            std::string content;
            for (std::size_t piece = cuts[part]; piece < cuts[part + 1]; ++piece)
                content += pieces[piece].decoded;
            // A parser turns a bare carriage return into a line feed, and a section has no way to
            // write it as a reference, so the value would change.
            if (content.find('\r') != std::string::npos)
                return false;
            // A "]]>" of the text ends one section and begins the next between its "]]" and its ">".
            for (std::size_t at = content.find("]]>"); at != std::string::npos; at = content.find("]]>", at + 14))
                content.replace(at, 3, "]]]]><![CDATA[>");
            replacement.push_back(Markup(TokenKind::cdata, "<![CDATA[" + content + "]]>"));
        }
        // An empty section adds nothing to the value, but it is one more node for a reader to step
        // over.
        if (Chance(random_, 0.2))
            replacement.push_back(Markup(TokenKind::cdata, "<![CDATA[]]>"));
    }
    Replace(token, std::move(replacement));
    return true;
}

// Puts text that resembles markup into a value. Its angle brackets are escaped, so for a parser it
// is plain character data and the file stays well-formed, though the value itself is now longer. A
// reader that unescapes before it searches, or looks for declarations anywhere in the text, would
// take it for the real thing.
bool DocumentMutator::LookalikeText() {
    const int token = PickValue(Reach::kept);
    if (token < 0)
        return false;
    const std::array<std::string, 8> snippets = {R"( xmlns="urn:q")",
                                                 fmt::format(R"( xmlns="{}")", names_.xmlns),
                                                 fmt::format(R"( xmlns:ds="{}")", kSignatureNamespace),
                                                 "&lt;cStat&gt;999&lt;/cStat&gt;",
                                                 fmt::format("&lt;{}&gt;", names_.protocol),
                                                 "&lt;!-- x --&gt;",
                                                 "]]&gt;",
                                                 "&lt;/infProt&gt;"};
    const std::string raw = layout_.tokens[token].raw;
    const std::vector<Piece> pieces = PiecesOf(raw);
    // One more than the number of pieces, so that the end of the text can be drawn too. In
    // "a&amp;b" a draw of 2 gives offset 6, before the "b", and a draw of 3 the end; no draw lands
    // inside the reference.
    const std::size_t split = Below(random_, pieces.size() + 1);
    const std::size_t at = split < pieces.size() ? pieces[split].begin : raw.size();
    layout_.tokens[token].raw = raw.substr(0, at) + OneOf(random_, snippets) + raw.substr(at);
    return true;
}

} // namespace emissor::fuzz
