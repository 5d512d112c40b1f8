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
/// The longest texts that the desk asks for, so that the box shows a whole one before OK.
inline constexpr int kJustificationLength = 255; ///< a cancellation's or a voiding's reason
inline constexpr int kMailAddressLength = 60;    ///< as long as the e-mail of a note's parties
inline constexpr int kAccessKeyLength = 44;

/// A line of text asked for under a caption; false when the user cancels. The box shows `longest` characters whole:
/// on one line when they fit a line, wrapped over as many lines as they need beyond that. Such a text is still one
/// line: Enter answers the box, and a line break pasted into it becomes a blank.
bool AskText(QWidget* parent, std::string_view caption, std::string_view prompt, std::string& value, int longest = 0);

/// Loads Qt's own Portuguese texts ("Sim", "Não", "Cancelar") into the application, once, with the few that the file
/// dialogs show and Qt lacks ("Pasta").
void SpeakPortuguese();

} // namespace emissor::desk::ui
