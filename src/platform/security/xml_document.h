// An XML text, parsed for signing or validation.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

struct _xmlDoc;

namespace emissor::platform {

struct EXmlError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class XmlDocument {
public:
    /// The text is UTF-8, whatever it declares, and its white space is kept. Raises EXmlError when it is not well
    /// formed or has a DOCTYPE, so no entity is ever expanded and nothing outside the text is read.
    explicit XmlDocument(std::string_view text);

    /// Takes CR and LF out of all character data and comments.
    void RemoveLineBreaks();
    /// In UTF-8 and without an XML declaration.
    std::string Text() const;

    _xmlDoc* Native() const { return document_.get(); }

private:
    std::unique_ptr<_xmlDoc, void (*)(_xmlDoc*)> document_;
};

} // namespace emissor::platform
