// One object of every NF-e service, for the life of the component.
#pragma once

#include "sefaz/nfe/services/batch.h"
#include "sefaz/nfe/services/events.h"
#include "sefaz/nfe/services/receipt.h"
#include "sefaz/nfe/services/situation.h"
#include "sefaz/nfe/services/status.h"

namespace emissor::sefaz {

class TWebServices {
public:
    TNFeStatusServico StatusServico;
    TNFeRecepcao Recepcao;
    TNFeRetRecepcao RetRecepcao;
    TNFeRecibo Recibo;
    TNFeConsulta Consulta;
    TNFeEnvEvento EnvEvento;

    explicit TWebServices(TNFeComponent& component);

    /// Sends the notes as they are signed, and polls the receipt when the authority answers with one. Every failure
    /// raises.
    bool SendBatch(const std::string& batchId, bool synchronous = false);
};

} // namespace emissor::sefaz
