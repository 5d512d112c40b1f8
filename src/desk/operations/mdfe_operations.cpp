#include "desk/operations/mdfe_operations.h"

#include "desk/operations/mdfe_component_setup.h"
#include "desk/operations/mdfe_record.h"
#include "desk/operations/nfe_desk.h"
#include "desk/rules/event_texts.h"
#include "desk/ui/choose_from_list.h"
#include "desk/ui/exception_handler.h"
#include "desk/ui/messages.h"
#include "mdfe/mdfe_util.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "sefaz/storage/document_store.h"

#include <fmt/format.h>

#include <algorithm>

namespace emissor::desk {
namespace {

/// Links the printer back, since the issue dialog borrows it, and sets the component up from the firm's row as it is
/// now, so that what was saved since the desk opened is what the manifest goes out with.
void Link(const MDFeDesk& desk) {
    desk.printer.SetMDFeComponent(&desk.component);
    desk.component.SetDAMDFe(&desk.printer);
    ConfigureMDFeComponent(desk.component, desk.database, desk.legalName, desk.parent);
}

/// The selected manifest's key when its stored file exists; otherwise the user is told and nothing is given.
std::optional<std::string> SelectedFile(const MDFeDesk& desk, std::string_view notFound) {
    if (!desk.manifests.IsOpen() || desk.manifests.IsEmpty()) {
        ui::ShowInformation(desk.parent, "Nenhum MDF-e selecionado");
        return std::nullopt;
    }
    const std::string file = StoredManifestFile(desk.component, desk.manifests.Current().AsString("CHAVE"));
    if (file.empty() || !platform::FileExists(file)) {
        ui::ShowInformation(desk.parent, notFound);
        return std::nullopt;
    }
    return file;
}

void Load(mdfe::TMDFeComponent& component, const std::string& file) {
    component.Manifestos.clear();
    if (!component.Manifestos.AddFromXmlFile(file, true) || component.Manifestos.empty())
        throw mdfe::EMDFeException(fmt::format("O arquivo {} não contém um MDF-e", platform::FileName(file)));
}

void Refresh(const MDFeDesk& desk) {
    DuringCall(desk.parent, [&] { RecordIssuedMDFe(desk.database, desk.component, true, true); });
    if (desk.requery)
        desk.requery();
    desk.component.Manifestos.clear();
}

std::string AnswerMessage(const mdfe::TRetInfEvento& answer) {
    return fmt::format("Motivo: {}\nChave: {}\nTipo de Evento: {}\nData/Hora do Registro de Evento: {}\nProtocolo: {}",
                       answer.xMotivo, answer.chMDFe, core::TpEventoToCode(answer.tpEvento),
                       ShortDateTime(answer.dhRegEvento), answer.nProt);
}

/// The authority's word on the event that was sent. An answer that speaks of no such event tells nothing of it.
const mdfe::TRetInfEvento& EventAnswer(const mdfe::TMDFeComponent& component) {
    const auto& sent = component.EventoMDFe.Evento;
    const auto& answers = component.WebServices.EnvEvento.EventAnswer.retEvento;
    const auto own = std::ranges::find_if(answers, [&sent](const mdfe::TRetInfEventoCollectionItem& entry) {
        const mdfe::TRetInfEvento& answer = entry.RetInfEvento;
        return !sent.empty() &&
               sefaz::AnswersEvent(answer, answer.chMDFe, sent.front().InfEvento, sent.front().InfEvento.chMDFe);
    });
    if (own == answers.end())
        throw mdfe::EMDFeException("O WebService não respondeu sobre o evento enviado.");
    return own->RetInfEvento;
}

/// After an event whose answer was lost, spoke of another, or registered it without proof: the authority may hold it,
/// and sent again unasked it would be refused as a repeat while the row still shows the manifest open. Its word on the
/// manifest is asked and recorded, as "Atualizar" records it, and told.
void AskTheAuthority(const MDFeDesk& desk) {
    try {
        Refresh(desk);
        ui::ShowInformation(desk.parent,
                            fmt::format("Situação do MDF-e na SEFAZ: {}", desk.component.WebServices.Consulta.xMotivo));
    } catch (const std::exception& failure) {
        ui::ShowError(desk.parent,
                      fmt::format("Não foi possível saber se a SEFAZ registrou o evento enviado. Use \"Atualizar\" "
                                  "antes de enviá-lo de novo.\r\n{}",
                                  failure.what()));
    }
}

/// Sends the one event of the batch, refreshes the row when the authority registered it, and tells its answer.
void SendEvent(const MDFeDesk& desk, std::int64_t batch) {
    try {
        DuringCall(desk.parent, [&] { desk.component.SendEvents(batch); });
    } catch (...) {
        if (!desk.component.WebServices.EnvEvento.AnswerLost)
            throw;
        ui::HandleAppException(std::current_exception());
        AskTheAuthority(desk);
        return;
    }
    const mdfe::TRetInfEvento& answer = EventAnswer(desk.component);
    const std::string message = AnswerMessage(answer);
    if (answer.cStat == 135 || answer.cStat == 155)
        Refresh(desk);
    ui::ShowInformation(desk.parent, message);
}

} // namespace

std::string StoredManifestFile(const mdfe::TMDFeComponent& component, std::string_view key) {
    if (key.empty() || !sefaz::CanNameFile(key))
        return {};
    return platform::JoinPath(component.Configuracoes.Geral.GetPathSalvar(), "MDFe/" + std::string(key) + "-MDFe.xml");
}

void RefreshManifest(const MDFeDesk& desk) {
    Link(desk);
    const auto file = SelectedFile(desk, "Arquivo não encontrado");
    if (!file)
        return;
    Load(desk.component, *file);
    Refresh(desk);
}

void PrintManifest(const MDFeDesk& desk) {
    Link(desk);
    const auto file = SelectedFile(desk, "Arquivo não encontrado ou é de outro emitente");
    if (!file)
        return;
    Load(desk.component, *file);
    desk.component.Manifestos.PrintAll();
    desk.component.Manifestos.clear();
}

void CancelManifest(const MDFeDesk& desk) {
    Link(desk);
    const std::int64_t batch = EventBatchNumber(desk.component.World().clock());
    const auto file = SelectedFile(desk, "Arquivo não encontrado");
    if (!file)
        return;
    const Row row = desk.manifests.Current();
    // Told in the clerk's words, with the manifest it is for, before anything is signed, as the layout would refuse it
    // in the validator's; the box asks again with what was typed.
    const std::string manifestName = DocumentName(row.AsString("NUMERO"), row.AsString("CHAVE"));
    std::string justification;
    for (;;) {
        if (!ui::AskText(desk.parent, "Cancelamento de MDF-e", "Justificativa", justification,
                         ui::kJustificationLength))
            return;
        const std::string refusal = ManifestCancellationJustificationRefusal(justification, manifestName);
        if (refusal.empty())
            break;
        ui::ShowError(desk.parent, refusal);
    }
    mdfe::TMDFeComponent& component = desk.component;
    Load(component, *file);
    const mdfe::TMDFe& manifest = component.Manifestos.ItemAt(0).MDFe;
    component.EventoMDFe.Evento.clear();
    mdfe::TInfEvento& event = component.EventoMDFe.Evento.NewItem().InfEvento;
    event.tpAmb = component.Configuracoes.WebServices.Ambiente();
    event.chMDFe = row.AsString("CHAVE");
    event.CNPJ = row.AsString("CPF_CNPJ_EMITENTE");
    event.cOrgao = manifest.Ide.cUF;
    event.dhEvento = component.World().clock();
    event.tpEvento = core::teCancelamento;
    event.nSeqEvento = 1;
    event.detEvento.nProt = manifest.procMDFe.nProt;
    event.detEvento.xJust = platform::Trim(justification);
    SendEvent(desk, batch);
}

std::vector<std::string> ClosingMunicipalities(const mdfe::TMDFe& manifest) {
    const std::string state = fmt::format("{:02}", mdfe::MDFeUtil::StateCodeOfUF(manifest.Ide.UFFim));
    std::vector<std::string> items;
    for (const auto& place : manifest.infDoc.infMunDescarga) {
        const std::string code = std::to_string(place.cMunDescarga);
        if (code.substr(0, 2) == state)
            items.push_back(code + " | " + place.xMunDescarga);
    }
    return items;
}

void CloseManifest(const MDFeDesk& desk) {
    Link(desk);
    const std::int64_t batch = EventBatchNumber(desk.component.World().clock());
    const auto file = SelectedFile(desk, "Arquivo não encontrado");
    if (!file)
        return;
    const Row row = desk.manifests.Current();
    mdfe::TMDFeComponent& component = desk.component;
    Load(component, *file);
    component.EventoMDFe.Evento.clear();
    const mdfe::TMDFe& manifest = component.Manifestos.ItemAt(0).MDFe;
    std::string chosen;
    if (!ui::ChooseFromList(desk.parent, "Encerramento",
                            "Informe o município de encerramento:", ClosingMunicipalities(manifest), chosen) ||
        chosen.empty())
        return;
    const core::TDateTime now = component.World().clock();
    mdfe::TInfEvento& event = component.EventoMDFe.Evento.NewItem().InfEvento;
    event.chMDFe = row.AsString("CHAVE");
    event.CNPJ = row.AsString("CPF_CNPJ_EMITENTE");
    event.dhEvento = now;
    event.tpEvento = core::teEncerramento;
    event.nSeqEvento = 1;
    event.detEvento.nProt = manifest.procMDFe.nProt;
    event.detEvento.dtEnc = now.DatePart();
    event.detEvento.cUF = TypedInteger(chosen.substr(0, 2));
    event.detEvento.cMun = TypedInteger(chosen.substr(0, 7));
    SendEvent(desk, batch);
}

} // namespace emissor::desk
