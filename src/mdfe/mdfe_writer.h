// Writes a manifest as XML of the MDF-e layout 1.00, inside an mdfeProc when it has a protocol.
#pragma once

#include "core/nfe/nfe_writer.h"
#include "mdfe/mdfe.h"

namespace emissor::mdfe {

/// The manifest has no TXT form and no IPI, so those two switches do nothing here.
using TGeradorOpcoes = core::TNFeWOpcoes;

class TMDFeW {
public:
    core::TGerador Gerador;
    TMDFe& MDFe;
    TGeradorOpcoes Opcoes;
    /// Chooses the versaoModal.
    TMDFeVersao VersaoDF = ve100;

    explicit TMDFeW(TMDFe& document);

    /// Writes the whole manifest into Gerador. Bad data never stops it: each problem becomes an alert, and the result
    /// says whether there is none. What the writing settles stays in the document: infMDFe.Id (when it was blank),
    /// Ide.cDV and Ide.cMDF. A model that is no number raises core::EConvertError before anything is written.
    bool BuildXml();
};

} // namespace emissor::mdfe
