// The steps on the desk's own widgets that the walkthrough and the soak's clerk take alike.
#pragma once

#include <QString>

#include <string>
#include <vector>

class QAction;
class QInputDialog;
class QWidget;

namespace emissor::sandbox {

/// The desk's window, or null while it is not open.
QWidget* Desk();
/// The entry of that object name in the button's drop-down menu or its sub-menus. Raises when there is none, or when
/// it is disabled.
QAction& MenuEntry(const QString& button, const QString& entry);
/// Picks the entry after the current event, so that a modal window that it opens does not hold up the caller.
void PickEntry(const QString& button, const QString& entry);
/// Selects the note of that number under "NF-e Emitidas".
void SelectNote(int number);
/// Turns to "NF-e Emitidas" with every note listed: while the selection is on, only the notes last marked for a
/// manifest are, and F6 unmarks them.
void TurnToAllIssuedNotes();
/// The input dialog that asks with that prompt, or null.
QInputDialog* Asking(const QString& prompt);
/// Whether the box that the step waits for is open; another box, such as an error, raises with its text.
bool BoxSays(const QString& text);
/// Raises with the heading and every failure, unless there is none or the judge's one word is that the mail passed.
void Require(const std::vector<std::string>& failures, const std::string& heading);

} // namespace emissor::sandbox
