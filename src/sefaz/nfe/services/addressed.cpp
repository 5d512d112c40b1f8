/*
 * Turns the public fields into a request, reads the answer into RetConsNFeDest, and words the log
 * and the error text. BuildLogText reads RetConsNFeDest, so it tells of the answer that
 * ParseResponse read last.
 */
#include "sefaz/nfe/services/addressed.h"

#include "sefaz/nfe/component.h"

namespace emissor::sefaz {

TNFeConsNFeDest::TNFeConsNFeDest(TNFeComponent& component)
    : TWebServicesBase(component, "TNFeConsNFeDest", nsConsNFeDest, core::skConsNFeDest) {
    RequestFileTag = "con-nfe-dest";
    ResponseFileTag = "nfe-dest";
}

void TNFeConsNFeDest::SelectServiceAndAction() {
    UseService("NfeConsultaDest", "nfeConsultaNFDest");
}

void TNFeConsNFeDest::BuildRequest() {
    TConsNFeDest request;
    request.tpAmb = Configuracoes.WebServices.Ambiente();
    request.CNPJ = CNPJ;
    request.indNFe = indNFe;
    request.indEmi = indEmi;
    // Sent as the caller left it. The answer's number goes only into RetConsNFeDest, so the next
    // page needs it copied back to this field first.
    request.ultNSU = ultNSU;
    request.Versao = MessageVersion();
    request.BuildXml();
    RequestXml = request.Gerador.ArquivoFormatoXML;
}

bool TNFeConsNFeDest::ParseResponse() {
    TakeResult({"nfeConsultaNFDestResult"});
    RetConsNFeDest = ReadAnswer<TRetConsNFeDest>(ResultXml);
    ResultMessage = RetConsNFeDest.xMotivo;
    // Either status is a success. With another one the result is false, but RetConsNFeDest and
    // ResultMessage are filled by then and can still be read.
    return RetConsNFeDest.cStat == 137 || RetConsNFeDest.cStat == 138;
}

std::string TNFeConsNFeDest::BuildLogText() {
    const TRetConsNFeDest& answer = RetConsNFeDest;
    return "Versão Layout: " + answer.versao + "\r\n" +
           LogText()
               .Line("Ambiente", core::TipoAmbienteToCode(answer.tpAmb))
               .Line("Versão Aplicativo", answer.verAplic)
               .Verdict(answer.cStat, answer.xMotivo)
               .Line("Recebimento", answer.dhResp)
               .Line("Ind. Continuação", core::IndicadorContinuacaoToCode(answer.indCont))
               .Line("Último NSU", answer.ultNSU)
               .Text();
}

std::string TNFeConsNFeDest::BuildErrorText(const std::exception& failure) {
    return InactiveServiceText("WebService Consulta NF-e Destinadas:", failure);
}

} // namespace emissor::sefaz
