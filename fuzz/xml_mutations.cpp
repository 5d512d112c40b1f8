#include "xml_mutations.h"

#include "document_mutations.h"
#include "mutation_tools.h"
#include "raw_encoding.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <functional>

namespace emissor::fuzz {
namespace {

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

class Mutator : public MutationBase {
public:
    using MutationBase::MutationBase;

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
    encoding,
    outsideRoot,
    movedNamespace,
    wrapper,
    signatureNamesake,
    xmlAttributes,
    entities,
    splitCdata,
    lookalikeText,
};

struct Kind {
    Change change;
    std::string_view name;
    int weight;
};

/// A little over half the changes are of the kinds that the canonical form undoes, so that many keep the signature.
/// The file as a whole, not well formed or under another root, and its bytes weigh less: most of those are refused.
constexpr std::array<Kind, 25> kKinds = {{{Change::comment, "comment", 10},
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
                                          {Change::duplicate, "duplicate", 6},
                                          {Change::encoding, "encoding", 8},
                                          {Change::outsideRoot, "outsideRoot", 3},
                                          {Change::movedNamespace, "movedNamespace", 3},
                                          {Change::wrapper, "wrapper", 4},
                                          {Change::signatureNamesake, "signatureNamesake", 6},
                                          {Change::xmlAttributes, "xmlAttributes", 4},
                                          {Change::entities, "entities", 6},
                                          {Change::splitCdata, "splitCdata", 6},
                                          {Change::lookalikeText, "lookalikeText", 3}}};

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

bool Apply(Change change, XmlLayout& layout, const FamilyNames& names, Random& random, bool& malformed) {
    Mutator mutator(layout, names, random);
    DocumentMutator document(layout, names, random);
    const auto applied = [&](bool done) {
        malformed = document.malformed;
        return done;
    };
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
    case Change::outsideRoot:
        return applied(document.OutsideRoot());
    case Change::movedNamespace:
        return applied(document.MovedNamespace());
    case Change::wrapper:
        return applied(document.Wrapper());
    case Change::signatureNamesake:
        return applied(document.SignatureNamesake());
    case Change::xmlAttributes:
        return applied(document.XmlAttribute());
    case Change::entities:
        return applied(document.PredefinedEntities());
    case Change::splitCdata:
        return applied(document.SplitCdata());
    case Change::lookalikeText:
        return applied(document.LookalikeText());
    case Change::lineEnds:
    case Change::encoding:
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

std::string Relayout(std::string_view bytes, const FamilyNames& names, Random& random, std::size_t maxSize) {
    // The input is a document that a run of this made, or a seed: its tokens can be told only when it is well formed,
    // and its characters only in the encoding that the changes work in.
    const std::string text = Undressed(bytes);
    XmlLayout original;
    if (!original.Read(text, names.xmlns, names.signedElement))
        return {};
    const int wanted = Chance(random, 0.6) ? 1 : Chance(random, 0.6) ? 2 : 3;
    for (int attempt = 0; attempt < 3; ++attempt) {
        XmlLayout layout = original;
        int applied = 0;
        bool malformed = false, dressed = false;
        for (int tries = 0; tries < 4 * wanted && applied < wanted && !malformed; ++tries) {
            const Change change = PickChange(random);
            if (change == Change::encoding) {
                // The bytes change last, once the text is what it will be.
                if (dressed)
                    continue;
                dressed = true;
            } else if (change == Change::lineEnds) {
                const std::string before = layout.Text();
                const std::string changed = OtherLineEnds(before);
                if (changed == before || !layout.Read(changed, names.xmlns, names.signedElement))
                    continue;
            } else {
                if (!Apply(change, layout, names, random, malformed))
                    continue;
                // The next change finds its elements where this one left them; one that is not well formed is the
                // last.
                if (!malformed && !layout.Read(layout.Text(), names.xmlns, names.signedElement))
                    break;
            }
            ++applied;
        }
        // A change may make what is not well formed by chance, such as a prefix that a nesting moved out of its scope.
        std::string changed = layout.Text();
        if (applied == 0 || (!malformed && !IsWellFormed(changed)))
            continue;
        if (dressed)
            changed = Dressed(changed, random);
        if (changed.size() <= maxSize)
            return changed;
    }
    return {};
}

} // namespace emissor::fuzz
