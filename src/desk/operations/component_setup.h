// Sets an NF-e component up for the selected issuing firm, and shows its steps in the progress window.
#pragma once

#include "desk/data/database.h"
#include "desk/rules/rows.h"
#include "sefaz/nfe/component.h"

class QWidget;

namespace emissor::desk {

/// Whether the firm last set up invoices only each item's CAT percentage of its price. One for the whole library.
bool& EmitenteCAT();

/// Reads the firm's row of EMITENTE_NFE as it is now, so that what its settings dialog or another desk saved takes
/// effect at once, and copies it into the component: certificate, state, environment, emission form, folders, proxy
/// and DANFE layout. Hooks the progress window and the message boxes, which belong to `mainWindow`. A firm without a
/// row, or whose state is not a state, stops at "UF inválida" and leaves the rest as it was.
void ConfigureNFeComponent(sefaz::TNFeComponent& component, TQorIBDatabase& database, const std::string& legalName,
                           QWidget* mainWindow);

/// As above, from a row that the caller has just read.
void ConfigureFromRow(sefaz::TNFeComponent& component, const Row& emitter, QWidget* mainWindow);

/// The handler of the component's status changes: puts the step into the progress window, or hides it when the
/// component is idle, and lets the screen paint while the call blocks.
void ShowServiceStatus(const sefaz::TNFeComponent& sender, QWidget* mainWindow);

} // namespace emissor::desk
