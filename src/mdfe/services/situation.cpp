#include "mdfe/services/situation.h"

#include "mdfe/component.h"
#include "sefaz/xml_cut.h"

#include <fmt/format.h>

#include <algorithm>

namespace emissor::mdfe {

TMDFeConsulta::TMDFeConsulta(TMDFeComponent& component)
    : SituationService(component, "TMDFeConsulta", msConsulta, mkConsulta) {}

void TMDFeConsulta::SelectServiceAndAction() {
    ServiceKind = mkConsulta;
    UseService("MDFeConsulta", "mdfeConsultaMDF");
}

void TMDFeConsulta::BuildRequest() {
    TConsSitMDFe request;
    request.tpAmb = Configuracoes.WebServices.Ambiente();
    request.chMDFe = AccessKey;
    request.BuildXml();
    RequestXml = request.Gerador.ArquivoFormatoXML;
}

bool TMDFeConsulta::ParseResponse() {
    TakeResult({"mdfeConsultaMDFResult"});
    const auto answer = sefaz::ReadAnswer<TRetConsSitMDFe>(ResultXml);
    static_cast<sefaz::AnswerHeader&>(*this) = answer;
    ResultMessage = xMotivo;
    DFeXml.clear();

    // An answer without a protocol is no word on the manifest: the key asked for, and the reason, stay.
    const sefaz::Protocol& protocol = answer.ReceivedProtocol;
    ProcMDFe = TProcMDFe();
    if (!protocol.XML.empty()) {
        AccessKey = answer.chMDFe.empty() ? AccessKey : answer.chMDFe;
        protocol.CopyTo(ProcMDFe);
    }
    ProtocolNumber = ProcMDFe.nProt;
    ProtocolDate = ProcMDFe.dhRecbto;
    if (!protocol.XML.empty())
        ResultMessage = ProcMDFe.xMotivo;
    TakeEvents(answer);
    ResultMessage = ResultMessage.empty() ? xMotivo : ResultMessage;

    Update(protocol);
    return IsKnownState(cStat);
}

void TMDFeConsulta::TakeEvents(const TRetConsSitMDFe& answer) {
    procEventoMDFe.clear();
    for (const TRetEventoMDFeCollectionItem& item : answer.procEventoMDFe) {
        // The reader's stand-in for an answer without events is none.
        if (item.RetEventoMDFe.XML.empty())
            continue;
        procEventoMDFe.push_back(item);
        for (const TRetInfEventoCollectionItem& entry : item.RetEventoMDFe.retEvento)
            TakeCancellation(entry.RetInfEvento);
    }
}

void TMDFeConsulta::Update(const sefaz::Protocol& protocol) {
    Manifesto* manifest = static_cast<Manifesto*>(MDFeComponent.Manifestos.Find(AccessKey));
    if (!manifest) {
        if (!Configuracoes.Geral.Salvar)
            return;
        if (!protocol.XML.empty())
            ComposeAggregate(MDFeComponent.Manifestos.JoinToSavedFile(protocol), {});
        else if (IsCancelledState(cStat) && MayUpdate())
            ComposeAggregate(MDFeComponent.Manifestos.SavedProcessedText(AccessKey), {});
        return;
    }
    manifest->Confirmed = IsAuthorisedState(cStat);
    if (!MayUpdate())
        return;
    if (!protocol.XML.empty()) {
        manifest->CheckDigest(protocol);
        const bool confirmed = manifest->Confirmed;
        manifest->ApplyProtocol(protocol);
        manifest->Confirmed = confirmed;
    } else if (IsCancelledState(cStat)) {
        // The answer of a cancelled manifest tells its events, not its authorisation: the stored proof stands as it
        // is, and the archive is brought up to it.
        manifest->SaveArchiveCopy();
    } else {
        return;
    }
    // Only a signed text, as it was signed, may stand for the processed manifest.
    if (!manifest->IsSigned())
        return;
    const TArquivosConf& folders = Configuracoes.Arquivos;
    ComposeAggregate(manifest->GetXmlText(), folders.EmissaoPathMDFe ? manifest->MDFe.Ide.dhEmi : core::TDateTime());
}

void TMDFeConsulta::ComposeAggregate(const std::string& processed, core::TDateTime issued) {
    const auto proc = sefaz::FindElement(processed, "mdfeProc");
    const auto answer = sefaz::FindElement(ResultXml, "retConsSitMDFe");
    const auto events = answer ? sefaz::FindElement(answer->content, "procEventoMDFe") : std::nullopt;
    if (!proc || proc->content.empty() || !events || events->content.empty())
        return;
    // The events go on to the end of the answer, as the authority wrote them.
    const std::string_view registered = answer->content.substr(events->begin);
    DFeXml = fmt::format(R"(<?xml version="1.0" encoding="UTF-8" ?><MDFeDFe><procMDFe versao="{0}">{1}</procMDFe>)"
                         R"(<procEventoMDFe versao="{0}">{2}</procEventoMDFe></MDFeDFe>)",
                         kMDFeLayout, proc->content, registered);
    if (Configuracoes.Arquivos.Salvar && sefaz::CanNameFile(AccessKey))
        Configuracoes.Geral.SaveTextFile(AccessKey + "-MDFeDFe.xml", DFeXml,
                                         Configuracoes.Arquivos.ManifestFolder(issued));
}

} // namespace emissor::mdfe
