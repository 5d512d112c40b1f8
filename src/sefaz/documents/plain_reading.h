// One reading of a document's text: the parser's, which also verifies its signature, written out plainly so that the
// readers of the model, the import's judge and the printer read what the parser read.
#pragma once

#include "sefaz/family.h"
#include "sefaz/storage/stored_document.h"

#include <string>
#include <string_view>
#include <vector>

namespace emissor::sefaz {

/// The text as the parser reads it (platform::PlainText), with the elements of the family's namespace and of the
/// signature's only. Raises the family's error with the reason when it is not well formed or holds another element.
std::string PlainDocumentText(std::string_view xml, const DocumentFamily& family);

/// One document of a file: its bytes, which are signed, stored and sent, and its plain text, which is read.
struct LoadedDocument {
    StoredDocument written;
    std::string plain;
};

/// The documents of a file, each with its own protocol when it has one, where the layout puts them: a document alone
/// at the root, or in its wrapper with at most one protocol after it, or either of these directly inside another root,
/// such as a batch. A document holds its signed element and its signature only, a protocol one infProt of single
/// fields and perhaps the authority's signature. Anything else, and above all a second protocol, a protocol or a
/// document elsewhere, or a field given twice, is refused with the family's error: each of them would be read in one
/// place and judged or recorded in another.
std::vector<LoadedDocument> ReadDocumentFile(std::string_view file, const DocumentFamily& family);

} // namespace emissor::sefaz
