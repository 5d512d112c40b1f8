// "Destinadas" and "Download": the notes that other firms addressed to the selected one, fetched whole by their key.
#pragma once

#include "desk/operations/nfe_desk.h"

namespace emissor::desk {

/// Fetches the note of that key, and only that one, and tells the authority's answer. Empties the component's notes.
void DownloadNFeByKey(const std::string& cnpj, const std::string& key, sefaz::TNFeComponent& component,
                      QWidget* parent);

/// From the menu: fetches a typed key's note for the selected emitter, whose row is given, and prints it.
void DownloadAndPrintNFe(const NFeDesk& desk, const Row& emitter);

/// The dialog of the notes addressed to the selected emitter. Once it closes, the NSU that was last asked for is kept
/// in the emitter's row for the next time.
void ShowAddressedNFe(const NFeDesk& desk, const std::string& legalName);

} // namespace emissor::desk
