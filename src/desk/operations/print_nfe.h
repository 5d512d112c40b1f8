// "Imprimir": the DANFE of a note, from a file or from the list, with the registration of a note issued in DPEC
// contingency in place of its protocol.
#pragma once

#include "desk/operations/nfe_desk.h"

namespace emissor::desk {

void PrintNFeFromFile(const NFeDesk& desk);
void PrintSelectedNFe(const NFeDesk& desk, const DataSet& notes);

/// Prints every loaded note as the printer is set up, then empties the notes.
void PrintLoadedNotes(const NFeDesk& desk);

} // namespace emissor::desk
