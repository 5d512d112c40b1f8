#include "mdfe/services/sending.h"

#include "mdfe/component.h"

namespace emissor::mdfe {

TMDFeStatusServico::TMDFeStatusServico(TMDFeComponent& component)
    : StatusService(component, "TMDFeStatusServico", msStatusServico, mkStatusServico) {}

void TMDFeStatusServico::SelectServiceAndAction() {
    UseService("MDFeStatusServico", "mdfeStatusServicoMDF");
}

void TMDFeStatusServico::BuildRequest() {
    TConsStatServ request;
    request.tpAmb = Configuracoes.WebServices.Ambiente();
    request.cUF = Configuracoes.WebServices.UFCodigo();
    request.BuildXml();
    RequestXml = request.Gerador.ArquivoFormatoXML;
}

void TMDFeStatusServico::FindResult() {
    TakeResult({"mdfeStatusServicoMDFResult"});
}

TMDFeRecepcao::TMDFeRecepcao(TMDFeComponent& component)
    : BatchService(component.Manifestos, component, "TMDFeRecepcao", msRecepcao, mkRecepcao) {}

void TMDFeRecepcao::SelectServiceAndAction() {
    UseService("MDFeRecepcao", "mdfeRecepcaoLote");
}

void TMDFeRecepcao::BuildRequest() {
    if (platform::TrimmedView(BatchId).empty())
        BatchId = "0";
    BatchService::BuildRequest();
}

void TMDFeRecepcao::FindResult() {
    TakeResult({"mdfeRecepcaoLoteResult"});
}

TMDFeRecibo::TMDFeRecibo(TMDFeComponent& component, std::string className, TMDFeProcessStatus status)
    : ReceiptQuery(component, std::move(className), status, mkRetRecepcao) {}

void TMDFeRecibo::SelectServiceAndAction() {
    UseService("MDFeRetRecepcao", "mdfeRetRecepcao");
}

void TMDFeRecibo::FindResult() {
    TakeResult({"mdfeRetRecepcaoResult"});
}

TMDFeRetRecepcao::TMDFeRetRecepcao(TMDFeComponent& component)
    : ReceiptPolling(component.Manifestos, component, "TMDFeRetRecepcao", msRetRecepcao) {}

} // namespace emissor::mdfe
