#include "xml_mutations.h"

#include "xml_layout.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <functional>

namespace emissor::fuzz {
namespace {

bool Chance(Random& random, double probability) {
    return std::bernoulli_distribution(probability)(random);
}

std::size_t Below(Random& random, std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
}

template <typename Container>
const auto& OneOf(Random& random, const Container& choices) {
    return choices[Below(random, std::size(choices))];
}

constexpr std::array<std::string_view, 5> kBlanks = {" ", "\t", "\r\n", "\n", "  \r\n\t"};
constexpr std::array<std::string_view, 4> kLineBreaks = {"\n", "\r\n", "\r\n\t", "\n  "};
constexpr std::array<std::string_view, 7> kPrefixes = {"n", "nfe", "mdfe", "ns2", "NFe", "det", "q"};
constexpr std::array<std::string_view, 6> kUnusedPrefixes = {"q", "Id", "versao", "nItem", "ds", "n"};
// Markup that holds the look of a field, so that a reader that sees into it reads another value.
constexpr std::array<std::string_view, 8> kComments = {"",
                                                       " ",
                                                       " nota ",
                                                       "\r\n",
                                                       " linha\r\nseguinte ",
                                                       " <vNF>9.99</vNF> <cStat>999</cStat> ",
                                                       " </infNFe> ",
                                                       "<nProt>999</nProt>"};
constexpr std::array<std::string_view, 6> kInstructions = {
    "<?p?>", "<?p x?>", "<?p <vNF>9.99</vNF>?>", "<?p\r\n?>", "<?nfe Id=\"NFe9\"?>", "<?p <cStat>999</cStat> ?>"};

/// Where a change may go: anywhere when the canonical form undoes it, and mostly where no signature reaches when it
/// does not. A namespace declaration also reaches what is signed from the signed element's ancestors.
enum class Reach { undone, kept, declares };

bool IsBlankText(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

Token TextToken(std::string raw) {
    return Token{.kind = TokenKind::text, .raw = std::move(raw)};
}

Token Markup(TokenKind kind, std::string raw) {
    return Token{.kind = kind, .raw = std::move(raw)};
}

Token Tag(TokenKind kind, std::string name) {
    return Token{.kind = kind, .name = std::move(name)};
}

unsigned long CodePoint(std::string_view utf8) {
    const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(utf8[index]) & 0x3Fu; };
    const auto lead = static_cast<unsigned char>(utf8[0]);
    switch (utf8.size()) {
    case 2:
        return ((lead & 0x1Fu) << 6) | byte(1);
    case 3:
        return ((lead & 0x0Fu) << 12) | (byte(1) << 6) | byte(2);
    case 4:
        return ((lead & 0x07u) << 18) | (byte(1) << 12) | (byte(2) << 6) | byte(3);
    default:
        return lead;
    }
}

std::string WithQuote(std::string value, char quote) {
    std::string escaped;
    for (const char c : value)
        escaped += c == quote ? (quote == '"' ? "&quot;" : "&#39;") : std::string(1, c);
    return escaped;
}

class Mutator {
public:
    Mutator(XmlLayout& layout, const FamilyNames& names, Random& random)
        : layout_(layout), names_(names), random_(random) {}

    bool Comment() {
        return InsertMarkup(Markup(TokenKind::comment, fmt::format("<!--{}-->", Pick(kComments))), Reach::undone);
    }
    bool Instruction() {
        return InsertMarkup(Markup(TokenKind::instruction, std::string(Pick(kInstructions))), Reach::kept);
    }

    /// A part of a value, or all of it, as a CDATA section.
    bool Cdata() {
        const int token = PickValue(Reach::undone);
        if (token < 0)
            return false;
        const std::string raw = layout_.tokens[token].raw;
        const std::vector<Piece> pieces = PiecesOf(raw);
        std::size_t first = 0, last = pieces.size();
        if (Chance(random_, 0.6)) {
            first = Below(random_, pieces.size());
            last = first + 1 + Below(random_, pieces.size() - first);
        }
        std::string content;
        for (std::size_t piece = first; piece < last; ++piece)
            content += pieces[piece].decoded;
        if (content.find("]]>") != std::string::npos || content.find('\r') != std::string::npos)
            return false;
        const std::size_t begin = pieces[first].begin;
        const std::size_t end = last < pieces.size() ? pieces[last].begin : raw.size();
        Replace(token, {TextToken(raw.substr(0, begin)), Markup(TokenKind::cdata, "<![CDATA[" + content + "]]>"),
                        TextToken(raw.substr(end))});
        return true;
    }

    /// Characters of a value or of an attribute as decimal or hexadecimal references.
    bool References() {
        if (Chance(random_, 0.6)) {
            const int token = PickValue(Reach::undone);
            return token >= 0 && WriteReferences(layout_.tokens[token].raw);
        }
        std::vector<std::pair<int, std::size_t>> attributes;
        for (const Element& element : layout_.elements)
            for (std::size_t index = 0; index < layout_.tokens[element.start].attributes.size(); ++index)
                if (!layout_.tokens[element.start].attributes[index].value.empty())
                    attributes.emplace_back(static_cast<int>(element.start), index);
        if (attributes.empty())
            return false;
        const auto [token, index] = OneOf(random_, attributes);
        return WriteReferences(layout_.tokens[token].attributes[index].value);
    }

    /// Attributes in another order, between other quotes.
    bool Rearrange() {
        const int element =
            PickElement(Reach::undone, [&](const Element& candidate) { return !Start(candidate).attributes.empty(); });
        if (element < 0)
            return false;
        std::vector<Attribute>& attributes = Start(layout_.elements[element]).attributes;
        if (attributes.size() > 1 && Chance(random_, 0.7)) {
            std::vector<std::string> blanks;
            for (const Attribute& attribute : attributes)
                blanks.push_back(attribute.before);
            std::shuffle(attributes.begin(), attributes.end(), random_);
            for (std::size_t index = 0; index < attributes.size(); ++index)
                attributes[index].before = blanks[index];
        }
        for (Attribute& attribute : attributes)
            if (Chance(random_, 0.5)) {
                attribute.quote = attribute.quote == '"' ? '\'' : '"';
                attribute.value = WithQuote(attribute.value, attribute.quote);
            }
        return true;
    }

    /// Blanks and line breaks inside a tag: before its end, around an attribute's "=", between attributes.
    bool Blanks() {
        const int element = PickElement(Reach::undone, [](const Element&) { return true; });
        if (element < 0)
            return false;
        const Element& chosen = layout_.elements[element];
        const std::string blank(Pick(kBlanks));
        if (chosen.end != chosen.start && Chance(random_, 0.4)) {
            layout_.tokens[chosen.end].trailing += blank;
            return true;
        }
        Token& start = Start(chosen);
        const std::size_t place = Below(random_, start.attributes.size() + 1);
        if (place == start.attributes.size()) {
            start.trailing += blank;
        } else if (Chance(random_, 0.5)) {
            start.attributes[place].before += blank;
        } else {
            std::string& equals = start.attributes[place].equals;
            equals = Chance(random_, 0.5) ? blank + equals : equals + blank;
        }
        return true;
    }

    /// Declares again the default namespace that is in scope.
    bool RedundantDefault() {
        const int element = PickElement(Reach::undone, [&](const Element& candidate) {
            return !candidate.inheritedDefault.empty() && !Declares(Start(candidate), "xmlns");
        });
        if (element < 0)
            return false;
        AddAttribute(Start(layout_.elements[element]), "xmlns", layout_.elements[element].inheritedDefault);
        return true;
    }

    bool UnusedDeclaration() {
        const std::string name = fmt::format("xmlns:{}", Pick(kUnusedPrefixes));
        const int element =
            PickElement(Reach::declares, [&](const Element& candidate) { return !Declares(Start(candidate), name); });
        if (element < 0)
            return false;
        const std::array<std::string_view, 3> uris = {kForeignNamespace, names_.xmlns, kSignatureNamespace};
        AddAttribute(Start(layout_.elements[element]), name, std::string(Pick(uris)));
        return true;
    }

    /// The element's name with a prefix bound, on the element itself, to its own namespace or to another.
    bool Prefixed(bool ownNamespace) {
        const std::string prefix(Pick(kPrefixes));
        const int element = PickElement(Reach::declares, [&](const Element& candidate) {
            return Start(candidate).Prefix().empty() && !candidate.ns.empty() &&
                   !Declares(Start(candidate), "xmlns:" + prefix);
        });
        if (element < 0)
            return false;
        const Element& chosen = layout_.elements[element];
        AddAttribute(Start(chosen), "xmlns:" + prefix, ownNamespace ? chosen.ns : std::string(kForeignNamespace));
        Rename(chosen, prefix + ":" + Start(chosen).name);
        return true;
    }

    /// Before an element, one of the same name in another namespace, with other values.
    bool ForeignTwin() {
        const int element = PickElement(Reach::kept, [](const Element&) { return true; });
        if (element < 0)
            return false;
        const Element& chosen = layout_.elements[element];
        std::vector<Token> twin = layout_.Copy(chosen);
        Alter(twin);
        Token& start = twin.front();
        if (start.Prefix().empty() && Chance(random_, 0.5)) {
            SetAttribute(start, "xmlns", std::string(kForeignNamespace));
        } else {
            const std::string name = fmt::format("q:{}", start.LocalName());
            SetAttribute(start, "xmlns:q", std::string(kForeignNamespace));
            start.name = name;
            if (!start.closesItself)
                twin.back().name = name;
        }
        layout_.Insert(chosen.start, std::move(twin));
        return true;
    }

    bool LetterCase() {
        const int element = PickElement(Reach::kept, [](const Element&) { return true; });
        if (element < 0)
            return false;
        const Element& chosen = layout_.elements[element];
        const std::string_view prefix = Start(chosen).Prefix();
        std::string local(Start(chosen).LocalName());
        const std::string before = local;
        switch (Below(random_, 3)) {
        case 0:
            std::ranges::transform(local, local.begin(), [](unsigned char c) { return std::toupper(c); });
            break;
        case 1:
            std::ranges::transform(local, local.begin(), [](unsigned char c) { return std::tolower(c); });
            break;
        default:
            break;
        }
        if (local == before)
            local[0] = static_cast<char>(std::isupper(static_cast<unsigned char>(local[0]))
                                             ? std::tolower(static_cast<unsigned char>(local[0]))
                                             : std::toupper(static_cast<unsigned char>(local[0])));
        if (local == before)
            return false;
        Rename(chosen, prefix.empty() ? local : std::string(prefix) + ":" + local);
        return true;
    }

    /// An element of the same name around an element, or around its content.
    bool Nest() {
        const int element =
            PickElement(Reach::kept, [](const Element& candidate) { return candidate.end != candidate.start; });
        if (element < 0)
            return false;
        const Element chosen = layout_.elements[element];
        const std::string name = Start(chosen).name;
        if (Chance(random_, 0.5)) {
            layout_.Insert(chosen.end, {Tag(TokenKind::end, name)});
            layout_.Insert(chosen.start + 1, {Tag(TokenKind::start, name)});
        } else {
            layout_.Insert(chosen.end + 1, {Tag(TokenKind::end, name)});
            layout_.Insert(chosen.start, {Tag(TokenKind::start, name)});
        }
        return true;
    }

    /// A line break between two tags of a group, or beside the root.
    bool LineBreak() {
        const int gap = PickGap(Reach::kept, [&](std::size_t at) {
            const int open = layout_.openAt[at];
            return open < 0 || layout_.elements[open].hasElementChildren;
        });
        if (gap < 0)
            return false;
        layout_.Insert(gap, {TextToken(std::string(Pick(kLineBreaks)))});
        return true;
    }

    /// A copy of the protocol, of one of its fields, or of another element, beside it and perhaps with other values.
    bool Duplicate() {
        int element = -1;
        if (Chance(random_, 0.6)) {
            std::vector<int> inProtocol;
            int protocol = -1;
            for (std::size_t index = 0; index < layout_.elements.size(); ++index) {
                const Element& candidate = layout_.elements[index];
                if (protocol < 0 && Start(candidate).LocalName() == names_.protocol)
                    protocol = static_cast<int>(index);
                if (protocol >= 0 && candidate.start <= layout_.elements[protocol].end)
                    inProtocol.push_back(static_cast<int>(index));
            }
            if (!inProtocol.empty())
                element = Chance(random_, 0.3) ? protocol : OneOf(random_, inProtocol);
        }
        if (element < 0)
            element = PickElement(Reach::kept, [](const Element&) { return true; });
        if (element < 0)
            return false;
        const Element& chosen = layout_.elements[element];
        std::vector<Token> copy = layout_.Copy(chosen);
        if (Chance(random_, 0.5))
            Alter(copy);
        layout_.Insert(Chance(random_, 0.5) ? chosen.start : chosen.end + 1, std::move(copy));
        return true;
    }

private:
    template <std::size_t N>
    std::string_view Pick(const std::array<std::string_view, N>& choices) {
        return OneOf(random_, choices);
    }

    Token& Start(const Element& element) { return layout_.tokens[element.start]; }

    bool IsFree(const Element& element, Reach reach) const {
        return !element.isSigned && (reach != Reach::declares || !element.aboveSigned);
    }

    int PickElement(Reach reach, const std::function<bool(const Element&)>& fits) {
        std::vector<int> candidates, free;
        for (std::size_t index = 0; index < layout_.elements.size(); ++index) {
            const Element& element = layout_.elements[index];
            if (!fits(element))
                continue;
            candidates.push_back(static_cast<int>(index));
            if (IsFree(element, reach))
                free.push_back(static_cast<int>(index));
        }
        if (reach != Reach::undone && !free.empty() && Chance(random_, 0.85))
            return OneOf(random_, free);
        return candidates.empty() ? -1 : OneOf(random_, candidates);
    }

    /// A position before a token (or at the end), never before the XML declaration.
    int PickGap(Reach reach, const std::function<bool(std::size_t)>& fits) {
        const std::size_t first = !layout_.tokens.empty() && layout_.tokens[0].raw.starts_with("<?xml") ? 1 : 0;
        std::vector<int> candidates, free;
        for (std::size_t at = first; at <= layout_.tokens.size(); ++at) {
            if (!fits(at))
                continue;
            candidates.push_back(static_cast<int>(at));
            const int open = layout_.openAt[at];
            if (open < 0 || IsFree(layout_.elements[open], reach))
                free.push_back(static_cast<int>(at));
        }
        if (reach != Reach::undone && !free.empty() && Chance(random_, 0.85))
            return OneOf(random_, free);
        return candidates.empty() ? -1 : OneOf(random_, candidates);
    }

    /// A text token that holds a value.
    int PickValue(Reach reach) {
        std::vector<int> candidates, free;
        for (std::size_t index = 0; index < layout_.tokens.size(); ++index) {
            const Token& token = layout_.tokens[index];
            const int open = layout_.openAt[index];
            if (token.kind != TokenKind::text || IsBlankText(token.raw) || open < 0)
                continue;
            candidates.push_back(static_cast<int>(index));
            if (IsFree(layout_.elements[open], reach))
                free.push_back(static_cast<int>(index));
        }
        if (reach != Reach::undone && !free.empty() && Chance(random_, 0.85))
            return OneOf(random_, free);
        return candidates.empty() ? -1 : OneOf(random_, candidates);
    }

    bool InsertMarkup(Token markup, Reach reach) {
        const int token = Chance(random_, 0.5) ? PickValue(reach) : -1;
        if (token < 0) {
            const int gap = PickGap(reach, [](std::size_t) { return true; });
            if (gap < 0)
                return false;
            layout_.Insert(gap, {std::move(markup)});
            return true;
        }
        const std::string raw = layout_.tokens[token].raw;
        const std::vector<Piece> pieces = PiecesOf(raw);
        const std::size_t split = Below(random_, pieces.size() + 1);
        const std::size_t at = split < pieces.size() ? pieces[split].begin : raw.size();
        Replace(token, {TextToken(raw.substr(0, at)), std::move(markup), TextToken(raw.substr(at))});
        return true;
    }

    bool WriteReferences(std::string& raw) {
        std::vector<Piece> pieces = PiecesOf(raw);
        std::vector<std::size_t> plain;
        for (std::size_t index = 0; index < pieces.size(); ++index)
            if (!pieces[index].isReference && !IsBlankText(pieces[index].decoded))
                plain.push_back(index);
        if (plain.empty())
            return false;
        std::vector<bool> chosen(pieces.size(), false);
        chosen[OneOf(random_, plain)] = true;
        for (const std::size_t index : plain)
            chosen[index] = chosen[index] || Chance(random_, 0.3);
        std::string written;
        for (std::size_t index = 0; index < pieces.size(); ++index) {
            if (!chosen[index]) {
                written += raw.substr(pieces[index].begin, pieces[index].size);
                continue;
            }
            const unsigned long code = CodePoint(pieces[index].decoded);
            switch (Below(random_, 3)) {
            case 0:
                written += fmt::format("&#{};", code);
                break;
            case 1:
                written += fmt::format("&#x{:X};", code);
                break;
            default:
                written += fmt::format("&#x00{:x};", code);
                break;
            }
        }
        raw = std::move(written);
        return true;
    }

    /// Other digits in some of the values and attributes of a copy, so that reading the copy shows.
    void Alter(std::vector<Token>& tokens) {
        const auto alter = [&](std::string& raw) {
            std::string changed;
            for (const Piece& piece : PiecesOf(raw)) {
                std::string written = raw.substr(piece.begin, piece.size);
                if (!piece.isReference && written.size() == 1 && std::isdigit(static_cast<unsigned char>(written[0])))
                    written[0] = static_cast<char>('0' + (written[0] - '0' + 1) % 10);
                changed += written;
            }
            if (changed == raw)
                changed = "X" + raw;
            raw = std::move(changed);
        };
        for (Token& token : tokens) {
            if (token.kind == TokenKind::text && !IsBlankText(token.raw) && Chance(random_, 0.5))
                alter(token.raw);
            for (Attribute& attribute : token.attributes)
                if (!attribute.name.starts_with("xmlns") && Chance(random_, 0.5))
                    alter(attribute.value);
        }
    }

    void Replace(int token, std::vector<Token> replacement) {
        std::erase_if(replacement,
                      [](const Token& piece) { return piece.kind == TokenKind::text && piece.raw.empty(); });
        layout_.tokens.erase(layout_.tokens.begin() + token);
        layout_.Insert(static_cast<std::size_t>(token), std::move(replacement));
    }

    void Rename(const Element& element, const std::string& name) {
        layout_.tokens[element.start].name = name;
        layout_.tokens[element.end].name = name;
    }

    static bool Declares(const Token& token, std::string_view name) {
        return std::ranges::any_of(token.attributes,
                                   [&](const Attribute& attribute) { return attribute.name == name; });
    }

    void AddAttribute(Token& token, std::string name, std::string value) {
        const auto at =
            token.attributes.begin() + static_cast<std::ptrdiff_t>(Below(random_, token.attributes.size() + 1));
        token.attributes.insert(at, Attribute{.before = " ", .name = std::move(name), .value = std::move(value)});
    }

    static void SetAttribute(Token& token, std::string_view name, std::string value) {
        for (Attribute& attribute : token.attributes)
            if (attribute.name == name) {
                attribute.value = std::move(value);
                attribute.quote = '"';
                return;
            }
        token.attributes.push_back(Attribute{.before = " ", .name = std::string(name), .value = std::move(value)});
    }

    XmlLayout& layout_;
    const FamilyNames& names_;
    Random& random_;
};

/// CR LF for LF, or the other way: the parser reads both as LF, and so does the canonical form.
std::string OtherLineEnds(const std::string& text) {
    std::string changed;
    const bool hasCrLf = text.find("\r\n") != std::string::npos;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (hasCrLf && text.compare(at, 2, "\r\n") == 0)
            continue;
        if (!hasCrLf && text[at] == '\n' && (at == 0 || text[at - 1] != '\r'))
            changed += '\r';
        changed += text[at];
    }
    return changed;
}

enum class Change {
    comment,
    cdata,
    references,
    rearrange,
    blanks,
    redundantDefault,
    lineEnds,
    instruction,
    lineBreak,
    unusedDeclaration,
    ownPrefix,
    foreignPrefix,
    foreignTwin,
    letterCase,
    nest,
    duplicate,
};

struct Kind {
    Change change;
    std::string_view name;
    int weight;
};

/// A little over half the changes are of the kinds that the canonical form undoes, so that many keep the signature.
constexpr std::array<Kind, 16> kKinds = {{{Change::comment, "comment", 10},
                                          {Change::cdata, "cdata", 9},
                                          {Change::references, "references", 9},
                                          {Change::rearrange, "rearrange", 8},
                                          {Change::blanks, "blanks", 8},
                                          {Change::redundantDefault, "redundantDefault", 6},
                                          {Change::lineEnds, "lineEnds", 3},
                                          {Change::instruction, "instruction", 5},
                                          {Change::lineBreak, "lineBreak", 5},
                                          {Change::unusedDeclaration, "unusedDeclaration", 5},
                                          {Change::ownPrefix, "ownPrefix", 6},
                                          {Change::foreignPrefix, "foreignPrefix", 4},
                                          {Change::foreignTwin, "foreignTwin", 7},
                                          {Change::letterCase, "letterCase", 4},
                                          {Change::nest, "nest", 5},
                                          {Change::duplicate, "duplicate", 6}}};

std::array<bool, kKinds.size()> leftOut{};

Change PickChange(Random& random) {
    int total = 0;
    for (std::size_t kind = 0; kind < kKinds.size(); ++kind)
        total += leftOut[kind] ? 0 : kKinds[kind].weight;
    int left = static_cast<int>(Below(random, static_cast<std::size_t>(total)));
    for (std::size_t kind = 0; kind < kKinds.size(); ++kind) {
        if (leftOut[kind])
            continue;
        if (left < kKinds[kind].weight)
            return kKinds[kind].change;
        left -= kKinds[kind].weight;
    }
    return Change::comment;
}

bool Apply(Change change, Mutator& mutator) {
    switch (change) {
    case Change::comment:
        return mutator.Comment();
    case Change::cdata:
        return mutator.Cdata();
    case Change::references:
        return mutator.References();
    case Change::rearrange:
        return mutator.Rearrange();
    case Change::blanks:
        return mutator.Blanks();
    case Change::redundantDefault:
        return mutator.RedundantDefault();
    case Change::instruction:
        return mutator.Instruction();
    case Change::lineBreak:
        return mutator.LineBreak();
    case Change::unusedDeclaration:
        return mutator.UnusedDeclaration();
    case Change::ownPrefix:
        return mutator.Prefixed(true);
    case Change::foreignPrefix:
        return mutator.Prefixed(false);
    case Change::foreignTwin:
        return mutator.ForeignTwin();
    case Change::letterCase:
        return mutator.LetterCase();
    case Change::nest:
        return mutator.Nest();
    case Change::duplicate:
        return mutator.Duplicate();
    case Change::lineEnds:
        break;
    }
    return false;
}

} // namespace

bool LeaveOut(std::string_view names) {
    std::array<bool, kKinds.size()> chosen{};
    while (!names.empty()) {
        const std::string_view name = names.substr(0, names.find(','));
        names.remove_prefix(std::min(names.size(), name.size() + 1));
        const auto kind = std::ranges::find(kKinds, name, &Kind::name);
        if (kind == kKinds.end())
            return false;
        chosen[static_cast<std::size_t>(kind - kKinds.begin())] = true;
    }
    if (std::ranges::all_of(chosen, [](bool out) { return out; }))
        return false;
    leftOut = chosen;
    return true;
}

std::string Relayout(std::string_view text, const FamilyNames& names, Random& random, std::size_t maxSize) {
    // The input is a document that a run of this made, or a seed: its tokens can be told only when it is well formed.
    XmlLayout original;
    if (!original.Read(text, names.xmlns, names.signedElement))
        return {};
    const int wanted = Chance(random, 0.6) ? 1 : Chance(random, 0.6) ? 2 : 3;
    for (int attempt = 0; attempt < 3; ++attempt) {
        XmlLayout layout = original;
        int applied = 0;
        for (int tries = 0; tries < 4 * wanted && applied < wanted; ++tries) {
            const Change change = PickChange(random);
            if (change == Change::lineEnds) {
                const std::string before = layout.Text();
                const std::string changed = OtherLineEnds(before);
                if (changed == before || !layout.Read(changed, names.xmlns, names.signedElement))
                    continue;
            } else {
                Mutator mutator(layout, names, random);
                if (!Apply(change, mutator))
                    continue;
                // The next change finds its elements where this one left them.
                if (!layout.Read(layout.Text(), names.xmlns, names.signedElement))
                    break;
            }
            ++applied;
        }
        // A change may make what is not well formed, such as a prefix that a nesting moved out of its scope.
        std::string changed = layout.Text();
        if (applied > 0 && changed.size() <= maxSize && IsWellFormed(changed))
            return changed;
    }
    return {};
}

} // namespace emissor::fuzz
