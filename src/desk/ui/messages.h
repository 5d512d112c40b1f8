// The message boxes of the desk: information with OK, and confirmation with Yes and No, in Portuguese.
#pragma once

#include <string>
#include <string_view>

class QWidget;

namespace emissor::desk::ui {

void ShowInformation(QWidget* parent, std::string_view text);
/// An error that the user must act on, such as a note that the authority holds and the database does not.
void ShowError(QWidget* parent, std::string_view text);
/// True for Yes.
bool AskConfirmation(QWidget* parent, std::string_view text);
/// A line of text asked for under a caption; false when the user cancels.
bool AskText(QWidget* parent, std::string_view caption, std::string_view prompt, std::string& value);

/// Loads Qt's own Portuguese texts ("Sim", "Não", "Cancelar") into the application, once, with the few that the file
/// dialogs show and Qt lacks ("Pasta").
void SpeakPortuguese();

} // namespace emissor::desk::ui
