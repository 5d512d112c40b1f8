// Making the desk's plain widgets: each with its name, its text and, until its operation exists, disabled.
#pragma once

#include "core/date_time.h"

#include <initializer_list>
#include <string>

class QAction;
class QCheckBox;
class QComboBox;
class QDate;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;

namespace emissor::desk::ui {

/// Enabled or not, as its operation exists or not.
enum class Built : bool { No = false, Yes = true };

QPushButton* NewButton(QWidget* parent, const char* name, const char* text, Built built = Built::Yes);
/// A button with a drop-down menu. With `splits` the button itself does something and the arrow opens the menu.
QToolButton* NewMenuButton(QWidget* parent, const char* name, const char* text, bool splits);
QAction* NewEntry(QMenu& menu, const char* text, Built built);
QCheckBox* NewCheckBox(QWidget* parent, const char* name, const char* text, bool checked);
QComboBox* NewList(QWidget* parent, const char* name, std::initializer_list<const char*> entries);
QDateEdit* NewDatePicker(QWidget* parent, const char* name);
/// A value of the totals panel, right-aligned.
QLabel* NewValue(QWidget* parent, const char* name, const char* text = "0,00");

core::TDateTime PickedDate(const QDateEdit& picker);
void SetPickedDate(QDateEdit& picker, core::TDateTime date);

} // namespace emissor::desk::ui
