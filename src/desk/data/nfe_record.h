// The row that an issued note leaves in the host's table NFE.
#pragma once

#include "desk/data/database.h"

namespace emissor::core {
struct TNFe;
}

namespace emissor::desk {

struct NFeRecordOptions {
    std::string legalName;
    /// Follows the authority's reason in MENSAGEM, and tells where the row came from.
    std::string messageSuffix = "KVT.Net";
    /// Whether a row with the same key is replaced.
    bool deleteFirst = true;
    /// Told of each item examined, and of 0 at the end.
    std::function<void(int done, int total)> progress;
};

/// Writes the row on a short-lived second connection; the delete and the insert commit together. A caller that wants
/// the authority's present word on the note asks for it first.
void RecordIssuedNFe(const TQorIBDatabase& database, const core::TNFe& nfe, const NFeRecordOptions& options);

} // namespace emissor::desk
