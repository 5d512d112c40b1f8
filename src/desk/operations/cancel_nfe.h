// "Cancelar": the cancellation event of an authorised note, and its record in the host's database.
#pragma once

#include "desk/operations/nfe_desk.h"

namespace emissor::desk {

/// A note chosen as a file.
void CancelNFeFromFile(const NFeDesk& desk);
/// The current row of the list of issued notes, once the user confirms.
void CancelSelectedNFe(const NFeDesk& desk, const DataSet& notes);

struct NFeCancellation {
    std::string reason;
    std::string protocol;
    int number = 0;
    core::TDateTime registered;
    /// The recipient's CNPJ or CPF, as the order holds it.
    std::string recipient;
    std::string key;
};

/// On a short-lived second connection, and all in one transaction: the NFE row becomes "CANCELADA" with the event's
/// protocol and registration, and the open orders of the note's number and recipient are free for a new note.
void RecordNFeCancellation(const TQorIBDatabase& database, const NFeCancellation& cancellation);

} // namespace emissor::desk
