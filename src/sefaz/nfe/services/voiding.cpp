#include "sefaz/nfe/services/voiding.h"

#include "platform/text.h"
#include "sefaz/nfe/component.h"
#include "sefaz/xml_cut.h"

#include "sefaz/storage/stored_document.h"

#include <fmt/format.h>

namespace emissor::sefaz {

TNFeInutilizacao::TNFeInutilizacao(TNFeComponent& component)
    : TWebServicesBase(component, "TNFeInutilizacao", nsInutilizacao, core::skInutilizacao) {
    RequestFileTag = "ped-inu";
    ResponseFileTag = "inu";
}

void TNFeInutilizacao::SetxJust(std::string_view text) {
    constexpr std::size_t kShortest = 15;
    if (platform::TrimmedView(text).empty())
        RaiseError("Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica");
    std::string normal = NormalisedJustification(text);
    if (platform::CharCount(normal) < kShortest)
        RaiseError("A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no minimo 15 "
                   "caracteres");
    xJust = std::move(normal);
}

std::string TNFeInutilizacao::VoidPath() const {
    return Configuracoes.Arquivos.InuFolder();
}

void TNFeInutilizacao::SelectURL() {
    // The range's model chooses the authoriser as well as the message's version, and stays configured.
    Configuracoes.Geral.SetModeloDF(modelo == 65 ? core::moNFCe : core::moNFe);
    TWebServicesBase::SelectURL();
}

void TNFeInutilizacao::SelectServiceAndAction() {
    constexpr int kBahia = 29;
    if (Configuracoes.Geral.VersaoDF() == core::ve310 && Configuracoes.WebServices.UFCodigo() == kBahia)
        UseService("NfeInutilizacao", "NfeInutilizacao");
    else
        UseService("NfeInutilizacao2");
}

void TNFeInutilizacao::BuildRequest() {
    TinutNFe request;
    request.tpAmb = Configuracoes.WebServices.Ambiente();
    request.cUF = Configuracoes.WebServices.UFCodigo();
    request.ano = ano;
    request.CNPJ = CNPJ;
    request.modelo = modelo;
    request.serie = serie;
    request.nNFIni = nNFIni;
    request.nNFFin = nNFFin;
    request.xJust = xJust;
    request.Versao = MessageVersion();
    request.BuildXml();
    SignRequest(request.Gerador.ArquivoFormatoXML);
    ID = request.ID();
}

bool TNFeInutilizacao::ParseResponse() {
    TakeResult({"nfeInutilizacaoNF2Result", "nfeInutilizacaoNFResult"});
    const TRetInutNFe answer = ReadAnswer<TRetInutNFe>(ResultXml);
    versao = answer.versao;
    tpAmb = answer.tpAmb;
    verAplic = answer.verAplic;
    cStat = answer.cStat;
    xMotivo = answer.xMotivo;
    cUF = answer.cUF;
    dhRecbto = answer.dhRecbto;
    nProt = answer.nProt;
    ResultMessage = xMotivo;

    ProcInutNFeXml.clear();
    // A registration without the authority's protocol of this environment would be stored as the range's proof. The
    // authority may have voided the range all the same: only its word tells.
    if (cStat == 102) {
        std::string flaw;
        if (!IsProtocolNumber(nProt))
            flaw = fmt::format("A SEFAZ respondeu 102 \"{}\", mas o número de protocolo \"{}\" não é um protocolo (15 "
                               "algarismos).",
                               xMotivo, nProt);
        else if (tpAmb != Configuracoes.WebServices.Ambiente())
            flaw = fmt::format("A SEFAZ respondeu 102 \"{}\" no ambiente {}, e o pedido foi enviado ao ambiente {}.",
                               xMotivo, core::TipoAmbienteToCode(tpAmb),
                               core::TipoAmbienteToCode(Configuracoes.WebServices.Ambiente()));
        if (!flaw.empty()) {
            AnswerLost = true;
            ResultMessage = fmt::format("{}\r\n{}", flaw, Settings().family.lostAnswerAdvice);
            return false;
        }
    }
    if (cStat == 102 || cStat == 563) {
        ProcInutNFeXml = fmt::format(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ProcInutNFe versao=\"{}\" xmlns=\"{}\">\r\n{}\r\n{}\r\n"
            "</ProcInutNFe>\r\n",
            Configuracoes.Geral.MessageVersion(core::skInutilizacao), core::kNFeNamespace,
            WithoutDeclaration(RequestXml), ResultXml);
        // A repeat (563) carries no protocol: the store keeps the registration that it may find.
        if (Configuracoes.Geral.Salvar)
            StoreVoiding(Configuracoes.Geral.GetPathSalvar());
        if (Configuracoes.Arquivos.Salvar)
            StoreVoiding(VoidPath());
    }
    return cStat == 102;
}

void TNFeInutilizacao::StoreVoiding(const std::string& folder) const {
    const DocumentStore store(kStoredVoiding, Settings().family.raise);
    store.Save(store.PathOf(folder, core::DFeUtil::DigitsOnly(ID), "-procInutNFe.xml"), ProcInutNFeXml);
}

void TNFeInutilizacao::SaveRequest() {
    TWebServicesBase::SaveRequest();
    if (Configuracoes.Arquivos.Salvar)
        SaveCopyIn(VoidPath(), "ped-inu", RequestXml);
}

void TNFeInutilizacao::SaveResponse() {
    TWebServicesBase::SaveResponse();
    if (Configuracoes.Arquivos.Salvar)
        SaveCopyIn(VoidPath(), "inu", ResultXml);
}

std::string TNFeInutilizacao::BuildLogText() {
    return LogText()
               .Line("Versão Layout", versao)
               .Line("Ambiente", core::TipoAmbienteToCode(tpAmb))
               .Line("Versão Aplicativo", verAplic)
               .Verdict(cStat, xMotivo)
               .State(cUF)
               .Text() +
           "Recebimento : " + (dhRecbto.IsZero() ? std::string() : dhRecbto.Format("dd/mm/yyyy hh:nn:ss"));
}

} // namespace emissor::sefaz
