/*
 * Builds the status query from the configured state and environment, and names the service and the
 * result element for the shared status service, which handles the answer.
 */
#include "sefaz/nfe/services/status.h"

namespace emissor::sefaz {

TNFeStatusServico::TNFeStatusServico(TNFeComponent& component)
    : StatusService(component, "TNFeStatusServico", nsStatusServico, core::skStatusServico) {}

void TNFeStatusServico::SelectServiceAndAction() {
    constexpr int kBahia = 29;
    const TGeralConf& general = Configuracoes.Geral;
    // Bahia has names of its own only for moNFe in layout 3.10. With moNFCe, or with another
    // version, it uses NfeStatusServico2 like the other states.
    if (general.ModeloDF() == core::moNFe && general.VersaoDF() == core::ve310 &&
        Configuracoes.WebServices.UFCodigo() == kBahia)
        UseService("NfeStatusServico", "NfeStatusServicoNF");
    else
        UseService("NfeStatusServico2");
}

void TNFeStatusServico::BuildRequest() {
    TConsStatServ request;
    request.tpAmb = Configuracoes.WebServices.Ambiente();
    request.cUF = Configuracoes.WebServices.UFCodigo();
    request.Versao = MessageVersion();
    request.BuildXml();
    RequestXml = request.Gerador.ArquivoFormatoXML;
}

void TNFeStatusServico::FindResult() {
    TakeResult({"nfeStatusServicoNF2Result", "NfeStatusServicoNFResult"});
}

} // namespace emissor::sefaz
