// Checks a document against the schema that the national standard publishes for it.
#pragma once

#include "core/codes/service_codes.h"
#include "sefaz/exceptions.h"

#include <string>
#include <string_view>

namespace emissor::sefaz {

/// True when the text is valid; otherwise the message is the reason of its first error. A blank folder stands for
/// "Schemas" beside the host. A missing folder or file raises, and so does an empty file name, which stands for a kind
/// of document that has no schema.
bool ValidateAgainstSchema(std::string_view xml, std::string& message, std::string_view schemaFolder,
                           std::string_view schemaFile, Raiser raise);

namespace NotaUtil {

/// Against the schema of the text's own kind, in the version that the model and the layout give it.
bool ValidateXml(std::string_view xml, std::string& message, std::string_view schemaFolder, core::TModeloDF model,
                 core::TVersaoDF version);

} // namespace NotaUtil
} // namespace emissor::sefaz
