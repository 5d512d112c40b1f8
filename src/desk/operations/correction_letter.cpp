#include "desk/operations/correction_letter.h"

#include "desk/data/cached_lists.h"
#include "desk/rules/text.h"
#include "desk/ui/edit_xp.h"
#include "desk/ui/exception_handler.h"
#include "desk/ui/form_carta_correcao.h"
#include "desk/ui/messages.h"
#include "platform/text.h"
#include "sefaz/exceptions.h"
#include "sefaz/xml_cut.h"

#include <fmt/format.h>

#include <optional>

namespace emissor::desk {
namespace {

constexpr const char* kRefused = "Não é possível criar um evento para essa NF-e";
constexpr int kDaysToCorrect = 30;
constexpr int kMostCorrections = 20;

void TellRegistration(QWidget* parent, const sefaz::TRetInfEvento& answer) {
    ui::ShowInformation(parent, fmt::format("Data/Hora: {}\r\nProtocolo: {}\r\nStatus: {}\r\nMotivo: {}",
                                            answer.dhRegEvento.Format("dd/mm/yyyy hh:nn:ss"), answer.nProt,
                                            answer.cStat, answer.xMotivo));
}

/// The signature's value without the blanks that a writer may break it with.
std::string SignatureOf(std::string_view xml) {
    std::string value(sefaz::ElementValue(xml, "SignatureValue"));
    std::erase_if(value, [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; });
    return value;
}

/// What the authority says of a letter sent whose answer never came back whole.
struct Word {
    enum { Holds, HoldsNot, Unknown } says = Unknown;
    sefaz::TRetInfEvento registration;
};

/// The registration that the authority's list gives of one of the note's letters: the result that names that very
/// letter, by the note's key, its type and its sequence, and registers it.
const sefaz::TRetInfEvento* RegistrationOf(const sefaz::TRetEventoNFe& listed, const std::string& key) {
    const sefaz::TInfEvento& letter = listed.InfEvento;
    if (letter.tpEvento != core::teCCe || DigitsOnly(letter.chNFe) != key)
        return nullptr;
    for (const auto& entry : listed.retEvento) {
        const sefaz::TRetInfEvento& result = entry.RetInfEvento;
        if (sefaz::AnswersEvent(result, result.chNFe, letter, letter.chNFe) &&
            (result.cStat == 135 || result.cStat == 136) && !platform::TrimmedView(result.nProt).empty())
            return &result;
    }
    return nullptr;
}

/// Only the authority's own list of the note's events, carrying that very signature with a registration that names
/// it, proves that it holds the letter; and only an answer that tells the note's state, and lists no event of that
/// signature, proves that it does not. Anything else is told to the clerk.
Word AskTheAuthority(const NFeDesk& desk, const std::string& signature) {
    sefaz::TNFeComponent& component = desk.component;
    const sefaz::TNFeConsulta& situation = component.WebServices.Consulta;
    std::string reason;
    try {
        DuringCall(desk.parent, [&] { component.QuerySituation(); });
        const std::string key = component.NotasFiscais.ItemAt(0).Key();
        bool listed = false;
        if (DigitsOnly(situation.AccessKey) == key && !platform::TrimmedView(situation.ProtocolNumber).empty()) {
            for (const auto& item : situation.procEventoNFe) {
                const sefaz::TRetEventoNFe& event = item.RetEventoNFe;
                if (signature.empty() || SignatureOf(event.XML) != signature)
                    continue;
                if (const sefaz::TRetInfEvento* registration = RegistrationOf(event, key))
                    return {Word::Holds, *registration};
                listed = true;
            }
            if (!listed)
                return {Word::HoldsNot};
        }
        reason = fmt::format("Código:{}\r\nMotivo: {}", situation.cStat, situation.xMotivo);
    } catch (const std::exception& failure) {
        reason = failure.what();
    }
    ui::ShowError(desk.parent, "Não foi possível saber se a SEFAZ registrou a carta de correção enviada. Ela não será "
                               "enviada de novo enquanto a SEFAZ não informar a situação da NF-e.\r\n" +
                                   reason);
    return {};
}

/// Sends the letter of the loaded note. True once the authority registered it and the clerk was told; otherwise the
/// failure was told, as the desk tells every error. `unconfirmed` holds the signature of a letter sent whose answer
/// was lost, until the authority says whether it holds it; no letter is sent before then.
bool SendLetter(const NFeDesk& desk, std::int64_t batch, int sequence, const std::string& correction,
                std::string& unconfirmed) {
    if (!unconfirmed.empty()) {
        const Word word = AskTheAuthority(desk, unconfirmed);
        if (word.says == Word::Holds) {
            TellRegistration(desk.parent, word.registration);
            return true;
        }
        if (word.says == Word::Unknown)
            return false;
        unconfirmed.clear();
    }

    sefaz::TNFeComponent& component = desk.component;
    component.EventoNFe.Evento.clear();
    component.EventoNFe.idLote = batch;
    sefaz::TInfEvento& event = component.EventoNFe.Evento.NewItem().InfEvento;
    event.cOrgao = component.NotasFiscais.ItemAt(0).NFe.Ide.cUF;
    event.dhEvento = component.World().clock();
    event.tpEvento = core::teCCe;
    event.nSeqEvento = sequence;
    event.detEvento.xCorrecao = correction;

    const sefaz::TNFeEnvEvento& service = component.WebServices.EnvEvento;
    bool answered = false;
    bool toldOfIt = false;
    std::optional<sefaz::TRetInfEvento> registered;
    try {
        DuringCall(desk.parent, [&] { component.SendEvents(batch); });
        answered = true;
        const sefaz::TRetInfEvento& answer = FirstEventAnswer(component);
        toldOfIt = true;
        if (answer.cStat != 135 && answer.cStat != 136)
            throw sefaz::ENFeException(
                fmt::format("Ocorreu o seguinte erro ao enviar a carta de correção:\r\nCódigo:{}\r\nMotivo: {}",
                            answer.cStat, answer.xMotivo));
        registered = answer;
    } catch (...) {
        ui::HandleAppException(std::current_exception());
        // A lost answer, or one that speaks of no event or of another than the letter (another note, type or
        // sequence), leaves the letter's fate to the authority's word: sent again unasked, under the same or another
        // number, the correction could be registered twice.
        if (service.AnswerLost || (answered && !toldOfIt)) {
            unconfirmed = SignatureOf(service.RequestXml);
            if (const Word word = AskTheAuthority(desk, unconfirmed); word.says == Word::Holds)
                registered = word.registration;
            else if (word.says == Word::HoldsNot)
                unconfirmed.clear();
        }
    }
    if (!registered)
        return false;
    TellRegistration(desk.parent, *registered);
    return true;
}

} // namespace

int RegisteredCorrections(const sefaz::TNFeConsulta& answer) {
    if (platform::TrimmedView(answer.ProtocolNumber).empty())
        return 0;
    int count = 0;
    for (const auto& item : answer.procEventoNFe)
        count += item.RetEventoNFe.InfEvento.tpEvento == core::teCCe ? 1 : 0;
    return count;
}

void SendCorrectionLetter(const NFeDesk& desk, const DataSet& notes) {
    LinkPrinter(desk);
    const auto row = SelectedNote(notes, desk.parent);
    if (!row)
        return;
    if (platform::ToLower(row->AsString("STATUS")) != "autorizada")
        return ui::ShowError(desk.parent, fmt::format("{}: Não autorizada", kRefused));
    const double days = ReadHostCurrentDate().ToDays() - DateOf(*row, "DATA_EMISSAO").ToDays();
    if (days > kDaysToCorrect)
        return ui::ShowError(desk.parent, fmt::format("{}: Ultrapassou 30 dias desde a emissão", kRefused));
    const std::string key = row->AsString("CHAVE");
    if (!StoredNoteExists(desk.component, key))
        return ui::ShowInformation(desk.parent, "Arquivo não encontrado");

    sefaz::TNFeComponent& component = desk.component;
    LoadNoteFile(component, StoredNoteFile(component, key));
    DuringCall(desk.parent, [&] { component.QuerySituation(); });
    const sefaz::TNFeConsulta& situation = component.WebServices.Consulta;
    if (situation.cStat == 0)
        return ui::ShowError(desk.parent, kRefused);
    const int count = RegisteredCorrections(situation);
    const std::int64_t batch = EventBatchNumber(component.World().clock());
    if (count > kMostCorrections)
        return ui::ShowError(desk.parent, fmt::format("{}: Número de ocorrência inválido: {}", kRefused, count));
    if (!ui::AskConfirmation(desk.parent, "Deseja realmente criar Carta de Correção para essa NFe?"))
        return;

    // Until the authority registers the letter, or the clerk gives up, every failure brings the dialog back with the
    // number and the text as they were typed.
    ui::TFormCartaCorrecao dialog(desk.parent);
    dialog.ENumeroOcorrencia->setText(QString::number(count + 1));
    std::string unconfirmed;
    while (dialog.exec() == QDialog::Accepted)
        if (SendLetter(desk, batch, dialog.Sequence(), dialog.Correction(), unconfirmed))
            return;
}

} // namespace emissor::desk
