// Validation against XML schemas, each compiled once.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace emissor::platform {

/// For one thread. A schema is compiled again when its file, or any file that it includes, has changed.
class SchemaCache {
public:
    /// The reason of the first error, or nothing for a valid text. A text that does not parse is invalid; a schema
    /// that does not compile raises EXmlError.
    std::optional<std::string> FirstError(std::string_view xml, const std::string& schemaFile);

private:
    struct Schema;
    std::map<std::string, std::shared_ptr<Schema>> schemas_;
};

} // namespace emissor::platform
