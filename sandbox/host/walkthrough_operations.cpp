// The walkthrough's operations on notes already issued: each is taken by the desk's own menus and dialogs, and judged
// by what it leaves in the database, in the firm's save folder and in the authority's records.
#include "platform/files.h"
#include "platform/process.h"
#include "sandbox/database/databases.h"
#include "sandbox/database/firm.h"
#include "sandbox/host/walkthrough.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

#include <fmt/format.h>

namespace emissor::sandbox {
namespace {

constexpr char kJustification[] = "PEDIDO DESISTIDO PELO CLIENTE ANTES DA SAIDA";
constexpr char kCorrection[] = "O PESO BRUTO CORRETO DOS VOLUMES E 12,5 KG";
constexpr char kVoiding[] = "NUMERACAO PULADA POR FALHA NO SISTEMA";

/// Opens the entry of that object name in the menu of the desk's button, as a click on it does.
void Trigger(const QString& button, const QString& entry) {
    const auto& menuButton = User::Need<QToolButton>(button);
    for (QAction* action : menuButton.menu() ? menuButton.menu()->actions() : QList<QAction*>())
        if (action->objectName() == entry) {
            if (!action->isEnabled())
                throw EMissingWidget("The entry " + entry.toStdString() + " of " + button.toStdString() +
                                     " is disabled.");
            QTimer::singleShot(0, action, &QAction::trigger);
            return;
        }
    throw EMissingWidget(button.toStdString() + " has no entry " + entry.toStdString());
}

QString Digits(QString text) {
    return text.remove(QRegularExpression("[^0-9]"));
}

/// Selects the note of that number under "NF-e Emitidas".
void SelectNote(int number) {
    auto& notes = User::Need<QAbstractItemView>("Grade2");
    for (int row = 0; row < User::RowCount(notes); ++row)
        if (Digits(User::CellText(notes, row, "Número")).toInt() == number)
            return User::SelectRow(notes, row);
    throw EMissingWidget("The note " + std::to_string(number) + " is not listed.");
}

QInputDialog* Asking(const QString& prompt) {
    auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    return dialog && dialog->isVisible() && dialog->labelText() == prompt ? dialog : nullptr;
}

bool BoxSays(const QString& text) {
    return User::OpenBox() && User::OpenBox()->text().contains(text);
}

std::string One(const World& world, const std::string& sql) {
    const auto rows = SelectFrom(world.DatabaseLocation(), sql);
    return rows.IsEmpty() ? std::string() : rows.RowAt(0).AsString(0);
}

/// Raises unless xmlsec1 verifies the stored file's signature of that element against the firm's root.
void Verify(const World& world, const std::string& file, const char* element) {
    if (!platform::FileExists(file))
        throw std::runtime_error("There is no stored file " + file);
    const auto result =
        platform::RunProgram({"xmlsec1", "--verify", "--id-attr:Id", element, "--trusted-pem", world.RootFile(), file});
    if (result.exitStatus != 0)
        throw std::runtime_error("xmlsec1 refuses " + file + ": " +
                                 (result.errors.empty() ? result.output : result.errors));
}

/// The stored file whose name holds the text and ends so.
std::string StoredFile(const World& world, const std::string& holds, const std::string& ending) {
    for (const std::string& name : platform::ListFiles(world.Path("documents")))
        if (name.find(holds) != std::string::npos && name.ends_with(ending))
            return world.Path("documents/") + name;
    return world.Path("documents/") + holds + ending;
}

std::size_t PrintJobs(const World& world) {
    const auto names = platform::ListFiles(world.Path("printed"));
    return static_cast<std::size_t>(
        std::ranges::count_if(names, [](const std::string& n) { return n.ends_with(".pdf"); }));
}

} // namespace

void Walkthrough::PlanNoteOperations() {
    PlanListing(kNormalEmitter.legalName);
    PlanCancellation(orders::kInStateCompany);
    PlanCorrection(orders::kInStatePerson);
    PlanVoiding();
}

void Walkthrough::PlanListing(const char* emitter) {
    const std::string whose = std::string(" of ") + emitter;
    Add(
        "list the notes again" + whose, [] { return User::Find("BtArquivosXML"); },
        [emitter] {
            User::Choose(User::Need<QComboBox>("CRazao"), emitter);
            User::Click(User::Need<QAbstractButton>("BtArquivosXML"));
        });
    Add(
        "see them listed" + whose,
        [this, emitter] { return User::RowCount(User::Need<QAbstractItemView>("Grade2")) == notes_[emitter]; }, [] {});
}

void Walkthrough::PlanAnswer(const std::string& name, const QString& prompt, std::function<QString()> text) {
    Add(
        name, [prompt] { return Asking(prompt); },
        [this, prompt, text] {
            QInputDialog& dialog = *Asking(prompt);
            dialog.setTextValue(text());
            user_.Photograph(dialog, dialog.windowTitle().section(' ', 1, 1));
            QTimer::singleShot(0, &dialog, &QDialog::accept);
        });
}

void Walkthrough::PlanCancellation(int order) {
    const std::string note = " of order " + std::to_string(order);
    Add(
        "choose to cancel the note" + note, [] { return !User::OpenBox(); },
        [this, order] {
            noteNumber_ =
                std::stoi(One(world_, fmt::format("SELECT NUMERO_NFE FROM PEDIDOS_MESTRE WHERE PEDIDO = {}", order)));
            noteKey_ = One(world_, fmt::format("SELECT CHAVE FROM NFE WHERE NUMERO = {} AND EMITENTE = '{}'",
                                               noteNumber_, kNormalEmitter.legalName));
            SelectNote(noteNumber_);
            Trigger("BtOperacaoNFe", "Cancelar");
        });
    Add(
        "confirm the cancellation" + note, [] { return BoxSays("Deseja realmente cancelar essa NFe?"); },
        [] { User::PressBox(*User::OpenBox(), "Sim"); }, true);
    PlanAnswer("justify the cancellation" + note, "Justificativa", [] { return QString(kJustification); });
    Add(
        "read the authority's answer to the cancellation" + note, [] { return BoxSays("110111"); },
        [this] {
            user_.Photograph(*User::OpenBox(), "Cancelamento");
            User::PressBox(*User::OpenBox(), "OK");
        },
        true);
    Add(
        "see the note cancelled, its order free again and its event stored" + note, [] { return !User::OpenBox(); },
        [this, order] {
            const auto document = world_.TheAuthority().Document(noteKey_);
            if (!document || document->state != DocumentRecord::Cancelled)
                throw std::runtime_error("The authority does not hold the note " + noteKey_ + " as cancelled.");
            const std::string status = One(world_, "SELECT STATUS FROM NFE WHERE CHAVE = '" + noteKey_ + "'");
            if (status != "CANCELADA")
                throw std::runtime_error("The NFE row of the cancelled note says " + status);
            const std::string onOrder =
                One(world_, fmt::format("SELECT NUMERO_NFE FROM PEDIDOS_MESTRE WHERE PEDIDO = {}", order));
            if (onOrder != "0")
                throw std::runtime_error("The order still names the note " + onOrder);
            Verify(world_, StoredFile(world_, "110111" + noteKey_, "-procEventoNFe.xml"), "infEvento");
        });
}

void Walkthrough::PlanCorrection(int order) {
    const std::string note = " of order " + std::to_string(order);
    Add(
        "choose to correct the note" + note, [] { return !User::OpenBox(); },
        [this, order] {
            noteNumber_ =
                std::stoi(One(world_, fmt::format("SELECT NUMERO_NFE FROM PEDIDOS_MESTRE WHERE PEDIDO = {}", order)));
            noteKey_ = One(world_, fmt::format("SELECT CHAVE FROM NFE WHERE NUMERO = {} AND EMITENTE = '{}'",
                                               noteNumber_, kNormalEmitter.legalName));
            SelectNote(noteNumber_);
            Trigger("BtEventos", "Carta de Correção");
        });
    Add(
        "confirm the correction letter" + note,
        [] { return BoxSays("Deseja realmente criar Carta de Correção para essa NFe?"); },
        [] { User::PressBox(*User::OpenBox(), "Sim"); }, true);
    Add(
        "write the correction" + note, [] { return User::Find("TFormCartaCorrecao") && User::Find("MCorrecao"); },
        [this] {
            User::Type(User::Need("MCorrecao"), kCorrection);
            user_.Photograph(User::Need("TFormCartaCorrecao"));
            User::Click(User::Need<QAbstractButton>("BtEnviar"));
        });
    Add(
        "read the authority's answer to the letter" + note, [] { return BoxSays("Status: 135"); },
        [] { User::PressBox(*User::OpenBox(), "OK"); }, true);
    Add(
        "see the letter registered and stored" + note, [] { return !User::OpenBox(); },
        [this] {
            const auto document = world_.TheAuthority().Document(noteKey_);
            if (!document || std::ranges::none_of(document->events, [](const EventRecord& event) {
                    return event.type == "110110" && event.sequence == 1 &&
                           event.signedText.find(kCorrection) != std::string::npos;
                }))
                throw std::runtime_error("The authority holds no correction letter for " + noteKey_);
            if (document->state != DocumentRecord::Authorised)
                throw std::runtime_error("The corrected note is no longer authorised at the authority.");
            if (One(world_, "SELECT STATUS FROM NFE WHERE CHAVE = '" + noteKey_ + "'") != "AUTORIZADA")
                throw std::runtime_error("The corrected note's row is no longer authorised.");
            Verify(world_, StoredFile(world_, "110110" + noteKey_, "-procEventoNFe.xml"), "infEvento");
            printedBefore_ = PrintJobs(world_);
            Trigger("BtEventos", "Imprimir");
        });
    Add(
        "print the letter from the list, not from a file" + note,
        [] { return BoxSays("Deseja abrir por arquivo XML?"); }, [] { User::PressBox(*User::OpenBox(), "Não"); }, true);
    Add(
        "choose the letter among the note's events" + note, [] { return User::Find("TFormEventos"); },
        [this] {
            User::Choose(User::Need<QComboBox>("CEventos"), "110110");
            user_.Photograph(User::Need("TFormEventos"));
            User::Click(User::Need<QAbstractButton>("BtImprimir"));
        });
    Add(
        "see the printed letter" + note,
        [this] { return !User::Find("TFormEventos") && !User::OpenBox() && PrintJobs(world_) > printedBefore_; },
        [this] {
            const auto document = world_.TheAuthority().Document(noteKey_);
            const std::string protocol = document->events.back().protocolNumber;
            // Only the letter's page carries the event's protocol.
            const auto names = platform::ListFiles(world_.Path("printed"));
            if (std::ranges::none_of(names, [&](const std::string& name) {
                    return name.ends_with(".pdf") &&
                           platform::RunProgram({"pdftotext", world_.Path("printed/") + name, "-"})
                                   .output.find(protocol) != std::string::npos;
                }))
                throw std::runtime_error("No printed page carries the letter's protocol " + protocol);
        });
}

void Walkthrough::PlanVoiding() {
    Add(
        "choose to void a range of numbers never used", [] { return !User::OpenBox(); },
        [this] {
            voidFirst_ = std::stoi(One(world_, fmt::format("SELECT NUMERO_NFE FROM EMITENTE_NFE WHERE RAZAO = '{}'",
                                                           kNormalEmitter.legalName))) +
                         10;
            recordedBefore_ = Recorded();
            Trigger("BtOperacaoNFe", "Inutilizar Faixa");
        });
    PlanAnswer("give the year of the range", "Ano", [] { return QString::number(QDate::currentDate().year() % 100); });
    PlanAnswer("give the model of the range", "Modelo", [] { return QString("55"); });
    PlanAnswer("give the series of the range", "Serie", [] { return QString("1"); });
    PlanAnswer("give the first number", "Número Inicial", [this] { return QString::number(voidFirst_); });
    PlanAnswer("give the last number", "Número Final", [this] { return QString::number(voidFirst_ + 2); });
    PlanAnswer("justify the voiding", "Justificativa", [] { return QString(kVoiding); });
    Add(
        "read the authority's answer to the voiding", [] { return User::OpenBox() != nullptr; },
        [this] {
            user_.Photograph(*User::OpenBox(), "Inutilização");
            User::PressBox(*User::OpenBox(), "OK");
        },
        true);
    Add(
        "see the range voided at the authority and stored, and nothing recorded", [] { return !User::OpenBox(); },
        [this] {
            const auto ranges = world_.TheAuthority().VoidedRanges();
            if (std::ranges::none_of(ranges, [this](const VoidedRange& range) {
                    return range.cnpj == kNormalEmitter.cnpj && range.first == voidFirst_ &&
                           range.last == voidFirst_ + 2 && range.model == 55;
                }))
                throw std::runtime_error("The authority holds no voided range from " + std::to_string(voidFirst_));
            if (Recorded() != recordedBefore_)
                throw std::runtime_error("The voiding changed the NFE table or the emitters' counters.");
            const std::string range = fmt::format("{:09}{:09}", voidFirst_, voidFirst_ + 2);
            Verify(world_, StoredFile(world_, range, "-procInutNFe.xml"), "infInut");
        });
}

} // namespace emissor::sandbox
