/*
 * Gathers the steps that the desk's operations on single notes share: linking component and
 * printer, finding and loading a note's stored document, asking the clerk for a file, a key or a
 * number, and reading the answer to an event. The state lives in the component that the caller
 * passes: loading a note replaces its list of notes, and an event's answer is looked up in what
 * the last batch left there. Input that cannot be used is asked again, given back as nothing, or
 * raised as an exception.
 */
#include "desk/operations/nfe_desk.h"

#include "core/codes/service_codes.h"
#include "desk/rules/text.h"
#include "desk/rules/typed_numbers.h"
#include "desk/ui/messages.h"
#include "desk/ui/open_dialog.h"
#include "desk/ui/service_call.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "sefaz/exceptions.h"
#include "sefaz/storage/document_store.h"

#include <fmt/format.h>

#include <algorithm>

#include <limits>

namespace emissor::desk {

void DuringCall(QWidget* parent, const std::function<void()>& call) {
    // The scope object is destroyed on every way out, also when the call throws, so its effect
    // never outlasts the call.
    const ui::ServiceCallScope scope(parent ? parent->window() : nullptr);
    call();
}

void LinkPrinter(const NFeDesk& desk) {
    desk.printer.SetNFeComponent(&desk.component);
    desk.component.SetDANFE(&desk.printer);
}

void PreparePrinter(const NFeDesk& desk) {
    const std::string exeFolder = platform::ExecutableFolder();
    desk.printer.FastFile = exeFolder + "Report\\DANFE.fr3";
    desk.printer.FastFileEvento = exeFolder + "Report\\EVENTOS.fr3";
    desk.printer.SetPathPDF(desk.component.Configuracoes.Geral.GetPathSalvar());
}

// Ten digits starting with the year outgrow 32 bits: a moment in 2024 gives 24xxxxxxxx, above
// 2147483647, hence the 64-bit result. Two batches within the same minute get the same number.
std::int64_t EventBatchNumber(core::TDateTime now) {
    return std::stoll(now.Format("yymmddhhmm"));
}

std::string StoredNoteFile(const sefaz::TNFeComponent& component, std::string_view key) {
    // The key becomes part of a path, so it is checked before the join; callers must take the
    // empty result as "no file".
    if (key.empty() || !sefaz::CanNameFile(key))
        return {};
    return platform::JoinPath(component.Configuracoes.Geral.GetPathSalvar(), std::string(key) + "-NFe.xml");
}

bool StoredNoteExists(const sefaz::TNFeComponent& component, std::string_view key) {
    const std::string file = StoredNoteFile(component, key);
    return !file.empty() && platform::FileExists(file);
}

void LoadNoteFile(sefaz::TNFeComponent& component, const std::string& file) {
    // Cleared first, so that the loaded note is the one at position 0, where callers read it. When
    // the load then fails, the notes that were there before are already gone.
    component.NotasFiscais.clear();
    if (!component.NotasFiscais.AddFromXmlFile(file, true) || component.NotasFiscais.empty())
        throw sefaz::ENFeException(fmt::format("O arquivo {} não contém uma NF-e", platform::FileName(file)));
}

bool ChooseNoteFile(const NFeDesk& desk, std::string& file) {
    ui::TOpenDialog& dialog = desk.openDialog;
    dialog.Title = "Selecione a NFE";
    dialog.DefaultExt = "*-nfe.XML";
    dialog.Filter = "Arquivos NFE (*-nfe.XML)|*-nfe.XML|Arquivos XML (*.XML)|*.XML|Todos os Arquivos (*.*)|*.*";
    dialog.InitialDir = desk.component.Configuracoes.Geral.GetPathSalvar();
    if (!dialog.Execute(desk.parent))
        return false;
    file = dialog.FileName;
    return true;
}

std::optional<Row> SelectedNote(const DataSet& notes, QWidget* parent) {
    if (!notes.IsOpen() || notes.IsEmpty()) {
        ui::ShowInformation(parent, "Nenhuma NF-e selecionada");
        return std::nullopt;
    }
    return notes.Current();
}

// The reference points into the component's own answer list, so use it before the next batch
// replaces that list.
const sefaz::TRetInfEvento& FirstEventAnswer(const sefaz::TNFeComponent& component) {
    const auto& sent = component.EventoNFe.Evento;
    const auto& answers = component.WebServices.EnvEvento.RetEventoNFe.retEvento;
    const auto own = std::ranges::find_if(answers, [&sent](const sefaz::TRetInfEventoCollectionItem& entry) {
        const sefaz::TRetInfEvento& answer = entry.RetInfEvento;
        // With no event sent, nothing can match and the search ends in the exception below.
        return !sent.empty() &&
               sefaz::AnswersEvent(answer, answer.chNFe, sent.front().InfEvento, sent.front().InfEvento.chNFe);
    });
    if (own == answers.end())
        throw sefaz::ENFeException("O WebService não respondeu sobre o evento enviado.");
    return own->RetInfEvento;
}

std::string EventAnswerMessage(const sefaz::TRetInfEvento& answer) {
    return fmt::format("Motivo: {}\nChave: {}\nTipo de Evento: {}\nData/Hora do Registro de Evento: {}\nProtocolo: {}",
                       answer.xMotivo, answer.chNFe, core::TpEventoToCode(answer.tpEvento),
                       ShortDateTime(answer.dhRegEvento), answer.nProt);
}

bool AskAccessKey(QWidget* parent, std::string_view caption, std::string_view prompt, std::string& key) {
    while (ui::AskText(parent, caption, prompt, key, ui::kAccessKeyLength)) {
        const std::string refusal = TypedAccessKeyRefusal(key);
        if (refusal.empty()) {
            // Trimmed only on acceptance; a refused text goes back into the box untouched.
            key = platform::Trim(key);
            return true;
        }
        ui::ShowError(parent, refusal);
    }
    return false;
}

int TypedInteger(std::string_view text) {
    const auto number = platform::ParseInteger(platform::TrimmedView(text));
    // The range is checked on the wide number before the cast: "3000000000" raises here instead of
    // wrapping to a negative int.
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        throw std::invalid_argument(fmt::format("'{}' não é um valor inteiro válido", text));
    return static_cast<int>(*number);
}

std::string ShortDateTime(core::TDateTime moment) {
    return moment.IsZero() ? std::string() : moment.Format("dd/mm/yyyy hh:nn:ss");
}

} // namespace emissor::desk
