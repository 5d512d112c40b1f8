// What the desk's operations on single notes work with, and the steps that several of them share.
#pragma once

#include "desk/data/database.h"
#include "desk/rules/rows.h"
#include "printing/danfe/danfe_report_printer.h"
#include "sefaz/nfe/component.h"

#include <functional>

class QWidget;

namespace emissor::desk {

namespace ui {
class TOpenDialog;
}

/// The desk window's own NF-e component and DANFE printer, its main database, its file dialog, and itself, which asks
/// and tells.
struct NFeDesk {
    TQorIBDatabase& database;
    sefaz::TNFeComponent& component;
    printing::TDANFEReportPrinter& printer;
    ui::TOpenDialog& openDialog;
    QWidget* parent;
};

/// Runs a call to the authority while the desk's window takes no input: the progress window lets the screen paint,
/// and a click would otherwise start a second call on the same component.
void DuringCall(QWidget* parent, const std::function<void()>& call);

/// Every operation links them again first, since the issue dialogs borrow the printer.
void LinkPrinter(const NFeDesk& desk);
/// The desk's templates, and the save folder for the PDF files.
void PreparePrinter(const NFeDesk& desk);

/// The number of an event batch: the moment as "yymmddhhmm".
std::int64_t EventBatchNumber(core::TDateTime now);

/// The stored document of an issued note in the component's save folder. Empty when the key could not name a file.
std::string StoredNoteFile(const sefaz::TNFeComponent& component, std::string_view key);
/// Whether that file exists; a key that cannot name a file has none.
bool StoredNoteExists(const sefaz::TNFeComponent& component, std::string_view key);
/// Empties the component's notes and loads the file's, with their protocols.
void LoadNoteFile(sefaz::TNFeComponent& component, const std::string& file);

/// Sets the dialog up for notes in the save folder and shows it. False when the user cancels.
bool ChooseNoteFile(const NFeDesk& desk, std::string& file);

/// The selected note of the list of issued notes; shows "Nenhuma NF-e selecionada" and gives nothing when the list is
/// empty.
std::optional<Row> SelectedNote(const DataSet& notes, QWidget* parent);

/// The authority's answer to the first event of the last batch, found by its key, type and sequence. Raises when the
/// answer names no such event.
const sefaz::TRetInfEvento& FirstEventAnswer(const sefaz::TNFeComponent& component);
/// Reason, key, type, registration and protocol of an event's answer, one to a line.
std::string EventAnswerMessage(const sefaz::TRetInfEvento& answer);
/// Asks an access key in a box until the typed text is one or the clerk cancels: a text that is no key is told and
/// asked again, as it was typed, and never reaches the authority or a file's name. False on cancel.
bool AskAccessKey(QWidget* parent, std::string_view caption, std::string_view prompt, std::string& key);
/// A number that the user typed; anything else raises the conversion error.
int TypedInteger(std::string_view text);

/// As the Brazilian screen shows a moment.
std::string ShortDateTime(core::TDateTime moment);

} // namespace emissor::desk
