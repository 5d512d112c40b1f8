/*
 * Cuts XML into tokens that keep every character, blanks and quote marks included, so that joining
 * them again gives back the same text. The lexer walks the text once, and XmlLayout::Read then
 * runs over the tokens with a stack of open elements to find parents, namespaces and the parts a
 * signature covers. Elements refer to tokens and to each other by index, so adding or removing a
 * token calls for a new Read. Both steps check just the structure they need; IsWellFormed leaves
 * the full verdict to libxml2. PiecesOf divides a raw value further, into characters and
 * references.
 */
#include "xml_layout.h"

#include <libxml/parser.h>

#include <map>
#include <memory>

namespace emissor::fuzz {
namespace {

// These four are the blanks XML knows; isspace would also accept form feed and vertical tab.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

class Lexer {
public:
    explicit Lexer(std::string_view text) : text_(text) {}

    // On failure the tokens read so far stay in the vector, the unfinished one included, so they
    // are of use only after true.
    bool Read(std::vector<Token>& tokens) {
        while (at_ < text_.size()) {
            Token& token = tokens.emplace_back();
            if (text_[at_] != '<') {
                // Text ends before the next tag or at the end of the input, and the 0 makes a
                // missing mark no failure.
                token.raw = Until("<", 0);
                continue;
            }
            // The longer openings must be tried first, because a comment and a CDATA section also
            // begin with the two characters of the last case.
            if (Starts("<!--")) {
                token.kind = TokenKind::comment;
                token.raw = Until("-->", 3);
            } else if (Starts("<![CDATA[")) {
                token.kind = TokenKind::cdata;
                token.raw = Until("]]>", 3);
            } else if (Starts("<?")) {
                token.kind = TokenKind::instruction;
                token.raw = Until("?>", 2);
            } else if (Starts("<!")) {
                token.kind = TokenKind::other;
                token.raw = Until(">", 1);
            } else if (!Tag(token)) {
                return false;
            }
            if (failed_)
                return false;
        }
        return true;
    }

private:
    bool Starts(std::string_view prefix) const { return text_.substr(at_).starts_with(prefix); }

    /// Up to and including the end mark (of that length), or to the end of the text when `including` is 0.
    std::string Until(std::string_view mark, std::size_t including) {
        // The search starts one past the current place, so each call moves forward. For a comment
        // of 10 characters at 0 the mark is found at 7, and 7 + 3 puts at_ behind it.
        const std::size_t found = text_.find(mark, at_ + 1);
        if (found == std::string_view::npos) {
            failed_ = including > 0;
            const std::string rest(text_.substr(at_));
            at_ = text_.size();
            return rest;
        }
        const std::string taken(text_.substr(at_, found + including - at_));
        at_ = found + including;
        return taken;
    }

    std::string Blanks() {
        const std::size_t from = at_;
        while (at_ < text_.size() && IsBlank(text_[at_]))
            ++at_;
        return std::string(text_.substr(from, at_ - from));
    }

    // May return an empty name, which Tag refuses; the characters themselves are not checked.
    std::string Name() {
        const std::size_t from = at_;
        while (at_ < text_.size() && !IsBlank(text_[at_]) && text_[at_] != '>' && text_[at_] != '/' &&
               text_[at_] != '=')
            ++at_;
        return std::string(text_.substr(from, at_ - from));
    }

    bool Tag(Token& token) {
        const bool closing = Starts("</");
        at_ += closing ? 2 : 1;
        token.kind = closing ? TokenKind::end : TokenKind::start;
        token.name = Name();
        if (token.name.empty())
            return false;
        // Each turn takes the blanks, then either ends the tag or reads one attribute. The blanks
        // before the end go to trailing, the others to the attribute they precede.
        for (;;) {
            std::string blanks = Blanks();
            if (at_ >= text_.size())
                return false;
            if (text_[at_] == '>' || (!closing && Starts("/>"))) {
                token.trailing = std::move(blanks);
                token.closesItself = text_[at_] == '/';
                at_ += token.closesItself ? 2 : 1;
                return true;
            }
            // An end tag takes no attributes, and two attributes must have a blank between them.
            if (closing || blanks.empty())
                return false;
            Attribute& attribute = token.attributes.emplace_back();
            attribute.before = std::move(blanks);
            attribute.name = Name();
            attribute.equals = Blanks();
            if (at_ >= text_.size() || text_[at_] != '=')
                return false;
            ++at_;
            // The blanks on both sides are kept with the sign, so an equals sign with a space on
            // each side is stored as three characters.
            attribute.equals += '=' + Blanks();
            if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\''))
                return false;
            attribute.quote = text_[at_];
            // Looks for the same quote mark that opened the value, so the other kind may occur
            // inside. References in the value stay undecoded.
            const std::size_t closingQuote = text_.find(attribute.quote, at_ + 1);
            if (attribute.name.empty() || closingQuote == std::string_view::npos)
                return false;
            attribute.value = std::string(text_.substr(at_ + 1, closingQuote - at_ - 1));
            at_ = closingQuote + 1;
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

using Scope = std::map<std::string, std::string, std::less<>>;

// Each range adds a byte, with 6 bits of the code in every byte after the first. For 0xE9 that
// gives 0xC3 and 0xA9.
void AppendUtf8(std::string& out, unsigned long code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Expects the ampersand and the semicolon still in place, as it strips one character at each end.
// An unknown name gives an empty string.
std::string Decoded(std::string_view reference) {
    const std::string_view name = reference.substr(1, reference.size() - 2);
    static const std::map<std::string_view, std::string_view> named = {
        {"lt", "<"}, {"gt", ">"}, {"amp", "&"}, {"quot", "\""}, {"apos", "'"}};
    if (const auto found = named.find(name); found != named.end())
        return std::string(found->second);
    std::string out;
    // Hexadecimal is tested first, since its prefix also begins with the mark of a decimal
    // reference: #x41 and #65 both give A.
    if (name.starts_with("#x"))
        AppendUtf8(out, std::stoul(std::string(name.substr(2)), nullptr, 16));
    else if (name.starts_with("#"))
        AppendUtf8(out, std::stoul(std::string(name.substr(1))));
    return out;
}

// A stray continuation byte counts as 1, so the caller still moves on.
std::size_t Utf8Length(unsigned char lead) {
    return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

} // namespace

// Tags are put together from their parts, so a changed attribute shows up here; other kinds return
// raw, where a change must be made instead.
std::string Token::Text() const {
    switch (kind) {
    case TokenKind::start: {
        std::string text = "<" + name;
        for (const Attribute& attribute : attributes)
            text += attribute.before + attribute.name + attribute.equals + attribute.quote + attribute.value +
                    attribute.quote;
        return text + trailing + (closesItself ? "/>" : ">");
    }
    case TokenKind::end:
        return "</" + name + trailing + ">";
    default:
        return raw;
    }
}

std::string_view Token::LocalName() const {
    const std::size_t colon = name.find(':');
    return colon == std::string::npos ? std::string_view(name) : std::string_view(name).substr(colon + 1);
}

// No colon gives an empty prefix, the very key under which Scope keeps the default namespace.
std::string_view Token::Prefix() const {
    const std::size_t colon = name.find(':');
    return colon == std::string::npos ? std::string_view() : std::string_view(name).substr(0, colon);
}

bool XmlLayout::Read(std::string_view text, std::string_view xmlns, std::string_view signedElement) {
    tokens.clear();
    elements.clear();
    openAt.clear();
    if (!Lexer(text).Read(tokens))
        return false;

    struct Open {
        int element;
        Scope scope;
    };
    std::vector<Open> open;
    bool signedFound = false;
    for (std::size_t index = 0; index < tokens.size(); ++index) {
        // Records the innermost element open just before each token: for a start tag its parent,
        // for an end tag its own element. With the entry after the loop there is one more than
        // there are tokens.
        openAt.push_back(open.empty() ? -1 : open.back().element);
        const Token& token = tokens[index];
        if (token.kind == TokenKind::end) {
            if (open.empty() || tokens[elements[open.back().element].start].name != token.name)
                return false;
            elements[open.back().element].end = index;
            open.pop_back();
            continue;
        }
        if (token.kind != TokenKind::start)
            continue;
        const int parent = open.empty() ? -1 : open.back().element;
        Scope scope = open.empty() ? Scope{{"xml", "http://www.w3.org/XML/1998/namespace"}} : open.back().scope;
        // The default is read before this tag's own declarations are applied, so it is what the
        // element inherits. An empty string means none.
        Element element{.start = index, .end = index, .parent = parent, .inheritedDefault = scope[""]};
        // All declarations are taken in before the prefix is resolved, because a tag may use a
        // prefix that it declares itself.
        for (const Attribute& attribute : token.attributes) {
            if (attribute.name == "xmlns")
                scope[""] = attribute.value;
            else if (attribute.name.starts_with("xmlns:"))
                scope[attribute.name.substr(6)] = attribute.value;
        }
        element.ns = scope[std::string(token.Prefix())];
        // The first match alone counts as the signed root, whereas every SignedInfo in the
        // signature namespace is marked.
        const bool signedRoot = !signedFound && token.LocalName() == signedElement && element.ns == xmlns;
        signedFound = signedFound || signedRoot;
        const bool signsHere = signedRoot || (token.LocalName() == "SignedInfo" && element.ns == kSignatureNamespace);
        // Parents come before their children in the list, so the parent's mark is already settled
        // and passes down.
        element.isSigned = signsHere || (parent >= 0 && elements[parent].isSigned);
        if (parent >= 0)
            elements[parent].hasElementChildren = true;
        if (signsHere)
            for (int above = parent; above >= 0; above = elements[above].parent)
                elements[above].aboveSigned = true;
        elements.push_back(std::move(element));
        // A tag that closes itself is not opened, and keeps its start as its end.
        if (!token.closesItself)
            open.push_back({static_cast<int>(elements.size()) - 1, std::move(scope)});
    }
    openAt.push_back(-1);
    return open.empty() && !elements.empty();
}

std::string XmlLayout::Text() const {
    std::string text;
    for (const Token& token : tokens)
        text += token.Text();
    return text;
}

int XmlLayout::ElementAt(std::size_t token) const {
    for (std::size_t index = 0; index < elements.size(); ++index)
        if (elements[index].start == token)
            return static_cast<int>(index);
    return -1;
}

// For a, then an lt reference, then é, the pieces are 1, 4 and 2 bytes long. An ampersand without
// a semicolon ends the list there, leaving the rest uncovered.
std::vector<Piece> PiecesOf(std::string_view raw) {
    std::vector<Piece> pieces;
    for (std::size_t at = 0; at < raw.size();) {
        Piece piece{.begin = at};
        if (raw[at] == '&') {
            const std::size_t semicolon = raw.find(';', at);
            if (semicolon == std::string_view::npos)
                break;
            piece.size = semicolon + 1 - at;
            piece.isReference = true;
            piece.decoded = Decoded(raw.substr(at, piece.size));
        } else {
            // The cap keeps a character cut off at the end of the text within it.
            piece.size = std::min(Utf8Length(static_cast<unsigned char>(raw[at])), raw.size() - at);
            piece.decoded = std::string(raw.substr(at, piece.size));
        }
        at += piece.size;
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

bool IsWellFormed(std::string_view text) {
    const std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> context(xmlNewParserCtxt(), xmlFreeParserCtxt);
    if (!context)
        return false;
    xmlDoc* document = xmlCtxtReadMemory(context.get(), text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    // Both flags are needed, as an undeclared prefix clears the namespace one alone.
    const bool wellFormed = document && context->wellFormed && context->nsWellFormed;
    // Freeing the context does not free the document, so it is released here; null is accepted.
    xmlFreeDoc(document);
    return wellFormed;
}

} // namespace emissor::fuzz
