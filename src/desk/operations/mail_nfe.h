// "Enviar por E-mail" of the notes and of the events menus: a note's XML and DANFE, or one of its events with its PDF,
// to the recipient's address, through the document mail account, sent in the background.
#pragma once

#include "desk/operations/nfe_desk.h"

namespace emissor::desk {

/// The address of the recipient of the selected row's note: the customer of the CNPJ that the firm's row of that
/// number names. Empty when there is none.
std::string RecipientAddress(TQorIBDatabase& database, const Row& note, const std::string& legalName);

void MailSelectedNFe(const NFeDesk& desk, const DataSet& notes, const std::string& legalName);
void MailNoteEvent(const NFeDesk& desk, const DataSet& notes, const std::string& legalName);

} // namespace emissor::desk
