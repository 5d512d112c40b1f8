// "Carta de Correção": a correction letter for an authorised note of the list. Nothing is written to the database.
#pragma once

#include "desk/operations/nfe_desk.h"

namespace emissor::desk {

/// The correction letters that the authority's last situation answer registers for the note.
int RegisteredCorrections(const sefaz::TNFeConsulta& answer);

/// Checks that the note may still be corrected, proposes the next sequence number, and sends what the user writes.
/// An answer other than a registration is told with its code and reason, as every failure to send is, and the dialog
/// comes back with what was typed. When the answer was lost, the authority is asked first whether it holds the letter.
void SendCorrectionLetter(const NFeDesk& desk, const DataSet& notes);

} // namespace emissor::desk
