/*
 * Finds the schema file for a document and reports the first error found against it.
 * NotaUtil::ValidateXml derives the file name from the text's own kind, and ValidateAgainstSchema
 * settles the folder, checks that both exist and asks the cache. An invalid text gives false and a
 * message, while a missing folder or file goes to raise, which must not return.
 */
#include "sefaz/validation.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/security/schema_cache.h"
#include "platform/text.h"
#include "sefaz/document_kind.h"

#include <fmt/core.h>

namespace emissor::sefaz {

bool ValidateAgainstSchema(std::string_view xml, std::string& message, std::string_view schemaFolder,
                           std::string_view schemaFile, Raiser raise) {
    message.clear();
    const auto given = platform::TrimmedView(schemaFolder);
    const std::string folder =
        given.empty() ? platform::ExecutableFolder() + "Schemas" : platform::WithTrailingSeparator(given);
    if (!platform::FolderExists(folder))
        raise("Diretório de Schemas não encontrado\r\n" + folder);
    // An empty name stays empty instead of turning into the folder's own path, so the test below
    // refuses it.
    const std::string file = schemaFile.empty() ? "" : platform::JoinPath(folder, schemaFile);
    if (file.empty() || !platform::FileExists(file))
        raise(fmt::format("Arquivo {} não encontrado", file));

    // Shared by all components: each dialog makes its own, and compiling a schema costs more than a whole batch.
    static platform::SchemaCache schemas;
    const auto error = schemas.FirstError(xml, file);
    message = error.value_or("");
    return !error;
}

bool NotaUtil::ValidateXml(std::string_view xml, std::string& message, std::string_view schemaFolder,
                           core::TModeloDF model, core::TVersaoDF version) {
    // A schemaName of "abc_v" with a version of "4.00" would give "abc_v4.00.xsd".
    const auto& kind = FactsOfKind(DocumentKind(xml));
    const auto file =
        fmt::format("{}{}.xsd", kind.schemaName, core::ServiceMessageVersion(model, version, kind.service));
    return ValidateAgainstSchema(xml, message, schemaFolder, file, Raise<ENFeException>);
}

} // namespace emissor::sefaz
