// Where the sandbox finds the project's own files and the XML schemas.
#pragma once

#include <string>
#include <string_view>

namespace emissor::sandbox {

/// A path below the root of the source tree, such as "reports/DANFE.fr3".
std::string ProjectFile(std::string_view path);

/// Whether EMISSOR_SCHEMAS names the folder of the official XSDs.
bool HasOfficialSchemas();

/// Makes `folder`, which must not exist yet, the schema folder of an installation: a link to the official XSDs or,
/// without them, our own short ones under the official names. Gives it back with its trailing separator.
std::string InstallSchemas(const std::string& folder);

} // namespace emissor::sandbox
