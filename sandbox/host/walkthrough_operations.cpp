// The walkthrough's operations on notes already issued: each is taken by the desk's own menus and dialogs, and judged
// by what it leaves in the database, in the firm's save folder and in the authority's records.
#include "platform/files.h"
#include "platform/process.h"
#include "sandbox/database/databases.h"
#include "sandbox/database/firm.h"
#include "sandbox/host/desk_steps.h"
#include "sandbox/host/judges.h"
#include "sandbox/host/walkthrough.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <memory>

#include <fmt/format.h>

namespace emissor::sandbox {
namespace {

/// Whether the input box shows the whole answer before OK, as Qt lays it out: within its one line, or wrapped within
/// its box with nothing to scroll to.
bool ShowsWholeAnswer(QInputDialog& dialog) {
    // Setting the text posts layout requests that Qt handles later. Delivering them now means that
    // the widths and scroll ranges read below belong to the new text and not to the old layout.
    QCoreApplication::sendPostedEvents();
    // QInputDialog may hold both kinds of editor, so the visible one decides. A scroll bar whose
    // maximum is 0 has nowhere to go, which means that all the text is within view in that
    // direction.
    if (const auto* box = dialog.findChild<QPlainTextEdit*>(); box && box->isVisible())
        return box->verticalScrollBar()->maximum() == 0 && box->horizontalScrollBar()->maximum() == 0;
    // For a one-line box the text's width in pixels is compared with the room inside the frame:
    // with a contents width of 200, a text of 196 passes and one of 197 fails. A dialog with
    // neither editor counts as not showing the answer.
    const auto* line = dialog.findChild<QLineEdit*>();
    // The line keeps a margin of two pixels on either side of its text.
    return line && line->fontMetrics().horizontalAdvance(line->text()) <= line->contentsRect().width() - 4;
}

constexpr char kJustification[] = "PEDIDO DESISTIDO PELO CLIENTE ANTES DA SAIDA";
// This text is typed into the editor, compared with what the editor still holds after a refused
// sending, and then searched for as it stands in the signed XML. A character that XML escapes,
// such as an ampersand, would break that last search.
constexpr char kCorrection[] = "O PESO BRUTO CORRETO DOS VOLUMES E 12,5 KG";
constexpr char kVoiding[] = "NUMERACAO PULADA POR FALHA NO SISTEMA";

// Gives the first column of the first row as text, or an empty string when the query finds no row.
// Callers that compare the result then raise with their own message, while those that pass it to
// std::stoi get an exception from the conversion; either way a missing row does not pass for a
// value.
std::string One(const World& world, const std::string& sql) {
    const auto rows = SelectFrom(world.DatabaseLocation(), sql);
    return rows.IsEmpty() ? std::string() : rows.RowAt(0).AsString(0);
}

/// Raises unless xmlsec1 verifies the stored file's signature of that element against the firm's root: the first
/// signature, or in a file of several documents the one that closes the first document of that name.
void Verify(const World& world, const std::string& file, const char* element, const std::string& document = {}) {
    // Checked first so that a file never written is reported as missing and not as a signature
    // that xmlsec1 refused.
    if (!platform::FileExists(file))
        throw std::runtime_error("There is no stored file " + file);
    // Without a DTD, xmlsec1 does not know which attribute is an identifier. Naming the element
    // and its Id attribute lets the signature's reference to "#..." be resolved; with the wrong
    // element name verification fails even on a good file.
    std::vector<std::string> command{"xmlsec1", "--verify", "--id-attr:Id", element, "--trusted-pem", world.RootFile()};
    // The parentheses in the XPath matter: "(//x)[1]" is the first x of the whole file, while
    // "//x[1]" would be the first x under each parent. Matching on local-name() avoids having to
    // declare the XML namespace.
    if (!document.empty())
        command.insert(command.end(),
                       {"--node-xpath", "(//*[local-name()='" + document + "'])[1]/*[local-name()='Signature']"});
    command.push_back(file);
    // The arguments go as a list, with the file last, after any options inserted above. A nonzero
    // exit status is a refusal, and the message takes the program's output when it wrote no
    // errors.
    const auto result = platform::RunProgram(command);
    if (result.exitStatus != 0)
        throw std::runtime_error("xmlsec1 refuses " + file + ": " +
                                 (result.errors.empty() ? result.output : result.errors));
}

/// The stored file, in the save folder or one of its folders, whose name holds the text and ends so.
std::string StoredFile(const World& world, const std::string& holds, const std::string& ending) {
    // The first match met is returned, and the order of a directory walk is unspecified, so the
    // text must be specific enough to single out one file. Callers pass a full key, a key with its
    // event code in front, or a padded number range.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(world.Path("documents"))) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.find(holds) != std::string::npos && name.ends_with(ending))
            return entry.path().string();
    }
    // Nothing matched, so this names a file that was not found. Verify then raises with this path
    // in its message, which tells the reader what name was looked for.
    return world.Path("documents/") + holds + ending;
}

// Picks the manifests out of all the authority's documents by their access key. In a 44-digit key,
// two digits of state, four of year and month and fourteen of CNPJ come before the model, so the
// model stands at offset 20, and 58 is the MDF-e. Testing the length first keeps substr within
// range. The documents' order is kept, as PlanManifest takes the last one as the newest.
std::vector<DocumentRecord> Manifests(Authority& authority) {
    std::vector<DocumentRecord> manifests;
    for (DocumentRecord& document : authority.Documents())
        if (document.key.size() == 44 && document.key.substr(20, 2) == "58")
            manifests.push_back(std::move(document));
    return manifests;
}

/// The button of that name in the window of that name, where another window may have one of the same name.
QAbstractButton& ButtonOf(const QString& window, const QString& button) {
    // The search is confined to the named window because names recur: BtEnviar, for one, is
    // pressed both in TFormDestinadas and in TFormManifestacao, and the first may still be open
    // behind the second.
    if (auto* found = User::Need(window).findChild<QAbstractButton*>(button))
        return *found;
    throw EMissingWidget(window.toStdString() + " has no " + button.toStdString());
}

// sendEvent delivers the key before it returns and does not take ownership, so the event can live
// on the stack. A posted event would have to be allocated on the heap. The caller can therefore go
// on to the next row knowing that the key was handled for this one.
void PressF5(QWidget& grid) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(&grid, &press);
}

/// Selects the manifest of that key under "MDF-e Emitidos".
void SelectManifest(const std::string& key) {
    // Keys are compared through the text shown in the "Chave" column, so the list must be filled
    // already; PlanManifestEnd waits for the row before it calls this. A key not found raises.
    auto& manifests = User::Need<QAbstractItemView>("Grade3");
    for (int row = 0; row < User::RowCount(manifests); ++row)
        if (User::CellText(manifests, row, "Chave").toStdString() == key)
            return User::SelectRow(manifests, row);
    throw EMissingWidget("The manifest " + key + " is not listed.");
}

/// The bytes of the stored files of the manifest and of its events, by path.
FileContents ManifestProofs(const World& world, const std::string& key) {
    // Starts from everything in the save folder and drops what is not a proof of this manifest.
    // The endings are case-sensitive and leave out the "-MDFeDFe.xml" aggregate, which is judged
    // by itself, so that its appearance does not count as a changed proof.
    FileContents proofs = ContentsUnder(world.Path("documents"));
    std::erase_if(proofs, [&key](const auto& file) {
        const std::string name = std::filesystem::path(file.first).filename().string();
        return name.find(key) == std::string::npos ||
               !(name.ends_with("-mdfe.xml") || name.ends_with("-procEventoMDFe.xml"));
    });
    return proofs;
}

// Counts the PDF files in the print folder. Steps store the count before printing and wait for a
// larger one, so pages left by earlier steps do no harm.
std::size_t PrintJobs(const World& world) {
    const auto names = platform::ListFiles(world.Path("printed"));
    return static_cast<std::size_t>(
        std::ranges::count_if(names, [](const std::string& n) { return n.ends_with(".pdf"); }));
}

} // namespace

// The order of these calls carries meaning. PlanManifestEnd and PlanCancelledManifestRefresh act
// on manifestKey_, which the PlanManifest before them sets. The third manifest is left open so
// that the refresh has one to cancel. The order whose note is cancelled is in no manifest, since
// it no longer names a note by then, while the corrected note is still authorised and does travel
// on one.
void Walkthrough::PlanNoteOperations() {
    PlanListing(kNormalEmitter.legalName);
    PlanCancellation(orders::kInStateCompany);
    PlanCorrection(orders::kInStatePerson);
    PlanVoiding();
    PlanManifest({orders::kInterstateCompany, orders::kInterstatePerson});
    PlanManifestEnd(true);
    PlanManifest({orders::kInStatePerson, orders::kSmallInState});
    PlanManifestEnd(false);
    PlanManifest({orders::kInterstateCompany, orders::kInterstatePerson});
    PlanCancelledManifestRefresh();
    PlanAddressedNote();
}

// The steps capture the pointer and not the text, so the emitter's name must live until they have
// run. PlanManifest uses this again, as the notes must be listed before they can be marked.
void Walkthrough::PlanListing(const char* emitter) {
    const std::string whose = std::string(" of ") + emitter;
    Add(
        "list the notes again" + whose, [] { return User::Find("BtArquivosXML"); },
        [emitter] {
            User::Choose(User::Need<QComboBox>("CRazao"), emitter);
            User::Click(User::Need<QAbstractButton>("BtArquivosXML"));
        });
    // The condition is itself the judgement, so the action is empty: the step is met once the grid
    // has as many rows as notes_ holds for this emitter, read each time the condition is tested.
    Add(
        "see them listed" + whose,
        [this, emitter] { return User::RowCount(User::Need<QAbstractItemView>("Grade2")) == notes_[emitter]; }, [] {});
}

// Plans one answer to an input box known by its prompt. The text comes from a function called when
// the step runs, not when it is planned: the voiding's numbers, for example, depend on voidFirst_,
// which is set by an earlier step.
void Walkthrough::PlanAnswer(const std::string& name, const QString& prompt, std::function<QString()> text) {
    Add(
        name, [prompt] { return Asking(prompt); },
        [this, prompt, text] {
            QInputDialog& dialog = *Asking(prompt);
            dialog.setTextValue(text());
            // Judged after the text is set and before the dialog is accepted, while the box still
            // has its layout. An answer that the user could not read in full fails the walkthrough
            // even if the desk would have taken it.
            if (!ShowsWholeAnswer(dialog))
                throw std::runtime_error("The box \"" + prompt.toStdString() + "\" cuts short what was typed: \"" +
                                         dialog.textValue().toStdString() + "\"");
            user_.Photograph(dialog, dialog.windowTitle().remove("WebServices").trimmed());
            // Accepting is put off to the next turn of the event loop, so this action returns
            // before the dialog closes. With the dialog as context, the call is dropped if the
            // dialog is destroyed first.
            QTimer::singleShot(0, &dialog, &QDialog::accept);
        });
}

// Cancels the note of one order and leaves its number and key in noteNumber_ and noteKey_ for the
// later steps. The order must have an issued note when the first step runs.
void Walkthrough::PlanCancellation(int order) {
    const std::string note = " of order " + std::to_string(order);
    Add(
        "choose to cancel the note" + note, [] { return !User::OpenBox(); },
        [this, order] {
            // The number and the key are read before anything is cancelled, because the order
            // afterwards holds 0 and could no longer lead to the note.
            noteNumber_ =
                std::stoi(One(world_, fmt::format("SELECT NUMERO_NFE FROM PEDIDOS_MESTRE WHERE PEDIDO = {}", order)));
            // A number is unique only within an emitter, so the emitter's name is part of the
            // search for the key.
            noteKey_ = One(world_, fmt::format("SELECT CHAVE FROM NFE WHERE NUMERO = {} AND EMITENTE = '{}'",
                                               noteNumber_, kNormalEmitter.legalName));
            SelectNote(noteNumber_);
            PickEntry("BtOperacaoNFe", "Cancelar");
        });
    Add(
        "confirm the cancellation" + note, [] { return BoxSays("Deseja realmente cancelar essa NFe?"); },
        [] { User::PressBox(*User::OpenBox(), "Sim"); }, true);
    PlanAnswer("justify the cancellation" + note, "Justificativa", [] { return QString(kJustification); });
    // 110111 is the event type of a cancellation. The same code stands before the key in the name
    // of the stored event file looked for in the next step.
    Add(
        "read the authority's answer to the cancellation" + note, [] { return BoxSays("110111"); },
        [this] {
            user_.Photograph(*User::OpenBox(), "Cancelamento");
            User::PressBox(*User::OpenBox(), "OK");
        },
        true);
    // Each place that must agree is checked in turn: the authority's state, the NFE row, the order
    // and the signed event on disk. A cancellation that reached one but not another raises with
    // the place that differs.
    Add(
        "see the note cancelled, its order free again and its event stored" + note, [] { return !User::OpenBox(); },
        [this, order] {
            const auto document = Judge().Document(noteKey_);
            if (!document || document->state != DocumentRecord::Cancelled)
                throw std::runtime_error("The authority does not hold the note " + noteKey_ + " as cancelled.");
            const std::string status = One(world_, "SELECT STATUS FROM NFE WHERE CHAVE = '" + noteKey_ + "'");
            if (status != "CANCELADA")
                throw std::runtime_error("The NFE row of the cancelled note says " + status);
            // The order is free when its NUMERO_NFE is back to 0: if it named note 15 before,
            // reading 15 here means that the desk cancelled the note but kept the order tied to
            // it.
            const std::string onOrder =
                One(world_, fmt::format("SELECT NUMERO_NFE FROM PEDIDOS_MESTRE WHERE PEDIDO = {}", order));
            if (onOrder != "0")
                throw std::runtime_error("The order still names the note " + onOrder);
            Verify(world_, StoredFile(world_, "110111" + noteKey_, "-procEventoNFe.xml"), "infEvento");
        });
}

// Sends a correction letter, first in a form that the desk must refuse and then complete, and
// prints it. It sets noteNumber_ and noteKey_ as the cancellation does, and printedBefore_ for the
// printing.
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
            PickEntry("BtEventos", "Carta de Correção");
        });
    Add(
        "confirm the correction letter" + note,
        [] { return BoxSays("Deseja realmente criar Carta de Correção para essa NFe?"); },
        [] { User::PressBox(*User::OpenBox(), "Sim"); }, true);
    // The number is left empty on purpose, to see that the desk asks for it before sending
    // anything and that the form stays open with its text.
    Add(
        "write the correction, leaving the occurrence's number empty" + note,
        [] { return User::Find("TFormCartaCorrecao") && User::Find("MCorrecao"); },
        [] {
            User::Type(User::Need("MCorrecao"), kCorrection);
            User::Type(User::Need("ENumeroOcorrencia"), "");
            User::Click(User::Need<QAbstractButton>("BtEnviar"));
        });
    Add(
        "be told that the occurrence's number is missing" + note,
        [] { return BoxSays("Informe o Número da Ocorrência."); },
        [this] {
            user_.Photograph(*User::OpenBox(), "Ocorrencia");
            User::PressBox(*User::OpenBox(), "OK");
        },
        true);
    // The refusal must not cost the user the text, so the editor is compared with what was typed
    // before the missing number is filled in. Only then is the same form sent again.
    Add(
        "find the correction kept, and number it" + note,
        [] { return !User::OpenBox() && User::Find("TFormCartaCorrecao"); },
        [this] {
            const auto& text = User::Need<QPlainTextEdit>("MCorrecao");
            if (text.toPlainText() != QString::fromUtf8(kCorrection))
                throw std::runtime_error("The correction was not kept: " + text.toPlainText().toStdString());
            User::Type(User::Need("ENumeroOcorrencia"), "1");
            user_.Photograph(User::Need("TFormCartaCorrecao"));
            User::Click(User::Need<QAbstractButton>("BtEnviar"));
        });
    // Status 135 is the authority's answer for an event registered and linked to its note.
    Add(
        "read the authority's answer to the letter" + note, [] { return BoxSays("Status: 135"); },
        [] { User::PressBox(*User::OpenBox(), "OK"); }, true);
    Add(
        "see the letter registered and stored" + note, [] { return !User::OpenBox(); },
        [this] {
            const auto document = world_.TheAuthority().Document(noteKey_);
            // Type, sequence and text must match in the same event: 110110 is the correction
            // letter, 1 is the occurrence typed above, and the text must be in what was signed,
            // not just on the form.
            if (!document || std::ranges::none_of(document->events, [](const EventRecord& event) {
                    return event.type == "110110" && event.sequence == 1 &&
                           event.signedText.find(kCorrection) != std::string::npos;
                }))
                throw std::runtime_error("The authority holds no correction letter for " + noteKey_);
            // A letter amends a note without ending it, so both the authority and the NFE row must
            // still call it authorised. PlanManifest later puts this same order's note on a
            // manifest.
            if (document->state != DocumentRecord::Authorised)
                throw std::runtime_error("The corrected note is no longer authorised at the authority.");
            if (One(world_, "SELECT STATUS FROM NFE WHERE CHAVE = '" + noteKey_ + "'") != "AUTORIZADA")
                throw std::runtime_error("The corrected note's row is no longer authorised.");
            Verify(world_, StoredFile(world_, "110110" + noteKey_, "-procEventoNFe.xml"), "infEvento");
            // Counted just before the printing starts, so that the last step can tell the letter's
            // page from those printed earlier.
            printedBefore_ = PrintJobs(world_);
            PickEntry("BtEventos", "Imprimir");
        });
    // Answering "Não" leads to the choice among the recorded events, which the next step waits
    // for.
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
            // The letter is the latest event on this note, so the last in the list is the one
            // whose protocol must be on paper.
            const std::string protocol = document->events.back().protocolNumber;
            // Only the letter's page carries the event's protocol.
            const auto names = platform::ListFiles(world_.Path("printed"));
            // pdftotext given "-" writes the page's text to standard output, where the protocol is
            // searched for. Any PDF in the folder may match, so the printed file's name does not
            // matter.
            if (std::ranges::none_of(names, [&](const std::string& name) {
                    return name.ends_with(".pdf") &&
                           platform::RunProgram({"pdftotext", world_.Path("printed/") + name, "-"})
                                   .output.find(protocol) != std::string::npos;
                }))
                throw std::runtime_error("No printed page carries the letter's protocol " + protocol);
        });
}

// Voids three numbers that no note has used. The boxes are answered in the order in which the desk
// opens them, each step waiting for its own prompt.
void Walkthrough::PlanVoiding() {
    Add(
        "choose to void a range of numbers never used", [] { return !User::OpenBox(); },
        [this] {
            // Starting 10 past the emitter's counter keeps the range clear of issued notes: with
            // the counter at 20, the range is 30 to 32.
            voidFirst_ = std::stoi(One(world_, fmt::format("SELECT NUMERO_NFE FROM EMITENTE_NFE WHERE RAZAO = '{}'",
                                                           kNormalEmitter.legalName))) +
                         10;
            // Taken before the desk does anything, for the comparison at the end: voiding numbers
            // ahead of the counter must neither add a note nor move a counter.
            recordedBefore_ = Recorded();
            PickEntry("BtOperacaoNFe", "Inutilizar Faixa");
        });
    // The box takes the year's last two digits, so 2031 is typed as 31. It is read when the step
    // runs.
    PlanAnswer("give the year of the range", "Ano", [] { return QString::number(QDate::currentDate().year() % 100); });
    PlanAnswer("give the model of the range", "Modelo", [] { return QString("55"); });
    PlanAnswer("give the series of the range", "Serie", [] { return QString("1"); });
    PlanAnswer("give the first number", "Número Inicial", [this] { return QString::number(voidFirst_); });
    PlanAnswer("give the last number", "Número Final", [this] { return QString::number(voidFirst_ + 2); });
    PlanAnswer("justify the voiding", "Justificativa", [] { return QString(kVoiding); });
    // Whatever the box says is photographed and dismissed here. The next step decides, from the
    // authority's records, whether the voiding took place.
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
            // The stored name holds both ends of the range, each padded to nine digits: 30 to 32
            // is looked for as 000000030000000032.
            const std::string range = fmt::format("{:09}{:09}", voidFirst_, voidFirst_ + 2);
            Verify(world_, StoredFile(world_, range, "-procInutNFe.xml"), "infInut");
        });
}

// Puts the notes of the given orders on one manifest, prints it and leaves its key in
// manifestKey_. The list must not be empty, and each order must still name an issued note. Step
// names mention just the first and last order, which covers the pairs planned here.
void Walkthrough::PlanManifest(std::vector<int> orders) {
    const std::string load = " of orders " + std::to_string(orders.front()) + " and " + std::to_string(orders.back());
    Add(
        "turn back to the issued notes for a manifest" + load, [] { return !User::OpenBox(); }, TurnToAllIssuedNotes);
    PlanListing(kNormalEmitter.legalName);
    // There is nothing to wait for, as the listing planned just before ends when the rows are in
    // the grid.
    Add(
        "mark the notes with F5" + load, [] { return true; },
        [this, orders] {
            // This plan runs several times, and the last step compares the number of keys with the
            // number of notes carried, so keys from an earlier manifest must go.
            markedKeys_.clear();
            for (const int order : orders) {
                const int number = std::stoi(
                    One(world_, fmt::format("SELECT NUMERO_NFE FROM PEDIDOS_MESTRE WHERE PEDIDO = {}", order)));
                markedKeys_.push_back(
                    One(world_, fmt::format("SELECT CHAVE FROM NFE WHERE NUMERO = {} AND EMITENTE = '{}'", number,
                                            kNormalEmitter.legalName)));
                SelectNote(number);
                PressF5(User::Need("Grade2"));
            }
            user_.Photograph(User::Need("FormPrincipal"), "Seleção");
            // Both counts are taken before the click that opens the manifest's dialog, since later
            // steps recognise the new manifest and the new page by a count that has grown.
            manifestsBefore_ = Manifests(Judge()).size();
            printedBefore_ = PrintJobs(world_);
            User::Click(User::Need<QAbstractButton>("BtEmitirMDFe"));
        });
    Add(
        "send the manifest" + load, [] { return User::Find("TFormMDFe"); },
        [this] {
            auto& pages = *User::Need("TFormMDFe").findChild<QTabWidget*>("PageControl1");
            // Each tab is shown in turn for its photograph, named by its title without the "&"
            // that marks a keyboard shortcut. The dialog is then put back on its first tab before
            // the sending.
            for (int page = 0; page < pages.count(); ++page) {
                pages.setCurrentIndex(page);
                user_.Photograph(User::Need("TFormMDFe"), pages.tabText(page).remove('&'));
            }
            pages.setCurrentIndex(0);
            auto* unloading = User::Need("TFormMDFe").findChild<QComboBox*>("CUFDest");
            if (!unloading)
                throw EMissingWidget("The manifest's dialog asks for no unloading state.");
            // An index below 0 means that no state is chosen. A choice the dialog already made is
            // kept, and otherwise the first in the list is taken.
            if (unloading->currentIndex() < 0)
                unloading->setCurrentIndex(0);
            User::Click(User::Need<QAbstractButton>("BtEnviar"));
        });
    // The DAMDFE opens in its preview, from which the user prints it and closes it.
    Add(
        "print the DAMDFE from its preview" + load, [] { return User::Find("ReportPreview"); },
        [this] {
            QWidget& preview = User::Need("ReportPreview");
            user_.Photograph(preview, "DAMDFE");
            User::Click(*preview.findChild<QAbstractButton*>("BtImprimir"));
        });
    // Waits for a new PDF as well as for the window, so the preview is not closed while its print
    // is still on the way.
    Add(
        "close the preview once printed" + load,
        [this] { return User::Find("ReportPreview") && PrintJobs(world_) > printedBefore_; },
        [] { User::Click(*User::Need("ReportPreview").findChild<QAbstractButton*>("BtFechar")); });
    Add(
        "see the manifest authorised, recorded, stored and printed" + load,
        [this] { return !User::Find("TFormMDFe") && !User::OpenBox() && Manifests(Judge()).size() > manifestsBefore_; },
        [this] {
            // The count has grown since manifestsBefore_ was taken, so the last manifest is the
            // one just sent.
            const DocumentRecord manifest = Manifests(Judge()).back();
            manifestKey_ = manifest.key;
            // It carries the marked notes, and no other.
            std::size_t carried = 0;
            // Counts the opening tags, each search starting one character past the last find. The
            // count works with the loop below: for two marked notes, both keys must be found and
            // the count must be 2, so an extra note fails even when the marked ones are there.
            for (auto at = manifest.signedText.find("<chNFe>"); at != std::string::npos;
                 at = manifest.signedText.find("<chNFe>", at + 1))
                ++carried;
            for (const std::string& key : markedKeys_)
                if (key.empty() || manifest.signedText.find("<chNFe>" + key + "</chNFe>") == std::string::npos)
                    throw std::runtime_error("The manifest " + manifestKey_ + " does not carry the marked note " + key);
            if (carried != markedKeys_.size())
                throw std::runtime_error("The manifest " + manifestKey_ + " carries " + std::to_string(carried) +
                                         " notes, not the " + std::to_string(markedKeys_.size()) + " marked");
            // Status and protocol are joined into one text, so a single comparison covers both,
            // and the row must carry the very protocol that the authority gave.
            const std::string row =
                One(world_, "SELECT STATUS || ' ' || PROTOCOLO FROM MDFE WHERE CHAVE = '" + manifestKey_ + "'");
            if (row != "AUTORIZADO " + manifest.protocolNumber)
                throw std::runtime_error("The MDFE row of " + manifestKey_ + " holds \"" + row + "\"");
            Verify(world_, StoredFile(world_, manifestKey_, "-mdfe.xml"), "infMDFe");
            if (PrintJobs(world_) <= printedBefore_)
                throw std::runtime_error("No DAMDFE went to the printer.");
        });
}

// Ends the manifest in manifestKey_, by closing it or by cancelling it. The flag is settled at
// planning time and changes the menu entry, the question asked, the event code and the expected
// states; the other steps are shared.
void Walkthrough::PlanManifestEnd(bool close) {
    const std::string what = close ? "close" : "cancel";
    Add(
        "turn to the issued manifests to " + what + " one", [] { return !User::OpenBox(); },
        [] {
            User::Need<QTabWidget>("PageControl1").setCurrentIndex(2);
            User::Click(User::Need<QAbstractButton>("BtConsultarMDFe"));
        });
    Add(
        what + " the manifest",
        [this] {
            // A grid not yet there or not yet filled makes the condition false, so the step goes
            // on waiting. SelectManifest would raise in the same case, which is why the row is
            // looked for here first.
            const auto* manifests = User::Find<QAbstractItemView>("Grade3");
            if (!manifests)
                return false;
            for (int row = 0; row < User::RowCount(*manifests); ++row)
                if (User::CellText(*manifests, row, "Chave").toStdString() == manifestKey_)
                    return true;
            return false;
        },
        [this, close] {
            SelectManifest(manifestKey_);
            user_.Photograph(User::Need("FormPrincipal"), "MDF-e Emitidos");
            PickEntry("BtMDFe", close ? "Encerrar" : "Cancelar");
        });
    if (close)
        Add(
            "choose where the manifest closes", [] { return User::Find<QComboBox>("Lista"); },
            [this] {
                auto& places = User::Need<QComboBox>("Lista");
                places.setCurrentIndex(0);
                // The list's top-level window is the dialog itself, which is how it is reached
                // without knowing its name. The first place offered is good enough, as the checks
                // below do not depend on it.
                auto& dialog = *qobject_cast<QDialog*>(places.window());
                user_.Photograph(dialog, "Encerramento");
                User::Confirm(dialog, "OK");
            });
    else
        PlanAnswer("justify the manifest's cancellation", "Justificativa",
                   [] { return QString("CARGA DEVOLVIDA AO REMETENTE"); });
    // For a manifest 110112 is the closing and 110111 the cancellation. The pointer is to a
    // literal, so the steps can keep it after this method returns.
    const char* code = close ? "110112" : "110111";
    Add(
        "read the authority's answer to the manifest's event", [code] { return BoxSays(code); },
        [this, close] {
            user_.Photograph(*User::OpenBox(), close ? "Encerramento" : "Cancelamento de MDF-e");
            User::PressBox(*User::OpenBox(), "OK");
        },
        true);
    Add(
        "see the manifest " + std::string(close ? "closed" : "cancelled") + " at the authority, in its row and stored",
        [] { return !User::OpenBox(); },
        [this, close, code] {
            const auto manifest = Judge().Document(manifestKey_);
            if (!manifest || manifest->state != (close ? DocumentRecord::Closed : DocumentRecord::Cancelled))
                throw std::runtime_error("The authority does not hold the manifest " + manifestKey_ + " as " +
                                         (close ? "closed" : "cancelled"));
            const std::string status = One(world_, "SELECT STATUS FROM MDFE WHERE CHAVE = '" + manifestKey_ + "'");
            if (status != (close ? "ENCERRADO" : "CANCELADO"))
                throw std::runtime_error("The MDFE row of " + manifestKey_ + " says " + status);
            Verify(world_, StoredFile(world_, code + manifestKey_, "-procEventoMDFe.xml"), "infEvento");
            // The manifest's own file is verified again beside the event's, to see that ending it
            // left the signed original intact.
            Verify(world_, StoredFile(world_, manifestKey_, "-mdfe.xml"), "infMDFe");
        });
}

// Cancels a manifest when the authority's answer is lost on the way, and sees the desk learn the
// outcome by asking and not by sending again. It needs a manifest still open in manifestKey_.
void Walkthrough::PlanCancelledManifestRefresh() {
    // The first step fills these and the last one reads them, long after this method has returned.
    // The lambdas copy the shared pointers, so both steps see the same values.
    auto proofs = std::make_shared<FileContents>();
    auto sent = std::make_shared<std::size_t>();
    Add(
        "turn to the issued manifests to cancel one, whose answer will be lost", [] { return !User::OpenBox(); },
        [this, proofs, sent] {
            *proofs = ManifestProofs(world_, manifestKey_);
            *sent = world_.TheAuthority().Requests(Service::MdfeEvent).size();
            // The fault must be in place before the cancellation is sent. The request still
            // reaches the authority, as the last step expects the manifest to be cancelled there.
            world_.TheAuthority().Inject(Service::MdfeEvent, {Fault::Drop});
            User::Need<QTabWidget>("PageControl1").setCurrentIndex(2);
            User::Click(User::Need<QAbstractButton>("BtConsultarMDFe"));
        });
    Add(
        "cancel the manifest once more", [] { return User::Find<QAbstractItemView>("Grade3"); },
        [this] {
            SelectManifest(manifestKey_);
            PickEntry("BtMDFe", "Cancelar");
        });
    PlanAnswer("justify the cancellation", "Justificativa", [] { return QString("VIAGEM SUSPENSA PELO CLIENTE"); });
    Add(
        "read that the authority's answer did not arrive", [] { return BoxSays("consulte a situação do MDF-e"); },
        [this] {
            user_.Photograph(*User::OpenBox(), "Cancelamento sem resposta");
            User::PressBox(*User::OpenBox(), "OK");
        },
        true);
    // This box follows the first without any further click on the desk: the desk asks for the
    // manifest's situation by itself once the lost answer has been acknowledged.
    Add(
        "read the authority's word on the manifest, asked at once",
        [] { return BoxSays("Situação do MDF-e na SEFAZ"); },
        [this] {
            user_.Photograph(*User::OpenBox(), "Cancelamento consultado");
            User::PressBox(*User::OpenBox(), "OK");
        },
        true);
    // The row's status is part of the condition, so the checks begin only once the desk has
    // written down what it learned.
    Add(
        "see the manifest cancelled at the authority and in its row, archived with its cancellation, its proofs as "
        "they were",
        [this] {
            return !User::OpenBox() &&
                   One(world_, "SELECT STATUS FROM MDFE WHERE CHAVE = '" + manifestKey_ + "'") == "CANCELADO";
        },
        [this, proofs, sent] {
            const auto manifest = world_.TheAuthority().Document(manifestKey_);
            if (!manifest || manifest->state != DocumentRecord::Cancelled)
                throw std::runtime_error("The authority does not hold the manifest " + manifestKey_ + " as cancelled");
            // Exactly one more request than before may have been made: if 2 were counted at the
            // start, 3 is right, and 4 would mean that the desk sent the cancellation again.
            if (world_.TheAuthority().Requests(Service::MdfeEvent).size() != *sent + 1)
                throw std::runtime_error("The manifest's cancellation was sent more than once");
            Require(ChangedFiles(*proofs, ManifestProofs(world_, manifestKey_)), "The refresh changed a stored proof");
            // The aggregate keeps the manifest and its cancellation in one file, each with its own
            // signature. Verify is therefore told which document's signature to check, once for
            // the manifest and once for the event.
            const std::string aggregate = StoredFile(world_, manifestKey_, "-MDFeDFe.xml");
            Verify(world_, aggregate, "infMDFe", "MDFe");
            Verify(world_, aggregate, "infEvento", "eventoMDFe");
            // The signature checks would pass for any signed event, so the type is searched for as
            // well, to know that it is the cancellation.
            if (platform::ReadFile(aggregate).find("<tpEvento>110111</tpEvento>") == std::string::npos)
                throw std::runtime_error(aggregate + " holds no cancellation");
        });
}

// Follows a supplier's note from the authority to the firm: listed, downloaded, then confirmed by
// the firm. supplierKey_ is set by the first step and used by the later ones to find the row, the
// files and the authority's record.
void Walkthrough::PlanAddressedNote() {
    Add(
        "have a supplier issue a note to the firm", [] { return !User::OpenBox(); },
        [this] {
            supplierKey_ = world_.TheAuthority().AddSupplierNote(
                {.recipientCnpj = kNormalEmitter.cnpj, .recipientName = kNormalEmitter.legalName});
            User::Need<QTabWidget>("PageControl1").setCurrentIndex(1);
            User::Choose(User::Need<QComboBox>("CRazao"), kNormalEmitter.legalName);
            PickEntry("BtArquivosXML", "Destinadas");
        });
    Add(
        "ask the authority for the notes addressed to the firm", [] { return User::Find("TFormDestinadas"); },
        [] { User::Click(ButtonOf("TFormDestinadas", "BtEnviar")); });
    Add(
        "read the authority's answer about the addressed notes", [] { return User::OpenBox() != nullptr; },
        [this] {
            user_.Photograph(*User::OpenBox(), "Destinadas");
            User::PressBox(*User::OpenBox(), "OK");
        },
        true);
    Add(
        "download the supplier's note", [] { return !User::OpenBox() && User::Find("GradeNFE"); },
        [this] {
            auto& notes = User::Need<QAbstractItemView>("GradeNFE");
            int row = 0;
            // Stops at the supplier's key or at the end of the list; a row equal to the row count
            // means that the key was not found, and selecting it would be out of range.
            while (row < User::RowCount(notes) && User::CellText(notes, row, "Chave").toStdString() != supplierKey_)
                ++row;
            if (row == User::RowCount(notes))
                throw EMissingWidget("The supplier's note " + supplierKey_ + " is not listed.");
            User::SelectRow(notes, row);
            user_.Photograph(User::Need("TFormDestinadas"));
            User::Click(ButtonOf("TFormDestinadas", "BtDownload"));
        });
    Add(
        "read the authority's answer to the download", [] { return User::OpenBox() != nullptr; },
        [] { User::PressBox(*User::OpenBox(), "OK"); }, true);
    Add(
        "see the supplier's note stored whole, and manifest on it", [] { return !User::OpenBox(); },
        [this] {
            // The path is built directly and not through StoredFile, so the note must lie in the
            // save folder itself under exactly this name. The signature covers infNFe, so a file
            // cut short or altered there is refused.
            Verify(world_, world_.Path("documents/") + supplierKey_ + "-nfe.xml", "infNFe");
            User::Click(ButtonOf("TFormDestinadas", "BtManifestacao"));
        });
    Add(
        "confirm the operation", [] { return User::Find("TFormManifestacao"); },
        [this] {
            auto& types = *User::Need("TFormManifestacao").findChild<QComboBox*>("CTipo");
            // 210200 is the recipient's confirmation of the operation. The same code is then
            // expected in the answer's box, in the authority's event and in the stored file's
            // name.
            User::Choose(types, "210200");
            user_.Photograph(User::Need("TFormManifestacao"));
            User::Click(ButtonOf("TFormManifestacao", "BtEnviar"));
        });
    Add(
        "read the authority's answer to the manifestation", [] { return BoxSays("210200"); },
        [this] {
            user_.Photograph(*User::OpenBox(), "Manifestação");
            User::PressBox(*User::OpenBox(), "OK");
        },
        true);
    Add(
        "see the confirmation registered and stored, and close the addressed notes",
        [] { return !User::OpenBox() && !User::Find("TFormManifestacao"); },
        [this] {
            const auto note = world_.TheAuthority().Document(supplierKey_);
            // The firm's CNPJ must be in the signed text as well, since the type alone would not
            // show on whose behalf the event was made.
            if (!note || std::ranges::none_of(note->events, [](const EventRecord& event) {
                    return event.type == "210200" && event.signedText.find(kNormalEmitter.cnpj) != std::string::npos;
                }))
                throw std::runtime_error("The authority holds no confirmation by the firm of " + supplierKey_);
            Verify(world_, StoredFile(world_, "210200" + supplierKey_, "-procEventoNFe.xml"), "infEvento");
            User::Click(ButtonOf("TFormDestinadas", "BtFechar"));
        });
    // The desk keeps the NSU asked for once the dialog's loop has ended, which is a moment after it is hidden.
    Add(
        "see the firm's last NSU kept",
        [this] {
            // The condition does the whole check and is tested against the database: the value
            // must be there and hold digits alone. An empty one means that the desk has not stored
            // it yet, so the step goes on waiting.
            const std::string nsu = One(
                world_, fmt::format("SELECT ULTNSU FROM EMITENTE_NFE WHERE RAZAO = '{}'", kNormalEmitter.legalName));
            return !User::Find("TFormDestinadas") && !nsu.empty() &&
                   nsu.find_first_not_of("0123456789") == std::string::npos;
        },
        [] {});
}

} // namespace emissor::sandbox
