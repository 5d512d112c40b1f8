// The row that a manifest leaves in the host's table MDFE.
#pragma once

#include "desk/data/database.h"
#include "mdfe/component.h"

namespace emissor::desk {

/// Writes the row of the component's first manifest, tagged with the emitter's legal name, on a short-lived second
/// connection. With `queryFirst` the authority's present word on the manifest comes first, and its reason gives the
/// status; a query that fails raises before anything changes. With `deleteFirst` the row of the same key is replaced:
/// the delete and the insert commit together.
void RecordIssuedMDFe(const TQorIBDatabase& database, mdfe::TMDFeComponent& component, bool queryFirst,
                      bool deleteFirst);

/// The row of a manifest from a file, in place of the row of its key, once the authority confirmed it: its reason
/// gives the status and its protocol the number, never the file's. Raises, naming the manifest and the authority's code
/// and reason, and changes nothing, unless the answer carries the protocol of that manifest's signing and tells it
/// authorised, cancelled or closed.
void RecordConfirmedMDFe(const TQorIBDatabase& database, mdfe::TMDFeComponent& component);

} // namespace emissor::desk
