#include "sefaz/nfe/web_services.h"

namespace emissor::sefaz {

TWebServices::TWebServices(TNFeComponent& component)
    : StatusServico(component), Recepcao(component), RetRecepcao(component), Recibo(component), Consulta(component) {}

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
