// The office work after the day's notes and events: each operation is reached by the desk's own menus and judged by
// what it leaves behind.
#include "sandbox/host/desk_steps.h"
#include "sandbox/host/judges.h"
#include "sandbox/host/walkthrough.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "sandbox/database/databases.h"
#include "sandbox/database/firm.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace emissor::sandbox {
namespace {

// Typed in capitals when the archive is mailed, then handed to JudgeMailedArchive in this spelling
// as the address to look for.
constexpr char kAccountant[] = "contador@escritorio.example";

/// The key of the first emitter's first note that meets the condition.
std::string NoteKey(const World& world, const std::string& condition) {
    // The condition is spliced into the SQL as it stands, so it must be a complete expression with
    // its own quotes, such as STATUS = 'CANCELADA'. The emitter's name is bound as a parameter.
    // Ordering by NUMERO makes "first" mean the lowest number, so repeated calls on unchanged data
    // give the same key.
    const auto rows =
        SelectFrom(world.DatabaseLocation(),
                   "SELECT FIRST 1 CHAVE FROM NFE WHERE EMITENTE = ? AND " + condition + " ORDER BY NUMERO",
                   {{platform::FieldKind::Text, std::string_view(kNormalEmitter.legalName)}});
    // Checked before row 0 is read, so a missing note is reported by the condition that found
    // nothing.
    if (rows.IsEmpty())
        throw std::runtime_error("The NFE table has no note where " + condition);
    return rows.RowAt(0).AsString(0);
}

/// Selects the note of that key under "NF-e Emitidas".
void SelectKey(const std::string& key) {
    // The search covers what the grid shows at this moment, not the database, so the emitter's
    // notes must have been listed before a step calls this.
    auto& notes = User::Need<QAbstractItemView>("Grade2");
    for (int row = 0; row < User::RowCount(notes); ++row)
        if (User::CellText(notes, row, "Chave").toStdString() == key)
            return User::SelectRow(notes, row);
    throw EMissingWidget("The list of issued notes does not show the note " + key + ".");
}

// Full paths of the PDFs in the "printed" folder, sorted by name. PlanManagementReport uses the
// size to notice a new job and the last element as the newest one, which relies on job names
// sorting in the order of printing.
std::vector<std::string> PrintJobs(const World& world) {
    std::vector<std::string> jobs;
    for (const std::string& name : platform::ListFiles(world.Path("printed")))
        if (name.ends_with(".pdf"))
            jobs.push_back(world.Path("printed/") + name);
    std::ranges::sort(jobs);
    return jobs;
}

/// The file of the folder whose name is that one without regard to case; the name itself when there is none.
std::string FileWithoutCase(const std::string& folder, const std::string& name) {
    // The first file that matches wins, even if a later one matches in exact case.
    for (const std::string& file : platform::ListFiles(folder))
        if (platform::ToLower(file) == platform::ToLower(name))
            return platform::JoinPath(folder, file);
    // The path returned here names a file that the listing did not show, so the caller must still
    // cope with its absence.
    return platform::JoinPath(folder, name);
}

} // namespace

// Queues steps, each with a title, a condition to wait for and an action. The actions run after
// this function has returned, so whatever passes from one step to another lives in shared pointers
// or members, not in locals captured by reference.
void Walkthrough::PlanOffice() {
    const char* emitter = kNormalEmitter.legalName;
    // Filled by the mailing step and read by the step that judges the mail; both lambdas share the
    // one string.
    auto firstKey = std::make_shared<std::string>();
    Add(
        "list the first emitter's notes again", [] { return User::Find("BtArquivosXML"); },
        [emitter] {
            User::Choose(User::Need<QComboBox>("CRazao"), emitter);
            User::Click(User::Need<QAbstractButton>("BtArquivosXML"));
        });
    // Waits until the grid holds as many rows as notes_ counts for this emitter, so that the
    // search below does not run on a list still being filled.
    Add(
        "mail the first note to its customer",
        [this, emitter] { return User::RowCount(User::Need<QAbstractItemView>("Grade2")) == notes_[emitter]; },
        [this, emitter, firstKey] {
            *firstKey =
                SelectFrom(world_.DatabaseLocation(),
                           fmt::format("SELECT FIRST 1 CHAVE FROM NFE WHERE EMITENTE = '{}' ORDER BY NUMERO", emitter))
                    .RowAt(0)
                    .AsString(0);
            auto& notes = User::Need<QAbstractItemView>("Grade2");
            int row = 0;
            // The row count is tested first, so no cell is read past the last row. Leaving the
            // loop with row equal to the count means the key was not found.
            while (row < User::RowCount(notes) && User::CellText(notes, row, "Chave").toStdString() != *firstKey)
                ++row;
            if (row == User::RowCount(notes))
                throw EMissingWidget("The list of issued notes does not show the first note, " + *firstKey + ".");
            User::SelectRow(notes, row);
            PickEntry("BtOperacaoNFe", "Enviar por E-mail");
        });
    // Each time the condition is tested the judgement is made anew; an empty list means that no
    // mail has arrived yet. The first list with entries ends the wait, and the action passes that
    // same list to Require instead of judging again.
    auto judged = std::make_shared<std::vector<std::string>>();
    Add(
        "see the mail server receive the note's signed XML and its DANFE",
        [this, firstKey, judged] {
            *judged = JudgeMailedNote(world_, *firstKey);
            return !judged->empty();
        },
        [judged] { Require(*judged, "The mailed note does not hold:"); });
    // The day's numbers follow one another, so the gap check has nothing to tell; a message box would fail the step.
    Add(
        "check the listed notes for gaps in their numbers", [] { return true; },
        [] { PickEntry("BtArquivosXML", "Saltos"); });
    // There is nothing to do here: the condition alone is the check, and it holds once no box is
    // open.
    Add(
        "see no gap told", [] { return !User::OpenBox(); }, [] {});
    Add(
        "ask for the sub-totals of the listed notes", [] { return true; },
        [] { PickEntry("BtArquivosXML", "Sub-Totais"); });
    // The open box is tested before its text is read, since OpenBox gives null when there is none.
    // The last argument, true, is passed by the steps here that expect a message box and answer it
    // themselves.
    Add(
        "read the sub-totals by product family",
        [] {
            return User::OpenBox() && User::OpenBox()->text().contains("BICICLETAS:") &&
                   User::OpenBox()->text().contains("MOTOS:");
        },
        [this] {
            user_.Photograph(*User::OpenBox(), "Sub-Totais");
            // The keys come from the grid, so the database sums are made over exactly the notes
            // the desk has listed.
            const auto& notes = User::Need<QAbstractItemView>("Grade2");
            std::vector<std::string> keys;
            for (int row = 0; row < User::RowCount(notes); ++row)
                keys.push_back(User::CellText(notes, row, "Chave").toStdString());
            // A disagreement throws before OK is pressed, with all the failures in one message, a
            // line for each.
            const auto failures = JudgeSubTotals(world_, keys, User::OpenBox()->text().toStdString());
            if (!failures.empty()) {
                std::string all;
                for (const auto& failure : failures)
                    all += "\n  " + failure;
                throw std::runtime_error("The sub-totals disagree with the database:" + all);
            }
            User::PressBox(*User::OpenBox(), "OK");
        },
        true);
    Add(
        "see the sub-totals closed", [] { return !User::OpenBox(); }, [] {});
}

// The order matters: the list is first turned back to all notes and filled for the first emitter,
// because the later plans select rows in that list or compare the desk's output with that
// emitter's stored files.
void Walkthrough::PlanEventOffice() {
    Add(
        "turn back to the whole list of the first emitter's notes", [] { return !User::OpenBox(); },
        TurnToAllIssuedNotes);
    PlanListing(kNormalEmitter.legalName);
    PlanEventMail();
    PlanManagementReport();
    PlanGnre();
    PlanFolderCopy();
    PlanMonthOutsideTheFolder();
    PlanMonthArchive(false);
    PlanMonthArchive(true);
}

// Mails the event of a note, not the note itself. 110111 is the NF-e event code for a
// cancellation; the same code picks the entry in the dialog and tells the judge what to look for.
void Walkthrough::PlanEventMail() {
    auto key = std::make_shared<std::string>();
    Add(
        "choose to mail the cancelled note's cancellation to its customer", [] { return true; },
        [this, key] {
            *key = NoteKey(world_, "STATUS = 'CANCELADA'");
            SelectKey(*key);
            PickEntry("BtEventos", "Enviar por E-mail");
        });
    Add(
        "choose the cancellation among the note's events", [] { return User::Find("TFormEventos"); },
        [this] {
            User::Choose(User::Need<QComboBox>("CEventos"), "110111");
            user_.Photograph(User::Need("TFormEventos"), "E-mail");
            User::Click(User::Need<QAbstractButton>("BtImprimir"));
        });
    // The wait ends only when the dialog has closed and the judgement has entries, so the next
    // plan does not start with TFormEventos still open.
    auto judged = std::make_shared<std::vector<std::string>>();
    Add(
        "see the mail server receive the cancellation as it is stored, with its PDF",
        [this, key, judged] {
            *judged = JudgeMailedEvent(world_, *key, "110111");
            return !User::Find("TFormEventos") && !judged->empty();
        },
        [judged] { Require(*judged, "The mailed cancellation does not hold:"); });
}

// Follows the report from the menu through its preview to the printed PDF. The count taken before
// printing shows when the new job has appeared: with 3 PDFs before, the preview is closed once
// there are 4.
void Walkthrough::PlanManagementReport() {
    Add(
        "print the management report of the listed notes", [] { return true; },
        [this] {
            // Must be taken before the report is asked for, or the new PDF could be counted as an
            // old one and the wait would not end.
            printedBefore_ = PrintJobs(world_).size();
            PickEntry("BtArquivosXML", "Imprimir");
        });
    // It opens in its preview, from which the user prints it and closes it.
    Add(
        "look at the report in its preview and print it", [] { return User::Find("ReportPreview"); },
        [this] {
            // The button is sought inside the preview, because TFormEventos has one named
            // BtImprimir too.
            QWidget& preview = User::Need("ReportPreview");
            user_.Photograph(preview, "Relatório");
            User::Click(*preview.findChild<QAbstractButton*>("BtImprimir"));
        });
    // The preview stays open until the PDF is there, so the judging step, which waits for the
    // preview to close, finds the new job at the end of the list.
    Add(
        "close the report's preview once printed",
        [this] { return User::Find("ReportPreview") && PrintJobs(world_).size() > printedBefore_; },
        [] { User::Click(*User::Need("ReportPreview").findChild<QAbstractButton*>("BtFechar")); });
    Add(
        "judge the printed report's sums by the database's", [] { return !User::Find("ReportPreview"); },
        [this] {
            Require(JudgeManagementReport(world_, PrintJobs(world_).back(), kNormalEmitter.legalName),
                    "The printed management report does not hold:");
        });
}

// Covers both answers of the desk: a refusal for a customer in the firm's own state, then the
// report for one in another state.
void Walkthrough::PlanGnre() {
    // The firm selected is in Rio Grande do Norte, as is the cancelled note's customer.
    Add(
        "ask for the GNRE report of a note to a company of the firm's own state", [] { return !User::OpenBox(); },
        [this] {
            SelectKey(NoteKey(world_, "STATUS = 'CANCELADA'"));
            PickEntry("BtOperacaoNFe", "Relatório Acessório de GNRE");
        });
    Add(
        "read that a note inside the state has no GNRE",
        [] { return BoxSays("Informação não permitida para Contribuintes de dentro do estado"); },
        [this] {
            user_.Photograph(*User::OpenBox(), "GNRE");
            User::PressBox(*User::OpenBox(), "OK");
        },
        true);
    // Kept for the next step, which works out the expected figures for the same note that was
    // selected here. The note is reached through its order: the order's NUMERO_NFE gives the
    // number, and NoteKey limits the search to the first emitter.
    auto key = std::make_shared<std::string>();
    Add(
        "ask for the GNRE report of the note to a company of another state", [] { return !User::OpenBox(); },
        [this, key] {
            *key = NoteKey(world_, fmt::format("NUMERO = (SELECT NUMERO_NFE FROM PEDIDOS_MESTRE WHERE PEDIDO = {})",
                                               orders::kInterstateCompany));
            SelectKey(*key);
            PickEntry("BtOperacaoNFe", "Relatório Acessório de GNRE");
        });
    Add(
        "read the note's ICMS bases at 12 % and 4 %", [] { return User::Find("TFormGNRE"); },
        [this, key] {
            QWidget& dialog = User::Need("TFormGNRE");
            user_.Photograph(dialog);
            std::vector<std::string> failures;
            // Each expected pair is a label's object name and its exact text, so a difference in
            // formatting fails as well. A label that is missing is reported as showing "nothing",
            // and the loop goes on so that all differences are told together.
            for (const auto& [label, expected] : ExpectedGnre(world_, *key)) {
                const auto* shown = dialog.findChild<QLabel*>(QString::fromStdString(label));
                if (!shown || shown->text().toStdString() != expected)
                    failures.push_back(fmt::format("{} shows \"{}\", not \"{}\"", label,
                                                   shown ? shown->text().toStdString() : "nothing", expected));
            }
            // The dialog is closed before the judgement, so a failure does not leave it open.
            User::Click(User::Need<QAbstractButton>("BtOk"));
            Require(failures, "The GNRE report does not hold:");
        });
    Add(
        "see the GNRE report closed", [] { return !User::Find("TFormGNRE"); }, [] {});
}

void Walkthrough::PlanFolderCopy() {
    const std::string folder = world_.Path("copied");
    Add(
        "copy the listed notes' files to a folder", [] { return true; },
        [folder] {
            // Files left from an earlier run would end the wait too soon and spoil the count at
            // the end. Removing a folder that does not exist is no error, and the folder is made
            // again so that it can be chosen in the dialog.
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            PickEntry("BtArquivosXML", "Para Pasta");
        });
    Add(
        "choose the folder", [] { return User::Find<QFileDialog>("FolderDialog"); },
        [this, folder] {
            auto& dialog = User::Need<QFileDialog>("FolderDialog");
            // fileNameEdit and buttonBox are the object names Qt gives the parts of its own file
            // dialog; a native system dialog would not have them.
            User::Type(*dialog.findChild<QLineEdit*>("fileNameEdit"), QString::fromStdString(folder));
            user_.Photograph(dialog, "Para Pasta");
            User::Click(*dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Open));
        });
    Add(
        "see each listed note's file copied byte for byte",
        // The desk tells of a copy that failed in a box, which ends the walkthrough with its text.
        [this, folder] {
            // At least as many, not exactly as many: with 5 stored notes and 6 files in the folder
            // the wait still ends, and the exact count in the action reports the surplus.
            return !User::Find("FolderDialog") &&
                   platform::ListFiles(folder).size() >= StoredNoteFiles(world_, kNormalEmitter.legalName).size();
        },
        [this, folder] {
            std::vector<std::string> failures;
            for (const std::string& stored : StoredNoteFiles(world_, kNormalEmitter.legalName)) {
                const std::string copy = platform::JoinPath(folder, platform::FileName(stored));
                if (!platform::FileExists(copy))
                    failures.push_back("no copy of " + platform::FileName(stored));
                else if (platform::ReadFile(copy) != platform::ReadFile(stored))
                    failures.push_back("the copy of " + platform::FileName(stored) + " differs from the stored file");
            }
            // The count finds surplus files and the loop above finds missing ones. If one copy is
            // missing and one stranger is present the counts agree, but the loop has already
            // reported the missing copy.
            if (platform::ListFiles(folder).size() != StoredNoteFiles(world_, kNormalEmitter.legalName).size())
                failures.push_back("the folder holds other files than the listed notes'");
            Require(failures, "The copied notes do not hold:");
        });
}

// Gives a month that would lead out of the save folder and expects two things: the refusal in a
// box, and no archive on disk.
void Walkthrough::PlanMonthOutsideTheFolder() {
    Add(
        "pack the month's notes into an archive named outside the save folder", [] { return true; },
        [] { PickEntry("BtArquivosXML", "Para Aquivo"); });
    Add(
        "name the month by a way out of the save folder", [] { return Asking("Mês:"); },
        [] {
            QInputDialog& dialog = *Asking("Mês:");
            // Taken from the "documents" folder, this path leads to the world's root, which is
            // where the last step looks for an archive.
            dialog.setTextValue("../dezembro");
            // The dialog is accepted on the next turn of the event loop, after this action has
            // returned. With the dialog as context object, the call is dropped if the dialog is
            // destroyed first.
            QTimer::singleShot(0, &dialog, &QDialog::accept);
        });
    Add(
        "read that the month is refused", [] { return BoxSays("Mês inválido"); },
        [this] {
            user_.Photograph(*User::OpenBox(), "Mês inválido");
            User::PressBox(*User::OpenBox(), "OK");
        },
        true);
    Add(
        "see no archive made beside the save folder", [] { return !User::OpenBox(); },
        [this] {
            // Lists the root folder itself, and compares the ending in lower case so that
            // "DEZEMBRO.RAR" would be found too.
            for (const std::string& name : platform::ListFiles(world_.Path()))
                if (platform::ToLower(name).ends_with(".rar"))
                    throw std::runtime_error("The desk made the archive " + world_.Path(name));
        });
}

// Planned once for the plain export and once for the mailed one. The two differ in the menu entry,
// the name typed, the question for an address and the final check of the mail.
void Walkthrough::PlanMonthArchive(bool mailed) {
    // Added to the step titles so that the two runs can be told apart.
    const std::string how = mailed ? " and mail it" : "";
    struct Archive {
        // The name as it stood in the dialog, in its own case; the mail is looked up by "Nf-e "
        // followed by it.
        std::string month;
        // First the expected file name in capitals, later the full path found in the "documents"
        // folder.
        std::string file;
    };
    auto archive = std::make_shared<Archive>();
    Add(
        "pack the month's notes into its archive" + how, [] { return true; },
        [mailed] { PickEntry("BtArquivosXML", mailed ? "Por E-mail" : "Para Aquivo"); });
    // The desk proposes the current month by its name; the user names the archive to be mailed in full.
    Add(
        "name the month" + how, [] { return Asking("Mês:"); },
        [this, mailed, archive] {
            QInputDialog& dialog = *Asking("Mês:");
            // A blank proposal is a failure in itself; without this check the run would go on with
            // an archive named just ".rar".
            if (dialog.textValue().trimmed().isEmpty())
                throw std::runtime_error("The desk proposes no month.");
            if (mailed)
                dialog.setTextValue(dialog.textValue() + ".rar");
            archive->month = dialog.textValue().toStdString();
            const QString name = dialog.textValue().toUpper();
            // If the desk proposes "maio", the plain run keeps that month and expects MAIO.rar.
            // The mailed run types "maio.rar", which already has its ending, and expects MAIO.RAR.
            archive->file = (mailed ? name : name + ".rar").toStdString();
            user_.Photograph(dialog, dialog.windowTitle());
            QTimer::singleShot(0, &dialog, &QDialog::accept);
        });
    // The address is answered in capitals, while the judge is given the lower-case constant.
    if (mailed)
        PlanAnswer("give the accountant's address", "E-Mail:", [] { return QString(kAccountant).toUpper(); });
    Add(
        "read that the export is done" + how, [] { return BoxSays("Exportação concluída com êxito."); },
        [this, mailed] {
            user_.Photograph(*User::OpenBox(), mailed ? "Exportação por E-mail" : "Exportação");
            User::PressBox(*User::OpenBox(), "OK");
        },
        true);
    // The archive is looked up only after the box has told of the finished export, when the file
    // can be expected in the listing. The path found replaces the name, and the mail check below
    // uses it.
    Add(
        "see every listed note's stored file in the archive" + how, [] { return !User::OpenBox(); },
        [this, archive] {
            // Names are looked up without regard to case, as on the firm's machines: "maio.rar" goes to MAIO.rar.
            archive->file = FileWithoutCase(world_.Path("documents"), archive->file);
            Require(JudgeMonthArchive(archive->file, StoredNoteFiles(world_, kNormalEmitter.legalName)),
                    "The month's archive does not hold:");
        });
    // The condition covers the whole Add call. This step does not wait for the mail as the earlier
    // ones do: it judges once, and an empty result is an error at once.
    if (mailed)
        Add(
            "see the mail server receive the archive", [] { return true; },
            [this, archive] {
                const auto judged = JudgeMailedArchive(world_, "Nf-e " + archive->month, kAccountant, archive->file);
                if (judged.empty())
                    throw std::runtime_error("The mail server has no mail of the archive of " + archive->month);
                Require(judged, "The mailed archive does not hold:");
            });
}

} // namespace emissor::sandbox
