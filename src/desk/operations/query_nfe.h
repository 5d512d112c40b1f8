// "Consultar": what the authority holds of a note, from a file, a typed key or the list. Nothing is recorded.
#pragma once

#include "desk/operations/nfe_desk.h"

namespace emissor::desk {

void QueryNFeFromFile(const NFeDesk& desk);
void QueryNFeByKey(const NFeDesk& desk);
/// The current row of the list of issued notes.
void QuerySelectedNFe(const NFeDesk& desk, const DataSet& notes);

} // namespace emissor::desk
