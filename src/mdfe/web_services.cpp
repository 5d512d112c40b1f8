#include "mdfe/web_services.h"

namespace emissor::mdfe {

TWebServices::TWebServices(TMDFeComponent& component, TEventoMDFe& events)
    : StatusServico(component), Recepcao(component), RetRecepcao(component), Recibo(component), Consulta(component),
      ConsultaMDFeNaoEnc(component), EnvEvento(component, events), EnvioWebService(component) {}

bool TWebServices::SendBatch(const std::string& batchId) {
    Recepcao.BatchId = batchId;
    Recepcao.RunOrRaise();
    RetRecepcao.ReceiptNumber = platform::Trim(Recepcao.ReceiptNumber);
    RetRecepcao.RunOrRaise();
    return true;
}

} // namespace emissor::mdfe
