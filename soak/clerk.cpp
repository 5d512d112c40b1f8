/*
 * Acts as a user of the desk inside the host's window, following orders read from standard input.
 * Hear cuts the input into lines for orders_, Obey turns an order into operations in planned_, and
 * StartNext runs these one at a time. While an operation's act waits in a nested event loop, the
 * other timer calls Answer, which looks up the windows' answers through current_. The next order
 * is taken when planned_ is empty, so the operations of two orders do not mix. Whatever goes wrong
 * ends in Stop, which leaves the process at once with status 3.
 */
#include "soak/clerk.h"

#include "sandbox/database/databases.h"
#include "sandbox/database/firm.h"
#include "sandbox/host/desk_steps.h"
#include "sandbox/host/user.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace emissor::soak {
namespace {

using sandbox::User;

// Long enough for a send under the sanitizers, which polls the authority for its receipt.
constexpr qint64 kOperationMilliseconds = 180'000;
constexpr char kEmitter[] = "ATLANTICO BIKE E MOTO PECAS LTDA";

// Flushed line by line, because standard output into a pipe is buffered in blocks: a reader would
// wait for a line already said, and a kill would lose it.
void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void ChooseEmitter() {
    User::Choose(User::Need<QComboBox>("CRazao"), kEmitter);
}

// Callers use page 0 for the orders, 1 for the notes and 2 for the manifests.
void TurnTo(int page) {
    User::Need<QTabWidget>("PageControl1").setCurrentIndex(page);
}

/// Answers a box whose text holds `text` by pressing `button`.
std::function<bool(QWidget&)> BoxAnswer(QString text, QString button) {
    // Captured by value, since the function is kept in an operation's responders and runs long
    // after this call has returned.
    return [text, button](QWidget& window) {
        auto* box = qobject_cast<QMessageBox*>(&window);
        // A part of the text is enough, so a box whose wording also carries numbers or names still
        // matches. Another box is left to the next responder.
        if (!box || !box->text().contains(text))
            return false;
        User::PressBox(*box, button);
        return true;
    };
}

/// Gives the input dialog that asks with that prompt the text.
std::function<bool(QWidget&)> InputAnswer(QString prompt, QString text) {
    return [prompt, text](QWidget& window) {
        auto* dialog = qobject_cast<QInputDialog*>(&window);
        if (!dialog || dialog->labelText() != prompt)
            return false;
        dialog->setTextValue(text);
        // Accepting waits for the next turn of the event loop, so that Answer can still mark the
        // window before it closes. With the dialog as context, the call is dropped if the dialog
        // is gone by then.
        QTimer::singleShot(0, dialog, &QDialog::accept);
        return true;
    };
}

/// Whenever something is printed, the printer is a file.
bool PrintToFile(QWidget& window, const std::string& file) {
    if (!window.inherits("QPrintDialog"))
        return false;
    // The name is typed only into a field that is there and visible; otherwise the dialog is
    // confirmed as it stands.
    if (auto* name = window.findChild<QLineEdit*>("filename"); name && name->isVisible())
        User::Type(*name, QString::fromStdString(file));
    User::Confirm(*qobject_cast<QDialog*>(&window), "Imprimir");
    return true;
}

/// A DANFE or DAMDFE opens in its preview, which the clerk closes unprinted.
bool ClosePreview(QWidget& window) {
    if (window.objectName() != "ReportPreview")
        return false;
    if (auto* close = window.findChild<QAbstractButton*>("BtFechar"))
        User::Click(*close);
    return true;
}

} // namespace

// The opening of the desk is planned here, ahead of whatever order arrives, so "ready" is said
// before the first order is obeyed.
Clerk::Clerk(sandbox::HostWindow& host, std::string folder)
    : host_(host), folder_(std::move(folder)), input_(STDIN_FILENO, QSocketNotifier::Read) {
    QObject::connect(&input_, &QSocketNotifier::activated, [this] { Hear(); });
    // Two timers: the starter's slot runs an operation to its end, and while it does, only the other's fires.
    QObject::connect(&starter_, &QTimer::timeout, [this] { StartNext(); });
    QObject::connect(&answerer_, &QTimer::timeout, [this] { Answer(); });
    planned_.push_back({.name = "open the desk from the host's menu",
                        .act =
                            [this] {
                                auto* entry = host_.findChild<QAction*>("ModuleEntry");
                                // An exception from act is caught in StartNext and becomes a Stop
                                // that names the operation.
                                if (!entry || !entry->isEnabled())
                                    throw sandbox::EMissingWidget("The host's menu has no enabled entry.");
                                entry->trigger();
                            },
                        .done =
                            [this](const std::string&) {
                                if (!User::Find("FormPrincipal") ||
                                    !host_.OpenInstances().contains(host_.LastInstance()))
                                    Stop("The desk did not open inside the host's window.");
                                Say("ready");
                            }});
    // Each tick obeys one order or runs one operation, so control returns to the event loop
    // between two operations.
    starter_.start(20);
    answerer_.start(20);
}

// Reads once for each notification, so it does not block, and keeps an unfinished line for the
// next read: "work 1\nimp" puts "work 1" into orders_ and leaves "imp" in heard_. It may run
// inside an operation's nested loop, which is why it queues orders and does not obey them.
void Clerk::Hear() {
    char bytes[512];
    const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
    // Zero is the end of the input. The notifier is switched off because an ended input stays
    // readable and would wake it again and again.
    if (count <= 0) {
        // Whoever gave the orders is gone.
        input_.setEnabled(false);
        QApplication::exit(0);
        return;
    }
    heard_.append(bytes, static_cast<std::size_t>(count));
    for (auto end = heard_.find('\n'); end != std::string::npos; end = heard_.find('\n')) {
        orders_.push_back(heard_.substr(0, end));
        heard_.erase(0, end + 1);
    }
}

void Clerk::Obey(const std::string& order) {
    // The number given to substr is the length of the prefix, with its last space: 11 here, 12 for
    // "import mdfe " and 5 for "work ".
    if (order.starts_with("import nfe "))
        return PlanImport(order.substr(11), false);
    if (order.starts_with("import mdfe "))
        return PlanImport(order.substr(12), true);
    // stoi stops at the first character that is no digit, so "work 12 manifest-first" gives 12 and
    // true.
    if (order.starts_with("work "))
        return PlanWork(std::stoi(order.substr(5)), order.ends_with(" manifest-first"));
    Stop("An order that the clerk does not know: " + order);
}

void Clerk::StartNext() {
    if (current_)
        return;
    if (planned_.empty()) {
        if (orders_.empty())
            return;
        const std::string order = orders_.front();
        // Taken off before it is obeyed, because PlanWork puts its successor at the front of the
        // same queue.
        orders_.pop_front();
        return Obey(order);
    }
    // Moved into a local that lives until the end of this call: current_ points to it while Answer
    // reads it from the nested loop, whatever happens to planned_.
    const Operation operation = std::move(planned_.front());
    planned_.pop_front();
    Say("doing " + operation.name);
    current_ = &operation;
    noted_.clear();
    since_.start();
    try {
        operation.act();
    } catch (const std::exception& error) {
        // Stop does not return, so done below runs only after an act that raised nothing.
        Stop(operation.name + ": " + error.what());
    }
    // From here on a new window counts as opened outside every operation, and done can judge the
    // finished result.
    current_ = nullptr;
    operation.done(noted_);
}

void Clerk::Answer() {
    // since_ starts with the operation and is not reset by an answered window, so the 180 seconds
    // cover the operation as a whole.
    if (current_ && since_.elapsed() > kOperationMilliseconds)
        Stop(current_->name + ": nothing happened for " + std::to_string(kOperationMilliseconds / 1000) + " seconds");
    // The window that waits for the clerk, and a report's preview, which waits without holding the rest.
    for (QWidget* window : {QApplication::activeModalWidget(), User::Find("ReportPreview")}) {
        // An answered window may stay up for a few ticks until it closes. The mark on it keeps the
        // next tick from answering it a second time.
        if (!window || window->property("soakAnswered").toBool())
            continue;
        if (!current_)
            Stop("A window opened outside every operation: " + window->windowTitle().toStdString());
        // A window that got no answer stays unmarked and is tried again at the next tick, 20 ms
        // later.
        if (Respond(*window))
            window->setProperty("soakAnswered", true);
    }
}

// The operation's own responders come first, then the windows common to all operations, and last
// the message boxes nobody claimed. The first that returns true ends the search.
bool Clerk::Respond(QWidget& window) {
    try {
        for (const auto& responder : current_->responders)
            if (responder(window))
                return true;
        if (PrintToFile(window, folder_ + "printed/impressora.pdf") || ClosePreview(window))
            return true;
    } catch (const std::exception& error) {
        Stop(current_->name + ": " + error.what());
    }
    auto* box = qobject_cast<QMessageBox*>(&window);
    if (!box)
        return false; // the progress of a call, which ends by itself
    // For most operations an unexpected box means failure. An import sets notesBoxes, and its done
    // reports the collected texts.
    if (!current_->notesBoxes)
        Stop(current_->name + ": the desk says \"" + box->text().toStdString() + "\"");
    // Two boxes "A" and "B" leave "A B ". A box that a responder answered is not noted.
    noted_ += box->text().toStdString() + " ";
    User::Click(*box->buttons().front());
    return true;
}

// Callers count on it not returning: Answer uses current_ right after the check that stops when it
// is null. _Exit runs no destructors and no exit handlers, so it can be called from deep inside
// nested event loops.
void Clerk::Stop(const std::string& reason) const {
    std::fprintf(stderr, "The clerk stopped: %s\n", reason.c_str());
    std::fflush(stderr);
    std::_Exit(3);
}

void Clerk::PlanImport(const std::string& file, bool manifest) {
    const auto chooseFile = [file](QWidget& window) {
        auto* dialog = qobject_cast<QFileDialog*>(&window);
        if (!dialog || dialog->objectName() != "OpenDialog1")
            return false;
        dialog->selectFile(QString::fromStdString(file));
        QTimer::singleShot(0, dialog, &QDialog::accept);
        return true;
    };
    // The three listed windows are expected and leave no trace in noted_. Another box adds its
    // text, so an empty noted_ means "imported" and a filled one "import failed: " with the
    // reason.
    planned_.push_back(
        {.name = manifest ? "import a manifest" : "import a note",
         .act =
             [manifest] {
                 TurnTo(manifest ? 2 : 1);
                 ChooseEmitter();
                 if (manifest)
                     sandbox::MenuEntry("BtMDFe", "Importar").trigger();
                 else
                     sandbox::MenuEntry("BtArquivosXML", "Arquivo XML").trigger();
             },
         .responders = {chooseFile, BoxAnswer("Deseja consultar diretamente na Receita?", "Sim"),
                        // The numbers that a kill left unused are gaps, which the desk points out after an import.
                        BoxAnswer("Há um salto de notas", "OK")},
         .notesBoxes = true,
         .done = [](const std::string& noted) { Say(noted.empty() ? "imported" : "import failed: " + noted); }});
}

// Uses up three orders a round: "work 10" issues and cancels 10, issues 11 and 12, sends their
// manifest, and queues "work 13". An issue is planned ahead of whatever needs its note.
void Clerk::PlanWork(int order, bool manifestFirst) {
    // The lists of notes grow longer with every round, so whichever part comes first gets most of the kills.
    const auto cancellation = [this, order] {
        PlanIssue(order);
        PlanCancel(order);
    };
    if (!manifestFirst)
        cancellation();
    PlanIssue(order + 1);
    PlanIssue(order + 2);
    PlanManifest({order + 1, order + 2});
    if (manifestFirst)
        cancellation();
    // Put at the front, so once a work order has begun, orders that wait behind it do not get
    // their turn. The suffix is carried along to keep the same sequence in each round.
    orders_.push_front("work " + std::to_string(order + 3) + (manifestFirst ? " manifest-first" : ""));
}

// Asked when an operation runs, not when it is planned, because the note's number does not exist
// before the issue. PlanIssue takes 0 as "no note yet".
int Clerk::NoteOf(int order) const {
    return std::stoi(sandbox::SelectFrom(folder_ + "main.fdb", "SELECT NUMERO_NFE FROM PEDIDOS_MESTRE WHERE PEDIDO = ?",
                                         {{.value = order}})
                         .RowAt(0)
                         .AsString(0));
}

void Clerk::ListNotes() const {
    TurnTo(1);
    // Only the notes marked for the manifest before would be listed, and F6 unmarks them all.
    if (auto& selection = User::Need<QCheckBox>("CSelecao"); selection.isChecked()) {
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack.
        QKeyEvent unmark(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
        QApplication::sendEvent(&User::Need("Grade2"), &unmark);
        selection.setChecked(false);
    }
    ChooseEmitter();
    User::Need<QAbstractButton>("BtArquivosXML").click();
}

void Clerk::PlanIssue(int order) {
    const auto fill = [](QWidget& window) {
        if (window.objectName() != "TFormNFe")
            return false;
        User::Choose(User::Need<QComboBox>("CTransportador"), sandbox::kDriverName);
        User::Choose(User::Need<QComboBox>("CVeiculo"), sandbox::kTruckPlate);
        User::Need<QCheckBox>("CDanfe").setChecked(false);
        User::Click(User::Need<QAbstractButton>("BtCriar"));
        return true;
    };
    planned_.push_back({.name = "issue a note",
                        .act =
                            [order] {
                                TurnTo(0);
                                ChooseEmitter();
                                User::Type(User::Need("EPedido"), QString::number(order));
                                User::Need<QAbstractButton>("BtConsultar3").click();
                                auto& orders = User::Need<QAbstractItemView>("Grade");
                                // Guards against issuing a note for another order: the list must
                                // hold one row, and that row must be the order typed in.
                                if (User::RowCount(orders) != 1 || User::CellText(orders, 0, "Pedido").toInt() != order)
                                    throw sandbox::EMissingWidget("The order " + std::to_string(order) +
                                                                  " is not the one listed.");
                                User::SelectRow(orders, 0);
                                // click() runs the desk's slot before it returns, so the dialog is
                                // filled in while act is still under way.
                                User::Need<QAbstractButton>("BtNfe").click();
                            },
                        .responders = {fill},
                        .done =
                            [this, order](const std::string&) {
                                // Success is judged by the firm's database, not by what the desk
                                // shows.
                                if (NoteOf(order) == 0)
                                    Stop("The order " + std::to_string(order) + " has no note after its issue.");
                            }});
}

// Answers three windows: the question, the reason and the final box, known by "110111" in its
// text. A box with another text matches nothing here and stops the clerk.
void Clerk::PlanCancel(int order) {
    planned_.push_back({.name = "cancel a note",
                        .act =
                            [this, order] {
                                ListNotes();
                                sandbox::SelectNote(NoteOf(order));
                                sandbox::MenuEntry("BtOperacaoNFe", "Cancelar").trigger();
                            },
                        .responders = {BoxAnswer("Deseja realmente cancelar essa NFe?", "Sim"),
                                       InputAnswer("Justificativa", "PEDIDO DESISTIDO PELO CLIENTE ANTES DA SAIDA"),
                                       BoxAnswer("110111", "OK")}});
}

void Clerk::PlanManifest(std::vector<int> orders) {
    const auto send = [](QWidget& window) {
        if (window.objectName() != "TFormMDFe")
            return false;
        // A negative index means that nothing is chosen yet; the first entry is taken then, and an
        // existing choice is left alone.
        if (auto* unloading = window.findChild<QComboBox*>("CUFDest"); unloading && unloading->currentIndex() < 0)
            unloading->setCurrentIndex(0);
        auto* button = window.findChild<QAbstractButton*>("BtEnviar");
        if (!button)
            throw sandbox::EMissingWidget("The manifest's dialog has no BtEnviar.");
        User::Click(*button);
        return true;
    };
    planned_.push_back({.name = "send a manifest",
                        .act =
                            [this, orders] {
                                // Also clears the marks of an earlier manifest, so that this one
                                // holds the notes of these orders and no others.
                                ListNotes();
                                auto& notes = User::Need<QAbstractItemView>("Grade2");
                                for (const int order : orders) {
                                    // The key press names no note itself, so the note has to be
                                    // selected before F5 is sent.
                                    sandbox::SelectNote(NoteOf(order));
                                    QKeyEvent mark(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
                                    QApplication::sendEvent(&notes, &mark);
                                }
                                User::Need<QAbstractButton>("BtEmitirMDFe").click();
                            },
                        .responders = {send}});
}

} // namespace emissor::soak
