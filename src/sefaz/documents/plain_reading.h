// One reading of a document's text: the parser's, which also verifies its signature, written out plainly so that the
// readers of the model, the import's judge and the printer read what the parser read.
#pragma once

#include "core/xml/xml_group.h"
#include "sefaz/family.h"

#include <string>
#include <string_view>
#include <vector>

namespace emissor::sefaz {

/// The text as the parser reads it (platform::PlainText), with the elements of the family's namespace and of the
/// signature's only, as the group of its root. Raises the family's error with the reason when it is not well formed or
/// holds another element.
core::XmlGroup PlainReading(std::string_view xml, const DocumentFamily& family);
/// The text of that reading.
std::string PlainDocumentText(std::string_view xml, const DocumentFamily& family);

/// One document of a file: its bytes, which are signed, stored and sent, and the parser's reading of them.
struct LoadedDocument {
    /// The file's XML declaration, when nothing else stands before the document.
    std::string declaration;
    /// The wrapper when there is one, else the document, as the file holds it; one of a batch names the namespace
    /// that it had from the batch, so that it reads the same when it stands alone.
    std::string text;
    /// The signed root in it, byte for byte.
    std::string element;
    /// The text's root element in the parser's reading of the whole file.
    core::XmlGroup reading;
};

/// A file's text (platform::DecodeXmlFile: UTF-8, and declared so) is parsed whole: anything that the parser refuses
/// refuses the file. Its root is of the family's namespace, as the parser places it: a document alone, or in its
/// wrapper with at most one protocol after it, or either of these directly inside another root, such as a batch. A
/// document holds its signed element and its signature only, a protocol one infProt of single fields and perhaps the
/// authority's signature. Anything else, and above all a second protocol, a protocol or a document elsewhere, or a
/// field given twice, is refused with the family's error: each of them would be read in one place and judged or
/// recorded in another.
std::vector<LoadedDocument> ReadDocumentFile(std::string_view file, const DocumentFamily& family);

/// A file of documents, read as its declaration says (platform::DecodeXmlFile); the family's error names what is
/// wrong with its encoding.
std::string ReadDocumentText(const std::string& path, const DocumentFamily& family);

} // namespace emissor::sefaz
