/*
 * Builds a register query from the caller's UF, IE, CNPJ and CPF, and copies the answer into the
 * public fields. UF steers the call: the address, the header's cUF and the message all take it in
 * place of the issuer's configured state, so it has to be set before the call.
 */
#include "sefaz/nfe/services/register.h"

#include "core/states.h"
#include "sefaz/nfe/component.h"

#include <fmt/format.h>

namespace emissor::sefaz {

TNFeConsultaCadastro::TNFeConsultaCadastro(TNFeComponent& component)
    : TWebServicesBase(component, "TNFeConsultaCadastro", nsCadastro, core::skConsultaCadastro) {
    RequestFileTag = "ped-cad";
    ResponseFileTag = "cad";
}

void TNFeConsultaCadastro::SelectURL() {
    // The query goes out only where the issuer's own authoriser offers it, and then to the taxpayer's state.
    TWebServicesBase::SelectURL();
    // Replaces the address found above. That first lookup still counts, because it raises when the
    // issuer's state has no such service.
    URL = URLForState(core::UFSiglaToCode(UF));
}

void TNFeConsultaCadastro::SelectServiceAndAction() {
    UseService("CadConsultaCadastro2");
}

std::string TNFeConsultaCadastro::StateCodeText() {
    return fmt::format("<cUF>{}</cUF>", core::UFSiglaToCode(UF));
}

void TNFeConsultaCadastro::BuildRequest() {
    TConsCad request;
    request.UF = UF;
    request.IE = IE;
    request.CNPJ = CNPJ;
    request.CPF = CPF;
    request.Versao = MessageVersion();
    request.BuildXml();
    RequestXml = request.Gerador.ArquivoFormatoXML;
}

bool TNFeConsultaCadastro::ParseResponse() {
    TakeResult({"consultaCadastro2Result"});
    RetConsCad = ReadAnswer<TRetConsCad>(ResultXml);
    versao = RetConsCad.versao;
    verAplic = RetConsCad.verAplic;
    cStat = RetConsCad.cStat;
    xMotivo = RetConsCad.xMotivo;
    dhCons = RetConsCad.dhCons;
    cUF = RetConsCad.cUF;
    ResultMessage = xMotivo;
    // With any other status the call returns false, but the fields above are already filled, so
    // the caller can still read cStat and xMotivo.
    return cStat == 111 || cStat == 112;
}

std::string TNFeConsultaCadastro::BuildLogText() {
    std::string text = LogText()
                           .Line("Versão Layout", RetConsCad.versao)
                           .Line("Versão Aplicativo", RetConsCad.verAplic)
                           .Verdict(RetConsCad.cStat, RetConsCad.xMotivo)
                           .State(RetConsCad.cUF)
                           .Line("Consulta", RetConsCad.dhCons)
                           .Text();
    // Takes off the two characters of the line break that ends the last entry.
    text.resize(text.size() - 2);
    return text;
}

} // namespace emissor::sefaz
