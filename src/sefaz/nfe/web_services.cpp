#include "sefaz/nfe/web_services.h"

#include "sefaz/nfe/component.h"

namespace emissor::sefaz {

TWebServices::TWebServices(TNFeComponent& component)
    : StatusServico(component), Recepcao(component), RetRecepcao(component), Recibo(component), Consulta(component),
      EnvEvento(component, component.EventoNFe) {}

bool TWebServices::SendBatch(const std::string& batchId, bool synchronous) {
    Recepcao.BatchId = batchId;
    Recepcao.Synchronous = synchronous;
    Recepcao.RunOrRaise();

    // An authority may answer with a receipt although it was asked to decide at once.
    if (Recepcao.cStat == kBatchReceived) {
        RetRecepcao.ReceiptNumber = platform::Trim(Recepcao.ReceiptNumber);
        RetRecepcao.RunOrRaise();
    }
    return true;
}

} // namespace emissor::sefaz
