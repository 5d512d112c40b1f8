// What the dialogs that write an event's text share: the text in capitals with its count of what is left, the
// captioned fields, and "Enviar" and "Fechar".
#pragma once

#include <QString>

class QDialog;
class QFormLayout;
class QLabel;
class QLayout;
class QPushButton;
class QWidget;

namespace emissor::desk::ui {

class TMemoXP;

/// "Mínimo 15 - Restam: " and what is left of the limit. It only informs: the component's validation enforces both.
QString RemainingCharacters(int limit, const QString& text);

/// The event's text is typed in capitals and Tab leaves it; the counter, right-aligned, starts at the whole limit.
void SetUpEventText(TMemoXP& text, QLabel& remaining, int limit, int minimumHeight);

/// A row whose caption's mnemonic focuses the field.
void AddCaptionedRow(QFormLayout& fields, const char* caption, QWidget* field);

/// "Enviar" accepts the dialog and "Fechar" rejects it; they stand at the right, under the dialog's fields.
QLayout* SendAndCloseButtons(QDialog& dialog, QPushButton& send, QPushButton& close);

} // namespace emissor::desk::ui
