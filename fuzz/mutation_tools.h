// What the changes of a document's layout share: the chances, the tokens they make, and the choice of the place that
// a change goes to, mostly where no signature reaches when the canonical form does not undo it.
#pragma once

#include "xml_layout.h"
#include "xml_mutations.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace emissor::fuzz {

// Each draw advances the one generator handed in, so adding, removing or reordering calls changes
// what a given seed produces. The probability must lie between 0 and 1.
inline bool Chance(Random& random, double probability) {
    return std::bernoulli_distribution(probability)(random);
}

// Uniform over 0 to count - 1. The count must be at least 1: for 0 the subtraction wraps to the
// largest size_t, and the result is an index into nothing.
inline std::size_t Below(Random& random, std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
}

// Gives a reference into the container, which must not be empty and must outlive the reference.
// The pickers below draw from local vectors and are fine only because they return int by value.
template <typename Container>
const auto& OneOf(Random& random, const Container& choices) {
    return choices[Below(random, std::size(choices))];
}

/// Where a change may go: anywhere when the canonical form undoes it, and mostly where no signature reaches when it
/// does not. A namespace declaration also reaches what is signed from the signed element's ancestors.
enum class Reach { undone, kept, declares };

// Empty text counts as blank too. Only the four whitespace characters of XML are looked for, so a
// space written as a reference is not blank.
inline bool IsBlankText(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The text goes in as written, with nothing escaped, so the caller must already have made it valid
// content.
inline Token TextToken(std::string raw) {
    return Token{.kind = TokenKind::text, .raw = std::move(raw)};
}

inline Token Markup(TokenKind kind, std::string raw) {
    return Token{.kind = kind, .raw = std::move(raw)};
}

// Fills the name and leaves raw empty, the other way round from Markup; attributes can be added
// afterwards.
inline Token Tag(TokenKind kind, std::string name) {
    return Token{.kind = kind, .name = std::move(name)};
}

// Takes exactly one well-formed UTF-8 character, never an empty view, and trusts its length to
// choose the form. For the bytes C3 A9 the lead gives 3 and the second byte 0x29, so 3 * 64 + 41 =
// 233.
inline unsigned long CodePoint(std::string_view utf8) {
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

// Escapes only the quote that will enclose the value. Ampersands stay as they are, because the
// value is already in its written form and its references would otherwise be escaped twice.
inline std::string WithQuote(std::string value, char quote) {
    std::string escaped;
    for (const char c : value)
        escaped += c == quote ? (quote == '"' ? "&quot;" : "&#39;") : std::string(1, c);
    return escaped;
}

/// Changes one layout: the places it may choose, and the edits that every kind of change makes.
class MutationBase {
public:
    // All three are kept as references, so they must outlive the mutator, and the edits show
    // directly in the caller's layout.
    MutationBase(XmlLayout& layout, const FamilyNames& names, Random& random)
        : layout_(layout), names_(names), random_(random) {}

protected:
    template <std::size_t N>
    std::string_view Pick(const std::array<std::string_view, N>& choices) {
        return OneOf(random_, choices);
    }

    Token& Start(const Element& element) { return layout_.tokens[element.start]; }

    // A namespace declared on an ancestor can enter the canonical form of the signed element, so a
    // declaration must also keep off the elements above it.
    bool IsFree(const Element& element, Reach reach) const {
        return !element.isSigned && (reach != Reach::declares || !element.aboveSigned);
    }

    // Collects the indexes of all fitting elements and, apart, the free ones; gives -1 when
    // nothing fits. The 15 percent left over draws from all candidates, free ones included: with 4
    // free out of 10, a free one comes up in 0.85 + 0.15 * 0.4 = 91 percent of draws.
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
        // Nothing may precede an XML declaration, so the first gap is then the one behind it.
        const std::size_t first = !layout_.tokens.empty() && layout_.tokens[0].raw.starts_with("<?xml") ? 1 : 0;
        std::vector<int> candidates, free;
        for (std::size_t at = first; at <= layout_.tokens.size(); ++at) {
            if (!fits(at))
                continue;
            candidates.push_back(static_cast<int>(at));
            // The loop runs one past the last token, so openAt needs an entry for the end as well.
            // A negative entry means that no element is open there, which counts as free.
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

    // Half of the time the markup goes into the middle of a value, otherwise, or when there is no
    // value, into a gap between tokens.
    bool InsertMarkup(Token markup, Reach reach) {
        const int token = Chance(random_, 0.5) ? PickValue(reach) : -1;
        if (token < 0) {
            const int gap = PickGap(reach, [](std::size_t) { return true; });
            if (gap < 0)
                return false;
            layout_.Insert(gap, {std::move(markup)});
            return true;
        }
        // A copy, because Replace erases the token it comes from before the halves go in.
        const std::string raw = layout_.tokens[token].raw;
        const std::vector<Piece> pieces = PiecesOf(raw);
        // The cut falls between pieces, so a reference is never broken. In "a&amp;b" split 1 cuts
        // at offset 1, split 2 at offset 6 and split 3 at the end.
        const std::size_t split = Below(random_, pieces.size() + 1);
        const std::size_t at = split < pieces.size() ? pieces[split].begin : raw.size();
        Replace(token, {TextToken(raw.substr(0, at)), std::move(markup), TextToken(raw.substr(at))});
        return true;
    }

    // Rewrites characters of raw as numeric references that decode to the same text. Blanks are
    // left alone, since a parser normalises a literal line break but not a referenced one. Without
    // a plain character it returns false and raw is unchanged.
    bool WriteReferences(std::string& raw) {
        std::vector<Piece> pieces = PiecesOf(raw);
        std::vector<std::size_t> plain;
        for (std::size_t index = 0; index < pieces.size(); ++index)
            if (!pieces[index].isReference && !IsBlankText(pieces[index].decoded))
                plain.push_back(index);
        if (plain.empty())
            return false;
        std::vector<bool> chosen(pieces.size(), false);
        // One character is certain to be rewritten, so a true result means that raw has changed;
        // the others join with a chance of 30 percent each.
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
            // Three spellings of one character: code 233 becomes "&#233;", "&#xE9;" or "&#x00e9;".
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
        // Moves each literal digit up by one, with 9 going to 0, so "1209" becomes "2310". A value
        // without such a digit gets an X in front, so it differs in any case.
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
            // Namespace declarations keep their values, so the names in the copy still resolve as
            // before.
            for (Attribute& attribute : token.attributes)
                if (!attribute.name.starts_with("xmlns") && Chance(random_, 0.5))
                    alter(attribute.value);
        }
    }

    // Empty text pieces are dropped first, so a cut at either end of a value leaves no empty
    // token. Later tokens shift when the count changes, so indexes and references taken before the
    // call must not be used after it.
    void Replace(int token, std::vector<Token> replacement) {
        std::erase_if(replacement,
                      [](const Token& piece) { return piece.kind == TokenKind::text && piece.raw.empty(); });
        layout_.tokens.erase(layout_.tokens.begin() + token);
        layout_.Insert(static_cast<std::size_t>(token), std::move(replacement));
    }

    // Both tags change together, as a start and an end tag of different names would not be well
    // formed.
    void Rename(const Element& element, const std::string& name) {
        layout_.tokens[element.start].name = name;
        layout_.tokens[element.end].name = name;
    }

    // Compares the name as written, prefix included: "xmlns:ds" does not answer for "xmlns".
    static bool Declares(const Token& token, std::string_view name) {
        return std::ranges::any_of(token.attributes,
                                   [&](const Attribute& attribute) { return attribute.name == name; });
    }

    // Inserts at a random place among the attributes and does not look for one of the same name. A
    // second one would make the tag malformed, so the caller has to ask Declares first where that
    // matters.
    void AddAttribute(Token& token, std::string name, std::string value) {
        const auto at =
            token.attributes.begin() + static_cast<std::ptrdiff_t>(Below(random_, token.attributes.size() + 1));
        token.attributes.insert(at, Attribute{.before = " ", .name = std::move(name), .value = std::move(value)});
    }

    // Overwrites the first attribute of that name where it stands, or appends one. The quote
    // becomes a double one whatever it was, so the value must hold no bare double quote; WithQuote
    // can see to that.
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

} // namespace emissor::fuzz
