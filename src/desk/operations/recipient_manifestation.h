// "Manifestação do Destinatário": the firm confirms, acknowledges, disowns or denies a note issued to it. Nothing is
// written to the database.
#pragma once

#include "desk/operations/nfe_desk.h"

namespace emissor::desk {

/// Shows the dialog with the key proposed, which may be empty, and sends the event that the user chose as the firm of
/// that CNPJ.
void SendRecipientManifestation(const std::string& cnpj, const std::string& key, sefaz::TNFeComponent& component,
                                QWidget* parent);

/// From the events menu: for the selected emitter, whose row is given, on a key that the user types.
void ManifestAsRecipient(const NFeDesk& desk, const Row& emitter);

} // namespace emissor::desk
