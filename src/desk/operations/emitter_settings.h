// "Configurações": the issuing firm's NF-e settings in its row of EMITENTE_NFE, after the choice of its certificate.
#pragma once

#include "desk/data/database.h"
#include "printing/danfe/danfe_report_printer.h"
#include "sefaz/nfe/component.h"

class QWidget;

namespace emissor::desk {

struct EmitterSettingsParameters {
    TQorIBDatabase& database;
    sefaz::TNFeComponent& component;
    printing::TDANFEReportPrinter& printer;
    /// Of the firm selected in the emitter combo; read again before saving.
    std::function<std::string()> legalName;
    QWidget* parent;
};

/// Shows the certificate's serial number, then the dialog filled from the row; "Salvar" writes the dialog's values
/// back. The firm's proxy and its last note number are never written here: the first is not edited in the dialog, and
/// another desk may have raised the second meanwhile. The component is not configured anew.
void EditEmitterNFeSettings(const EmitterSettingsParameters& parameters);

} // namespace emissor::desk
