// One object of every MDF-e service, for the life of the component.
#pragma once

#include "mdfe/services/events.h"
#include "mdfe/services/sending.h"
#include "mdfe/services/situation.h"

namespace emissor::mdfe {

class TWebServices {
public:
    TMDFeStatusServico StatusServico;
    TMDFeRecepcao Recepcao;
    TMDFeRetRecepcao RetRecepcao;
    TMDFeRecibo Recibo;
    TMDFeConsulta Consulta;
    TMDFeConsultaMDFeNaoEnc ConsultaMDFeNaoEnc;
    TMDFeEnvEvento EnvEvento;
    TMDFeEnvioWebService EnvioWebService;

    TWebServices(TMDFeComponent& component, TEventoMDFe& events);

    /// Sends the manifests as they are signed, then polls the receipt. Every failure raises.
    bool SendBatch(const std::string& batchId);
};

} // namespace emissor::mdfe
