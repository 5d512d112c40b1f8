// "Cancelar": the cancellation event of an authorised note, and its record in the host's database.
#pragma once

#include "desk/operations/nfe_desk.h"

namespace emissor::desk {

/// A note chosen as a file.
void CancelNFeFromFile(const NFeDesk& desk);
/// The current row of the list of issued notes, once the user confirms.
void CancelSelectedNFe(const NFeDesk& desk, const DataSet& notes);

} // namespace emissor::desk
