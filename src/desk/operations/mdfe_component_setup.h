// Sets an MDF-e component up for the selected issuing firm, and shows its steps in the progress window.
#pragma once

#include "desk/data/database.h"
#include "desk/rules/rows.h"
#include "mdfe/component.h"

class QWidget;

namespace emissor::desk {

/// Reads the firm's row of EMITENTE_NFE as it is now and copies its certificate, state, environment, emission form,
/// folders, proxy and DAMDFE layout into the component, and hooks the progress window, which belongs to `mainWindow`.
/// A firm without a row, or whose state is not a state, stops at "UF inválida" and leaves the rest as it was.
void ConfigureMDFeComponent(mdfe::TMDFeComponent& component, TQorIBDatabase& database, const std::string& legalName,
                            QWidget* mainWindow);

/// As above, from a row that the caller has just read.
void ConfigureFromRow(mdfe::TMDFeComponent& component, const Row& emitter, QWidget* mainWindow);

/// The handler of the component's status changes.
void ShowServiceStatus(const mdfe::TMDFeComponent& sender, QWidget* mainWindow);

} // namespace emissor::desk
