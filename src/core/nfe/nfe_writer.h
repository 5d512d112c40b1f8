// Writes an NF-e document as XML in the national layout of its version, and on request as TXT.
#pragma once

#include "core/nfe/nfe.h"
#include "core/xml/gerador.h"

#include <string>

namespace emissor::core {

struct TNFeWOpcoes {
    /// Fills address numbers of one or two digits to three.
    bool AjustarTagNro = true;
    bool GerarTagIPIparaNaoTributado = true;
    bool GerarTXTSimultaneamente = false;
    /// Takes the names of municipalities from the files MunIBGE-UF<state code>.txt in PathArquivoMunicipios.
    bool NormatizarMunicipios = false;
    TTagAssinatura GerarTagAssinatura = TTagAssinatura::taSomenteSeAssinada;
    std::string PathArquivoMunicipios;
    /// Checks the state and SUFRAMA registrations.
    bool ValidarInscricoes = false;
    bool ValidarListaServicos = false;
};

class TNFeW {
public:
    TGerador Gerador;
    TNFe& NFe;
    TNFeWOpcoes Opcoes;

    /// The clock tells the year against which the numbers of import and export papers are checked.
    explicit TNFeW(TNFe& document, Clock clock = TDateTime::Now);

    /// Writes the whole note into Gerador, inside an nfeProc when it has a protocol. Bad data never stops it: each
    /// problem becomes an alert, and the result says whether there is none.
    ///
    /// What the writing settles stays in the document: infNFe.ID (a valid key there is kept), Ide.cNF, Ide.cDV,
    /// Dest.indIEDest before layout 3.10, and each item's ICMS.CST and IPI.cEnq.
    bool BuildXml();

private:
    Clock clock_;
};

} // namespace emissor::core
