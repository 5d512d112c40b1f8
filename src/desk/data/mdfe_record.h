// The row that an issued manifest leaves in the host's table MDFE.
#pragma once

#include "desk/data/database.h"
#include "mdfe/mdfe.h"

namespace emissor::desk {

/// Writes the manifest's row, with the status that the authority's reason gives and that protocol number, on a
/// short-lived second connection. With `deleteFirst` the row of the same key is replaced: the delete and the insert
/// commit together.
void RecordMDFeRow(const TQorIBDatabase& database, const mdfe::TMDFe& manifest, const std::string& reason,
                   const std::string& protocol, bool deleteFirst);

} // namespace emissor::desk
