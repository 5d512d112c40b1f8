// An XML text, parsed for signing or validation.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

namespace emissor::platform {

struct EXmlError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Where an element stands in the text that was parsed: from its "<" to just past the ">" of its end tag.
struct ElementPlace {
    std::size_t begin = 0;
    std::size_t end = 0;
};

class XmlDocument {
public:
    /// The text is UTF-8, whatever it declares, and its white space is kept. Raises EXmlError when it is not well
    /// formed or has a DOCTYPE, so no entity is ever expanded and nothing outside the text is read.
    explicit XmlDocument(std::string_view text);
    /// The same for a tree that is only read, never changed: it keeps where each element of the first levels stands in
    /// the text (the root's level is 1).
    XmlDocument(std::string_view text, int placedLevels);

    /// Takes CR and LF out of all character data and comments.
    void RemoveLineBreaks();
    /// In UTF-8 and without an XML declaration.
    std::string Text() const;

    _xmlDoc* Native() const { return document_.get(); }
    /// Nothing for an element below the levels that were placed.
    std::optional<ElementPlace> PlaceOf(const _xmlNode* element) const;
    int PlacedLevels() const { return placedLevels_; }
    /// The size of the text that was parsed.
    std::size_t TextSize() const { return textSize_; }
    /// The placed elements in document order, the order in which a walk of the tree meets them.
    const std::vector<std::pair<const _xmlNode*, ElementPlace>>& Places() const { return places_; }

private:
    std::unique_ptr<_xmlDoc, void (*)(_xmlDoc*)> document_;
    std::vector<std::pair<const _xmlNode*, ElementPlace>> places_;
    int placedLevels_ = 0;
    std::size_t textSize_ = 0;
};

} // namespace emissor::platform
