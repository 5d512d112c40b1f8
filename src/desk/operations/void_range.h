// "Inutilizar Faixa": voids a range of note numbers that were never used. The authority keeps the record; the host's
// database keeps none.
#pragma once

#include "desk/operations/nfe_desk.h"

namespace emissor::desk {

/// Asks year, model, series, first and last number and the justification, and voids the range for the selected
/// emitter, whose row is given.
void VoidNFeRange(const NFeDesk& desk, const Row& emitter);

} // namespace emissor::desk
