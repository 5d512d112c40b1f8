// One object of every NF-e service, for the life of the component.
#pragma once

#include "sefaz/nfe/services/addressed.h"
#include "sefaz/nfe/services/batch.h"
#include "sefaz/nfe/services/csc.h"
#include "sefaz/nfe/services/distribution.h"
#include "sefaz/nfe/services/download.h"
#include "sefaz/nfe/services/dpec.h"
#include "sefaz/nfe/services/events.h"
#include "sefaz/nfe/services/generic_call.h"
#include "sefaz/nfe/services/receipt.h"
#include "sefaz/nfe/services/register.h"
#include "sefaz/nfe/services/situation.h"
#include "sefaz/nfe/services/status.h"
#include "sefaz/nfe/services/voiding.h"

namespace emissor::sefaz {

class TWebServices {
public:
    TNFeStatusServico StatusServico;
    TNFeRecepcao Recepcao;
    TNFeRetRecepcao RetRecepcao;
    TNFeRecibo Recibo;
    TNFeConsulta Consulta;
    TNFeEnvEvento EnvEvento;
    TNFeInutilizacao Inutilizacao;
    TNFeConsNFeDest ConsNFeDest;
    TNFeDownloadNFe DownloadNFe;
    TDistribuicaoDFe DistribuicaoDFe;
    TNFeConsultaCadastro ConsultaCadastro;
    TNFeEnvDPEC EnvDPEC;
    TNFeConsultaDPEC ConsultaDPEC;
    TAdministrarCSCNFCe AdministrarCSCNFCe;
    TNFeEnvioWebService EnvioWebService;

    explicit TWebServices(TNFeComponent& component);

    /// Sends the notes as they are signed, and polls the receipt when the authority answers with one. Every failure
    /// raises.
    bool SendBatch(const std::string& batchId, bool synchronous = false);

    /// Voids the numbers from first to last of a model and series. Every failure raises; the reason of an answer that
    /// is no success is then Inutilizacao.ResultMessage.
    void VoidNumberRange(const std::string& cnpj, std::string_view justification, int year, int model, int series,
                         int first, int last);
};

} // namespace emissor::sefaz
