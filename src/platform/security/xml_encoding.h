// The characters of an XML file, read in the encoding that the file itself declares, as the parser would read them.
#pragma once

#include <string>
#include <string_view>

namespace emissor::platform {

/// The file's text in UTF-8: its bytes read in the encoding that its byte-order mark and its XML declaration name (the
/// parser's default, UTF-8, when neither does), without the mark, and with the declaration then naming UTF-8. Raises
/// EXmlError naming what is wrong: an encoding that the parser does not know, a mark that contradicts the declaration,
/// or bytes that are no characters of the encoding.
std::string DecodeXmlFile(std::string_view bytes);

} // namespace emissor::platform
