/*
 * Sends one operation on the security codes and reads its outcome into RetAdmCSCNFCe. The address
 * and the service name both come from the installation's settings, and the name serves twice: to
 * call the service and to find its result.
 */
#include "sefaz/nfe/services/csc.h"

#include "sefaz/nfe/component.h"

namespace emissor::sefaz {

TAdministrarCSCNFCe::TAdministrarCSCNFCe(TNFeComponent& component)
    : TWebServicesBase(component, "TAdministrarCSCNFCe", nsAdministrarCSC, core::skAdministrarCSC) {}

void TAdministrarCSCNFCe::SelectURL() {
    // The address table knows no authority that offers this service.
    URL = NFeComponent.World().installation.cscAddress;
    // Stops here with a message for the user, before a request is built for no address.
    if (URL.empty())
        Settings().family.raise("URL não disponível para o estado solicitado.");
}

void TAdministrarCSCNFCe::SelectServiceAndAction() {
    UseService(NFeComponent.World().installation.cscServiceName);
}

void TAdministrarCSCNFCe::BuildRequest() {
    TAdmCSCNFCe request;
    request.tpAmb = Configuracoes.WebServices.Ambiente();
    request.indOP = indOP;
    request.raizCNPJ = raizCNPJ;
    request.idCsc = idCsc;
    request.codigoCsc = codigoCsc;
    request.Versao = MessageVersion();
    request.BuildXml();
    RequestXml = request.Gerador.ArquivoFormatoXML;
}

bool TAdministrarCSCNFCe::ParseResponse() {
    // The element looked for is the configured name with Result added, so a wrong name in the
    // settings also leaves the answer unfound.
    TakeResult({NFeComponent.World().installation.cscServiceName + "Result"});
    RetAdmCSCNFCe = ReadAnswer<TRetAdmCSCNFCe>(ResultXml);
    ResultMessage = RetAdmCSCNFCe.xMotivo;
    // Both ends count: 150 and 153 succeed, 149 and 154 do not.
    return RetAdmCSCNFCe.cStat >= 150 && RetAdmCSCNFCe.cStat <= 153;
}

std::string TAdministrarCSCNFCe::BuildLogText() {
    return LogText()
        .Line("Versão Layout", RetAdmCSCNFCe.versao)
        .Line("Ambiente", core::TipoAmbienteToCode(RetAdmCSCNFCe.tpAmb))
        .Verdict(RetAdmCSCNFCe.cStat, RetAdmCSCNFCe.xMotivo)
        .Text();
}

std::string TAdministrarCSCNFCe::BuildErrorText(const std::exception& failure) {
    return InactiveServiceText("WebService Administrar CSC da NFC-e:", failure);
}

} // namespace emissor::sefaz
