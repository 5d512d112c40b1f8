/*
 * Asks for one batch of documents from the public fields and keeps the whole answer in
 * RetDistDFeInt, from which the log text is made. It writes its own envelope in place of the base
 * class's, and leaves the documents received to the caller.
 */
#include "sefaz/nfe/services/distribution.h"

#include "sefaz/nfe/component.h"

#include <fmt/format.h>

namespace emissor::sefaz {

TDistribuicaoDFe::TDistribuicaoDFe(TNFeComponent& component)
    : TWebServicesBase(component, "TDistribuicaoDFe", nsDistribuicaoDFe, core::skDistribuicaoDFe) {
    RequestFileTag = "con-dist-dfe";
    ResponseFileTag = "dist-dfe";
}

void TDistribuicaoDFe::SelectServiceAndAction() {
    UseService("NFeDistribuicaoDFe", "nfeDistDFeInteresse");
}

void TDistribuicaoDFe::BuildRequest() {
    TDistDFeInt request;
    request.tpAmb = Configuracoes.WebServices.Ambiente();
    request.cUFAutor = cUFAutor;
    request.CNPJCPF = CNPJCPF;
    // Both numbers go to the message as they stand; no choice between them is made here. The
    // answer does not change them, so a caller that goes on must set ultNSU itself.
    request.ultNSU = ultNSU;
    request.NSU = NSU;
    request.Versao = MessageVersion();
    request.BuildXml();
    RequestXml = request.Gerador.ArquivoFormatoXML;
}

void TDistribuicaoDFe::BuildEnvelope() {
    // Servico becomes the namespace, and RequestXml is put in as it is, unescaped. The envelope is
    // well formed only if that text is, and carries no XML declaration of its own.
    SoapEnvelope = fmt::format(
        R"(<?xml version="1.0" encoding="utf-8"?><soap12:Envelope xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" )"
        R"(xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:soap12="http://www.w3.org/2003/05/soap-envelope">)"
        R"(<soap12:Body><nfeDistDFeInteresse xmlns="{}"><nfeDadosMsg>{}</nfeDadosMsg></nfeDistDFeInteresse>)"
        R"(</soap12:Body></soap12:Envelope>)",
        Servico, RequestXml);
}

bool TDistribuicaoDFe::ParseResponse() {
    TakeResult({"nfeDistDFeInteresseResult"});
    RetDistDFeInt = ReadAnswer<TRetDistDFeInt>(ResultXml);
    ResultMessage = RetDistDFeInt.xMotivo;
    // Any other status gives false, with the answer and its reason already kept.
    return RetDistDFeInt.cStat == 137 || RetDistDFeInt.cStat == 138;
}

std::string TDistribuicaoDFe::BuildLogText() {
    const TRetDistDFeInt& answer = RetDistDFeInt;
    return LogText()
        .Versions(answer)
        .Verdict(answer.cStat, answer.xMotivo)
        .Line("Resposta", answer.dhResp)
        .Line("Último NSU", answer.ultNSU)
        .Line("Máximo NSU", answer.maxNSU)
        .Text();
}

std::string TDistribuicaoDFe::BuildErrorText(const std::exception& failure) {
    return InactiveServiceText("WebService Distribuição de DFe:", failure);
}

} // namespace emissor::sefaz
