// "Importar" of the manifests' menu: the row of a manifest rebuilt from its XML file.
#pragma once

#include "desk/operations/mdfe_operations.h"

namespace emissor::desk {

/// Asks the authority for the manifest's present word and replaces its row. A failure is told with the file's name.
void ImportMDFeFromXml(const MDFeDesk& desk, const std::string& file);

} // namespace emissor::desk
