/*
 * Asks for a batch's result through one of two generations of the service. SelectURL settles
 * ServiceKind, and both the service name and the result element follow from it, so it has to run
 * before those steps.
 */
#include "sefaz/nfe/services/receipt.h"

#include "sefaz/nfe/component.h"

namespace emissor::sefaz {

TNFeRecibo::TNFeRecibo(TNFeComponent& component, std::string className, TNFeProcessStatus status)
    : ReceiptQuery(component, std::move(className), status, core::skRetRecepcao) {}

void TNFeRecibo::SelectURL() {
    // Decided again at each call, because the configured model and version may have changed, and
    // before the base call, because the address depends on it.
    ServiceKind = UsesAuthorizationServices() ? core::skRetAutorizacao : core::skRetRecepcao;
    ReceiptQuery::SelectURL();
}

void TNFeRecibo::SelectServiceAndAction() {
    UseService(ServiceKind == core::skRetAutorizacao ? "NfeRetAutorizacao" : "NfeRetRecepcao2");
}

void TNFeRecibo::FindResult() {
    if (ServiceKind == core::skRetAutorizacao)
        TakeResult({"nfeRetAutorizacaoResult", "nfeRetAutorizacaoLoteResult"});
    else
        TakeResult({"nfeRetRecepcao2Result"});
}

bool TNFeRecibo::ParseResponse() {
    const bool processed = ReceiptQuery::ParseResponse();
    // Copied whether or not the batch was processed.
    cMsg = Answer.cMsg;
    xMsg = Answer.xMsg;
    return processed;
}

TNFeRetRecepcao::TNFeRetRecepcao(TNFeComponent& component)
    : ReceiptPolling(component.NotasFiscais, component, "TNFeRetRecepcao", nsRetRecepcao) {}

std::string TNFeRetRecepcao::BuildLogText() {
    return ReceiptPolling::BuildLogText() + LogText().Line("cMsg", cMsg).Line("xMsg", xMsg).Text();
}

} // namespace emissor::sefaz
