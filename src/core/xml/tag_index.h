// Where every tag of an XML text stands, found in one pass so that no later search walks the text again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace emissor::core {

/// Not a parser: any text can be indexed, well formed or not. What stands inside a comment, a CDATA section or a
/// processing instruction is no tag, as for the parser that signs and validates the same text.
class TagIndex {
public:
    /// A hash of a tag's name up to its colon, without regard to case. Equal keys make a match likely, not certain.
    using Key = std::uint32_t;
    static Key OpeningKey(std::string_view name);
    static Key ClosingKey(std::string_view name) { return OpeningKey(name) | 1; }

    explicit TagIndex(std::string text, bool plain = false);
    /// A plain text whose tags were told by its writer: where each begins, in order, and the index of its partner.
    TagIndex(std::string plainText, std::vector<std::size_t> offsets, std::vector<std::size_t> partners);

    /// Whether the text is a parsed document written plainly (platform::PlainText): every "<" begins a tag, every tag
    /// has its partner, and names are read as XML reads them.
    bool IsPlain() const { return plain_; }
    /// In a plain text, the end tag of a start tag and the start tag of an end tag.
    std::size_t Partner(std::size_t tag) const { return partners_[tag]; }

    const std::string& Text() const { return text_; }
    std::size_t Count() const { return keys_.size(); }

    /// The first tag in [first, end) with the key, or `end`.
    std::size_t Find(Key key, std::size_t first, std::size_t end) const {
        while (first < end && keys_[first] != key)
            ++first;
        return first;
    }
    bool IsClosing(std::size_t tag) const { return keys_[tag] & 1; }
    Key KeyOf(std::size_t tag) const { return keys_[tag]; }
    /// The position of the tag's "<".
    std::size_t Offset(std::size_t tag) const { return offsets_[tag]; }
    /// The position just past the tag's first ">", or of the next tag when it has none.
    std::size_t TagEnd(std::size_t tag) const {
        const std::size_t limit = tag + 1 < Count() ? offsets_[tag + 1] : text_.size();
        const std::size_t bracket = std::string_view(text_).substr(0, limit).find('>', offsets_[tag]);
        return bracket == std::string_view::npos ? limit : bracket + 1;
    }
    /// The same, where a ">" in an attribute's value ends nothing: for reading attributes, which is done seldom.
    std::size_t AttributesEnd(std::size_t tag) const;
    /// The last tag that begins at or before the position, or Count() when none does.
    std::size_t TagAt(std::size_t position) const;
    /// The text from the tag's name to the end of the document.
    std::string_view FromName(std::size_t tag) const {
        return std::string_view(text_).substr(offsets_[tag] + (IsClosing(tag) ? 2 : 1));
    }

private:
    std::string text_;
    std::vector<Key> keys_;
    std::vector<std::size_t> offsets_;
    std::vector<std::size_t> partners_;
    bool plain_ = false;
};

constexpr bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace emissor::core
