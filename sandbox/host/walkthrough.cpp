/*
 * Drives one working day through the desk as a list of named steps, each with a condition to wait
 * for, an action and a mark for an expected message box. The constructor builds the list before
 * anything runs; Start then sets off a timer whose ticks test the current step and move on once
 * its action returns. Steps run in the order planned and hand values on through members such as
 * notes_, noteKey_ and printedBefore_, so moving one can break later ones. A failure ends the
 * application with status 1, the last step with 0.
 */
#include "sandbox/host/walkthrough.h"
#include "sandbox/host/desk_steps.h"

#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "sandbox/database/databases.h"
#include "sandbox/database/firm.h"
#include "sandbox/host/judges.h"
#include "sandbox/project_files.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <fmt/format.h>

namespace emissor::sandbox {
namespace {

// Long enough for a send under the sanitizers, which polls the authority for its receipt.
constexpr qint64 kStepMilliseconds = 180'000;

QString Number(int order) {
    return QString::number(order);
}

} // namespace

// The timer fires every 20 ms once Start is called. The lambda may hold this because the
// connection ends with pump_, which is a member.
Walkthrough::Walkthrough(HostWindow& host, World& world) : host_(host), world_(world), user_(world.Path("screens")) {
    pump_.setInterval(20);
    QObject::connect(&pump_, &QTimer::timeout, [this] { Tick(); });
    Plan();
}

// The clock starts before the timer because Tick reads it to decide whether a step has waited too
// long. Nothing moves until the application's event loop runs.
void Walkthrough::Start() {
    waited_.start();
    pump_.start();
}

// The condition may be tested on many ticks, so it should only look; the action runs once. Without
// expectsBox, a message box that is open when the step's turn comes fails the walkthrough.
void Walkthrough::Add(std::string name, std::function<bool()> ready, std::function<void()> act, bool expectsBox) {
    steps_.push_back({std::move(name), std::move(ready), std::move(act), expectsBox});
}

void Walkthrough::Plan() {
    // The day begins without the host's list of distribution centres, which the desk cannot do without.
    const std::string centres = world_.Path("TempData/seg07.data");
    Add(
        "take the host's list of distribution centres away", [] { return true; },
        [centres] { std::filesystem::rename(centres, centres + ".fora"); });
    Add(
        "open the desk from the host's menu", [this] { return !Desk(); }, [this] { OpenFromMenu(); });
    Add(
        "read that the list is missing",
        [] { return User::OpenBox() && User::OpenBox()->text().contains("seg07.data"); },
        [this] {
            user_.Photograph(*User::OpenBox(), "Lista");
            User::PressBox(*User::OpenBox(), "OK");
        },
        true);
    // The press of OK is only queued by the step before, so this waits until the box has really
    // gone. The list must be back before the desk is opened again.
    Add(
        "put the list back", [] { return !User::OpenBox(); },
        [centres] { std::filesystem::rename(centres + ".fora", centres); });
    PlanOpening(" again");
    Add(
        "maximise the host's window", [] { return true; }, [this] { host_.showMaximized(); });
    // The new size reaches the desk through later events, so the geometry is compared on every
    // tick until it matches the host's area.
    Add(
        "see the desk fill the maximised window",
        [this] { return host_.isMaximized() && Desk() && Desk()->geometry() == host_.ModuleArea()->rect(); }, [] {});
    // The normal emitter reaches the database directly.
    PlanNote(kNormalEmitter.legalName, orders::kInStateCompany);
    PlanNote(kNormalEmitter.legalName, orders::kInStatePerson);
    PlanNote(kNormalEmitter.legalName, orders::kInterstateCompany);
    PlanNote(kNormalEmitter.legalName, orders::kInterstatePerson);
    // A refusal is shown, leaves nothing behind, and the order goes out once it is put right.
    PlanRefusal(kNormalEmitter.legalName, orders::kSmallInState);
    // The same order as in the refusal, sent again without the fault. It passes only if the
    // refusal left the order free to be issued.
    PlanNote(kNormalEmitter.legalName, orders::kSmallInState);
    PlanClosing();
    // The Simples emitter, once the desk has been opened again, through the host's web server.
    Add(
        "send the desk's connections through the host's web server", [] { return true; },
        [this] { world_.UseHttpRoad(true); });
    PlanOpening(" once more");
    PlanNote(kSimplesEmitter.legalName, orders::kSimplesInState);
    PlanNote(kSimplesEmitter.legalName, orders::kSimplesInterstate);
    Add(
        "see that the host's web server carried the desk's statements", [] { return true; },
        [this] {
            // Without this check, a desk that still reached the database directly would issue the
            // same notes and the change of road would go unnoticed.
            if (world_.WebRequests() == 0)
                throw std::runtime_error("The host's web server has had no request.");
        });
    PlanChecks();
    PlanReprints();
    PlanOffice();
    PlanNoteOperations();
    PlanEventOffice();
    PlanProductionDay();
    PlanImports();
    PlanDayEndRebuild();
    Add(
        "judge the signer of every stored note, manifest, event and voiding: its emitter or author, under the "
        "sandbox's root",
        [] { return true; }, [this] { Require(JudgeStoredSigners(world_), "Not every stored document holds:"); });
    PlanDayEnd();
    PlanClosing();
    Add(
        "leave", [] { return true; },
        [this] {
            // The sum comes from notes_, which grows as notes are authorised, and not from
            // planned_, which was already complete before the first step.
            int issued = 0;
            for (const auto& [emitter, count] : notes_)
                issued += count;
            std::printf("The walkthrough issued %d notes. What it left is in %s\n", issued, world_.Path().c_str());
            if (!HasOfficialSchemas())
                std::printf(
                    "The notes were not judged by the official schemas, which EMISSOR_SCHEMAS does not name.\n");
            QApplication::exit(0);
        });
}

// The trigger is queued so that the step's action returns first. Opening the desk can show a modal
// box, as it does when the list is missing, and Tick moves on to the step that reads the box only
// after the action has returned.
void Walkthrough::OpenFromMenu() {
    auto* entry = host_.findChild<QAction*>("ModuleEntry");
    if (!entry || !entry->isEnabled())
        throw EMissingWidget("The host's menu has no enabled entry for the plug-in.");
    QTimer::singleShot(0, entry, &QAction::trigger);
}

// The suffix only tells the repeated openings apart in the printed steps and in a failure's
// message. The desk counts as open when it is visible and the host lists its last instance among
// the open ones.
void Walkthrough::PlanOpening(const std::string& again) {
    Add(
        "open the desk from the host's menu" + again, [] { return !Desk(); }, [this] { OpenFromMenu(); });
    Add(
        "see the desk inside the host's window" + again,
        [this] { return Desk() && host_.OpenInstances().contains(host_.LastInstance()); },
        [this] {
            if (User::Need("FormPrincipal").parentWidget() != host_.ModuleArea())
                throw EMissingWidget("The desk does not live in the host's window.");
            user_.Photograph(User::Need("FormPrincipal"), "Emissão");
            user_.Photograph(host_, "Emissão");
        });
}

// The steps shared by a note that should pass and one that should be refused. They end with the
// press of BtCriar and leave the outcome to the caller's next step. The emitter's name is captured
// as a pointer, so its text must outlive the plan.
void Walkthrough::PlanSending(const char* emitter, int order) {
    const std::string note = " for order " + std::to_string(order);
    Add(
        "choose the emitter" + note, [] { return User::Find("CRazao"); },
        [emitter] { User::Choose(User::Need<QComboBox>("CRazao"), emitter); });
    Add(
        "look the order up" + note, [] { return User::Find("EPedido"); },
        [order] {
            User::Type(User::Need("EPedido"), Number(order));
            User::Click(User::Need<QPushButton>("BtConsultar3"));
        });
    Add(
        "select the order" + note,
        [order] {
            // Asking for a single row with this very order number keeps the result of an earlier
            // search from being taken for the new one while the query is still to be answered.
            const auto& orders = User::Need<QAbstractItemView>("Grade");
            return User::RowCount(orders) == 1 && User::CellText(orders, 0, "Pedido").toInt() == order;
        },
        [] {
            User::SelectRow(User::Need<QAbstractItemView>("Grade"), 0);
            User::Click(User::Need<QAbstractButton>("BtNfe"));
        });
    Add(
        "fill the issue dialog" + note, [] { return User::Find("TFormNFe"); },
        [this] {
            user_.Photograph(User::Need("TFormNFe"));
            User::Choose(User::Need<QComboBox>("CTransportador"), kDriverName);
            User::Choose(User::Need<QComboBox>("CVeiculo"), kTruckPlate);
            User::Need<QCheckBox>("CDanfe").setChecked(true);
            User::Click(User::Need<QAbstractButton>("BtCriar"));
        });
}

// planned_ grows while the list is built and notes_ while it runs. PlanReprints needs the first to
// know how many steps to add, and the list checks compare the grid with the second.
void Walkthrough::PlanNote(const char* emitter, int order) {
    ++planned_[emitter];
    PlanSending(emitter, order);
    // The dialog must have closed with no box open. If the authority refuses the note, the box
    // fails this step in Tick, with the refusal's text as the reason.
    Add(
        "see the note authorised for order " + std::to_string(order),
        [] { return !User::Find("TFormNFe") && !User::OpenBox(); }, [this, emitter] { ++notes_[emitter]; });
}

// Sets a fault, sends the order and expects the box, then checks that the database is as it was.
// It calls PlanSending and not PlanNote, so a refused note is counted in neither planned_ nor
// notes_.
void Walkthrough::PlanRefusal(const char* emitter, int order) {
    const std::string note = " for order " + std::to_string(order);
    Add(
        "have the authority refuse the next note", [] { return true; },
        [this] {
            // Taken before the order is sent, for the comparison after the box has been closed.
            recordedBefore_ = Recorded();
            world_.TheAuthority().Inject(Service::Batch,
                                         {Fault::Verdict, 233, "Rejeição: IE do destinatário não cadastrada"});
        });
    PlanSending(emitter, order);
    Add(
        "read why the authority refused the note" + note,
        [] { return User::OpenBox() && User::OpenBox()->text().contains("IE do destinatário não cadastrada"); },
        [this] {
            user_.Photograph(*User::OpenBox(), "Rejeição");
            User::PressBox(*User::OpenBox(), "OK");
        },
        true);
    Add(
        "close the issue dialog, with nothing recorded" + note,
        [] { return User::Find("TFormNFe") && !User::OpenBox(); },
        [this] {
            if (Recorded() != recordedBefore_)
                throw std::runtime_error("The refused note was recorded.");
            // The log is in Windows-1252, where "á" is the one byte E1, while this source's text
            // holds it in UTF-8 as C3 A1. Searching without the conversion would never find the
            // message.
            const std::string log = platform::Windows1252ToUtf8(platform::ReadFile(world_.Path("KVTError.log")));
            if (log.find("IE do destinatário não cadastrada") == std::string::npos)
                throw std::runtime_error("The error log beside the host does not hold the refusal.");
            User::Click(User::Need<QAbstractButton>("BtFechar"));
        });
}

// Joins the count of rows in NFE with the sum of the emitters' counters, so the text changes when
// a note is stored and also when only a number has been used up.
std::string Walkthrough::Recorded() const {
    return SelectFrom(world_.DatabaseLocation(), "SELECT COUNT(*), MAX(NUMERO) FROM NFE").RowAt(0).AsString(0) + " " +
           SelectFrom(world_.DatabaseLocation(), "SELECT SUM(NUMERO_NFE) FROM EMITENTE_NFE").RowAt(0).AsString(0);
}

void Walkthrough::PlanChecks() {
    Add(
        "turn to the issued notes", [] { return User::Find("PageControl1"); },
        [] { User::Need<QTabWidget>("PageControl1").setCurrentIndex(1); });
    for (const char* emitter : {kNormalEmitter.legalName, kSimplesEmitter.legalName}) {
        const std::string whose = std::string(" of ") + emitter;
        Add(
            "list the notes" + whose, [] { return User::Find("BtArquivosXML"); },
            [emitter] {
                User::Choose(User::Need<QComboBox>("CRazao"), emitter);
                User::Click(User::Need<QAbstractButton>("BtArquivosXML"));
            });
        // notes_ is read when the step runs. By then it holds 5 for the normal emitter and 2 for
        // the Simples one, so the first emitter's list, if still shown, cannot pass for the
        // second's.
        Add(
            "find each of them under \"NF-e Emitidas\"" + whose,
            [this, emitter] { return User::RowCount(User::Need<QAbstractItemView>("Grade2")) == notes_[emitter]; },
            [this] {
                user_.Photograph(User::Need("FormPrincipal"), "NF-e Emitidas");
                user_.Photograph(host_, "NF-e Emitidas");
            });
    }
    Add(
        "judge every note by its signature, its schema, its row and its DANFE", [] { return true; },
        [this] {
            const auto failures = JudgeIssuedNotes(world_);
            if (!failures.empty()) {
                // All the failures go into one message, a line for each, because the exception
                // ends the walkthrough and there is no later chance to report the rest.
                std::string all;
                for (const auto& failure : failures)
                    all += "\n  " + failure;
                throw std::runtime_error("Not every note holds:" + all);
            }
        });
}

void Walkthrough::PlanReprints() {
    for (const char* emitter : {kNormalEmitter.legalName, kSimplesEmitter.legalName}) {
        const std::string whose = std::string(" of ") + emitter;
        Add(
            "list the notes for printing them again" + whose, [] { return User::Find("BtArquivosXML"); },
            [emitter] {
                User::Choose(User::Need<QComboBox>("CRazao"), emitter);
                User::Click(User::Need<QAbstractButton>("BtArquivosXML"));
            });
        // The number of steps is fixed here, during planning, when notes_ is still empty. With the
        // notes planned so far that makes 5 rows for the normal emitter and 2 for the Simples one,
        // each with a step to print and a step to compare.
        for (int row = 0; row < planned_[emitter]; ++row) {
            const std::string which = fmt::format(" the note in row {}{}", row + 1, whose);
            Add(
                "print" + which + " from its stored file",
                [this, emitter] { return User::RowCount(User::Need<QAbstractItemView>("Grade2")) == notes_[emitter]; },
                [this, row] {
                    auto& notes = User::Need<QAbstractItemView>("Grade2");
                    // The key and the count of jobs are taken before the entry is picked, because
                    // the next step compares against them once the printing has begun.
                    noteKey_ = User::CellText(notes, row, "Chave").toStdString();
                    printedBefore_ = PrintJobCount();
                    User::SelectRow(notes, row);
                    PickEntry("BtOperacaoNFe", "Imprimir");
                });
            // A new PDF in the folder is the sign that the job came out. The print dialog that
            // appears in between is confirmed by Tick, not by a step.
            Add(
                "see" + which + " printed as it was printed at issue",
                [this] { return !User::OpenBox() && PrintJobCount() > printedBefore_; },
                [this] { Require(JudgeReprintedNote(world_, noteKey_), "The DANFE printed again differs:"); });
        }
    }
}

std::size_t Walkthrough::PrintJobCount() const {
    const auto names = platform::ListFiles(world_.Path("printed"));
    return static_cast<std::size_t>(
        std::ranges::count_if(names, [](const std::string& n) { return n.ends_with(".pdf"); }));
}

// These judges read the database and the save folder as the whole day left them, so they belong
// after every step that issues, cancels or rebuilds a document.
void Walkthrough::PlanDayEnd() {
    Add(
        "see every row of the day agree with its stored file as the parser reads it", [] { return !User::OpenBox(); },
        [this] { Require(JudgeRowsByTheirFiles(world_), "Not every row agrees with its file:"); });
    Add(
        "see every stored note, manifest and event be one well-formed document of its family's namespace",
        [] { return true; },
        [this] { Require(JudgeStoredDocumentsWhole(world_), "Not every stored document is one whole document:"); });
    Add(
        "see every row's key made of its stored document's own fields, with their check digit", [] { return true; },
        [this] { Require(JudgeKeysByTheirFields(world_), "Not every row's key is its document's:"); });
}

void Walkthrough::PlanClosing() {
    Add(
        "close the desk from its corner", [] { return !User::OpenBox(); },
        [] { User::Click(User::Need<QAbstractButton>("BtFecharModulo")); });
    // The host's list and the window are checked separately: the desk could vanish without telling
    // the host, or tell it and stay visible.
    Add(
        "see the host told that the desk closed",
        [this] { return !host_.OpenInstances().contains(host_.LastInstance()) && !Desk(); }, [] {});
}

// The order of the tests matters. The print dialog comes first, as it may appear during any step;
// then an unexpected box, which is reported at once instead of after the time limit; then the
// step's own condition. Only a tick that gets past all of them acts and advances.
void Walkthrough::Tick() {
    if (next_ >= steps_.size())
        return pump_.stop();
    const Step& step = steps_[next_];
    try {
        // Whenever a DANFE is printed, the user confirms the printer. On a machine without one, that is printing to
        // a file, which the dialog proposes in the folder that stands in for the printer, as the job's own file.
        if (QWidget* dialog = QApplication::activeModalWidget(); dialog && dialog->inherits("QPrintDialog")) {
            user_.Photograph(*dialog);
            // The file name shows only when the dialog prints to a file; with a real printer the
            // dialog is simply confirmed.
            if (auto* file = dialog->findChild<QLineEdit*>("filename"); file && file->isVisible()) {
                const std::string proposed = file->text().toStdString();
                // With 0001.pdf already printed, 0002.pdf in the same folder is accepted. Another
                // folder, another extension or the name of an existing file fails, since the job
                // would be lost to the judges or overwrite an earlier one.
                if (platform::FolderOf(proposed) != platform::FolderOf(world_.Path("printed/0001.pdf")) ||
                    !proposed.ends_with(".pdf") || platform::FileExists(proposed))
                    return Fail("the print dialog proposes \"" + proposed + "\" rather than the next job's file in " +
                                world_.Path("printed"));
            }
            // Returns without advancing, so the current step is tested again on the next tick and
            // its waiting time goes on counting.
            return User::Confirm(*qobject_cast<QDialog*>(dialog), "Imprimir");
        }
        if (QWidget* progress = User::Find("TFormStatus"))
            user_.Photograph(*progress);
        if (QMessageBox* box = User::OpenBox(); box && !step.expectsBox)
            return Fail("the desk says \"" + box->text().toStdString() + "\"");
        if (!step.ready()) {
            // The limit is looked at only while the condition is false, so a step that becomes
            // ready late still runs. It is 180 seconds for each step, since the clock restarts
            // whenever one is done.
            if (waited_.elapsed() > kStepMilliseconds)
                Fail("nothing happened for " + std::to_string(kStepMilliseconds / 1000) + " seconds");
            return;
        }
        step.act();
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
    std::printf("%2zu. %s\n", next_ + 1, step.name.c_str());
    std::fflush(stdout);
    // Advancing comes after the action, so when an action throws, next_ still points at the step
    // that Fail has to name.
    ++next_;
    waited_.restart();
}

// The timer stops first, so no further tick acts on the desk while its windows are photographed
// and its dialogs close. next_ must still point at a step, which holds because Tick returns early
// at the end of the list.
void Walkthrough::Fail(const std::string& reason) {
    pump_.stop();
    user_.PhotographAll();
    std::fprintf(stderr, "The walkthrough failed at step %zu, \"%s\": %s\nWhat it left is in %s\n", next_ + 1,
                 steps_[next_].name.c_str(), reason.c_str(), world_.Path().c_str());
    // Every open dialog's loop ends too, and the host leaves with its servers stopped.
    QApplication::exit(1);
}

} // namespace emissor::sandbox
