#include "mdfe/services/events.h"

#include "core/digits.h"
#include "mdfe/component.h"
#include "mdfe/mdfe_util.h"
#include "sefaz/frame/log_text.h"
#include "sefaz/storage/document_store.h"
#include "sefaz/xml_cut.h"

#include <fmt/format.h>

#include <algorithm>

namespace emissor::mdfe {

namespace {

constexpr int kRegistered[] = {128, 135, 136, 155};
const sefaz::StoredKind kStoredEvent{"eventoMDFe", "procEventoMDFe", "retEventoMDFe"};

bool Answers(const TRetInfEvento& answer, const TInfEvento& event) {
    return sefaz::AnswersEvent(answer, answer.chMDFe, event, event.chMDFe);
}

} // namespace

TMDFeEnvEvento::TMDFeEnvEvento(TMDFeComponent& component, TEventoMDFe& events)
    : TWebServicesBase(component, "TMDFeEnvEvento", msEvento, mkRecepcaoEvento), events_(events) {
    RequestFileTag = "ped-eve";
    ResponseFileTag = "eve";
}

void TMDFeEnvEvento::SelectServiceAndAction() {
    ServiceKind = mkRecepcaoEvento;
    UseService("MDFeRecepcaoEvento", "mdfeRecepcaoEvento");
}

void TMDFeEnvEvento::BuildRequest() {
    // The environment is the component's, whatever the caller gave the event.
    TEventoMDFe batch;
    batch.idLote = idLote;
    for (const TInfEventoCollectionItem& item : events_.Evento) {
        TInfEvento& event = batch.Evento.NewItem().InfEvento;
        event = item.InfEvento;
        event.tpAmb = Configuracoes.WebServices.Ambiente();
    }
    batch.BuildXml();
    SignRequest(batch.Gerador.ArquivoFormatoXML);

    std::string message;
    if (!MDFeUtil::ValidateXml(RequestXml, message, Configuracoes.Geral.PathSchemas))
        RaiseError("Falha na validação dos dados do Envio de Evento \r\n" + message);
    for (std::size_t i = 0; i < events_.Evento.size() && i < batch.Evento.size(); ++i)
        events_.Evento[i].InfEvento.Id = batch.Evento[i].InfEvento.Id;
}

std::string TMDFeEnvEvento::EventFolder() const {
    const core::TTpEvento type = events_.Evento.empty() ? core::teCancelamento : events_.Evento[0].InfEvento.tpEvento;
    return Configuracoes.Arquivos.EventFolder(type, MDFeComponent.World().clock());
}

void TMDFeEnvEvento::SaveRequest() {
    TWebServicesBase::SaveRequest();
    if (Configuracoes.Arquivos.Salvar)
        SaveCopyIn(EventFolder(), RequestFileTag, RequestXml);
}

void TMDFeEnvEvento::SaveResponse() {
    TWebServicesBase::SaveResponse();
    if (Configuracoes.Arquivos.Salvar)
        SaveCopyIn(EventFolder(), ResponseFileTag, ResultXml);
}

bool TMDFeEnvEvento::ParseResponse() {
    TakeResult({"mdfeRecepcaoEventoResult"});
    events_.idLote = idLote;
    EventAnswer = sefaz::ReadAnswer<TRetEventoMDFe>(ResultXml);
    // The answer speaks for the event of the same manifest, type and sequence; one about another event, of this
    // manifest or another, says nothing of it.
    const auto own = std::ranges::find_if(EventAnswer.retEvento, [this](const TRetInfEventoCollectionItem& entry) {
        return !events_.Evento.empty() && Answers(entry.RetInfEvento, events_.Evento.front().InfEvento);
    });
    if (own == EventAnswer.retEvento.end()) {
        // An answer that registers another event, or holds none, leaves this one's fate to the authority's word; a
        // refusal of the batch, which names no event, is told as it came.
        const bool refused = std::ranges::any_of(EventAnswer.retEvento, [](const TRetInfEventoCollectionItem& entry) {
            const int status = entry.RetInfEvento.cStat;
            return status != 0 && std::ranges::find(kRegistered, status) == std::end(kRegistered);
        });
        if (!refused) {
            AnswerLost = true;
            ResultMessage = fmt::format("O WebService não respondeu sobre o evento enviado.\r\n{}",
                                        Settings().family.lostAnswerAdvice);
            return false;
        }
    }
    const TRetInfEvento& first = own == EventAnswer.retEvento.end() ? TRetInfEvento() : own->RetInfEvento;
    cStat = first.cStat;
    xMotivo = first.xMotivo;
    tpAmb = first.tpAmb;
    ResultMessage = xMotivo;
    if (std::ranges::find(kRegistered, cStat) == std::end(kRegistered))
        return false;
    // The authority may hold the event all the same: only its word on the manifest tells.
    if (const std::string flaw = sefaz::RegistrationFlaw(first, Configuracoes.WebServices.Ambiente()); !flaw.empty()) {
        AnswerLost = true;
        ResultMessage = fmt::format("{}\r\n{}", flaw, Settings().family.lostAnswerAdvice);
        return false;
    }

    for (TInfEventoCollectionItem& event : events_.Evento)
        for (const TRetInfEventoCollectionItem& entry : EventAnswer.retEvento)
            if (Answers(entry.RetInfEvento, event.InfEvento)) {
                Store(event, entry.RetInfEvento);
                break;
            }
    return true;
}

void TMDFeEnvEvento::Store(TInfEventoCollectionItem& event, const TRetInfEvento& answer) {
    TRetInfEvento& own = event.RetInfEvento;
    own.nProt = answer.nProt;
    own.dhRegEvento = answer.dhRegEvento;
    own.cStat = answer.cStat;
    own.xMotivo = answer.xMotivo;
    own.chMDFe = answer.chMDFe;

    // The signed event and the authority's answer stand in it as they were sent and received.
    const std::string_view signedEvent = sefaz::ElementText(RequestXml, "eventoMDFe");
    const std::string_view result = sefaz::ElementText(ResultXml, "retEventoMDFe");
    if (signedEvent.empty() || result.empty())
        return;
    const std::string processed = fmt::format(
        R"(<?xml version="1.0" encoding="UTF-8"?><procEventoMDFe versao="{}" xmlns="{}">{}{}</procEventoMDFe>)",
        MDFeServiceMessageVersion(Configuracoes.Geral.VersaoDF, mkRecepcaoEvento), kMDFeNamespace, signedEvent, result);
    own.XML = processed;
    for (TRetInfEventoCollectionItem& entry : EventAnswer.retEvento)
        if (Answers(entry.RetInfEvento, event.InfEvento))
            entry.RetInfEvento.XML = processed;

    const sefaz::DocumentStore store(kStoredEvent, kMDFeFamily.raise);
    const std::string name = core::KeepDigits(event.InfEvento.Id);
    if (Configuracoes.Geral.Salvar)
        store.Save(store.PathOf(Configuracoes.Geral.GetPathSalvar(), name, "-procEventoMDFe.xml"), processed);
    if (Configuracoes.Arquivos.Salvar)
        store.Save(store.PathOf(EventFolder(), name, "-procEventoMDFe.xml"), processed);
}

std::string TMDFeEnvEvento::BuildLogText() {
    sefaz::LogText text;
    text.Line("Versão Layout", EventAnswer.versao)
        .Line("Ambiente", core::TipoAmbienteToCode(tpAmb))
        .Line("Versão Aplicativo", EventAnswer.retEvento.empty() ? "" : EventAnswer.retEvento[0].RetInfEvento.verAplic)
        .Verdict(cStat, xMotivo);
    if (!EventAnswer.retEvento.empty())
        text.Line("Recebimento", EventAnswer.retEvento[0].RetInfEvento.dhRegEvento);
    return text.Text();
}

TMDFeConsultaMDFeNaoEnc::TMDFeConsultaMDFeNaoEnc(TMDFeComponent& component)
    : TWebServicesBase(component, "TMDFeConsultaMDFeNaoEnc", msConsulta, mkConsNaoEnc) {
    RequestFileTag = "ped-cons";
    ResponseFileTag = "cons";
}

void TMDFeConsultaMDFeNaoEnc::SelectServiceAndAction() {
    ServiceKind = mkConsNaoEnc;
    UseService("MDFeConsNaoEnc", "mdfeConsNaoEnc");
}

void TMDFeConsultaMDFeNaoEnc::BuildRequest() {
    TConsMDFeNaoEnc request;
    request.tpAmb = Configuracoes.WebServices.Ambiente();
    request.CNPJ = CNPJ;
    request.BuildXml();
    RequestXml = request.Gerador.ArquivoFormatoXML;
}

bool TMDFeConsultaMDFeNaoEnc::ParseResponse() {
    TakeResult({"mdfeConsNaoEncResult"});
    auto answer = sefaz::ReadAnswer<TRetConsMDFeNaoEnc>(ResultXml);
    static_cast<sefaz::AnswerHeader&>(*this) = answer;
    ResultMessage = xMotivo;
    InfMDFe = std::move(answer.InfMDFe);
    return cStat == 111 || cStat == 112;
}

std::string TMDFeConsultaMDFeNaoEnc::BuildLogText() {
    return sefaz::LogText().Header(*this).Text();
}

std::string TMDFeConsultaMDFeNaoEnc::BuildErrorText(const std::exception& failure) {
    return InactiveServiceText("WebService Consulta MDF-e nao Encerrado:", failure);
}

TMDFeEnvioWebService::TMDFeEnvioWebService(TMDFeComponent& component)
    : TWebServicesBase(component, "TMDFeEnvioWebService", msEnvioWebService) {}

void TMDFeEnvioWebService::BuildRequest() {
    versaoDados = std::string(sefaz::AttributeValue(SendXml, "versao"));
    RequestXml = SendXml;
}

bool TMDFeEnvioWebService::ParseResponse() {
    TakeResult({"Body"});
    return true;
}

std::string TMDFeEnvioWebService::DataVersionText() {
    return fmt::format("<versaoDados>{}</versaoDados>", versaoDados);
}

std::string TMDFeEnvioWebService::BuildErrorText(const std::exception& failure) {
    return InactiveServiceText("WebService", failure);
}

} // namespace emissor::mdfe
