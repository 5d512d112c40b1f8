/*
 * Builds the desk's Qt widgets with their shared look and keyboard behaviour. The builders return
 * raw pointers that the given parent or menu owns; a null parent leaves the widget to the caller.
 * Visible texts arrive as UTF-8 and are converted to QString here. The last two functions carry a
 * calendar day between a date picker and core::TDateTime, field by field.
 */
#include "desk/ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace emissor::desk::ui {
namespace {

/// Opens its menu from the keyboard too, with Alt+Down or F4 as a combo box does.
class MenuButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool opens =
            event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier));
        // showMenu blocks until the menu closes. The key then counts as handled, so the base class
        // doesn't see it; without a menu it does.
        if (opens && menu())
            return showMenu();
        QToolButton::keyPressEvent(event);
    }
};

} // namespace

QPushButton* NewButton(QWidget* parent, const char* name, const char* text, Built built) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(name);
    button->setEnabled(built == Built::Yes);
    // In a dialog a push button is auto-default unless told otherwise, and Enter could then press
    // it unasked.
    button->setAutoDefault(false);
    return button;
}

QToolButton* NewMenuButton(QWidget* parent, const char* name, const char* text, bool splits) {
    auto* button = new MenuButton(parent);
    button->setObjectName(name);
    button->setText(QString::fromUtf8(text));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // setMenu does not take ownership, so the button is made the menu's parent and deletes it.
    button->setMenu(new QMenu(button));
    button->setPopupMode(splits ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
    if (!splits) // room for the arrow that tells of the menu
        button->setStyleSheet("QToolButton { padding: 3px 16px 3px 6px; }");
    // A tool button takes the focus by Tab alone; this adds the click.
    button->setFocusPolicy(Qt::StrongFocus);
    // The height of a throwaway push button, so that both kinds line up in a row.
    button->setMinimumHeight(QPushButton().sizeHint().height());
    return button;
}

QAction* NewEntry(QMenu& menu, const char* text, Built built) {
    QAction* entry = menu.addAction(QString::fromUtf8(text));
    // The text doubles as object name: rewording an entry also changes the name it is found by.
    entry->setObjectName(QString::fromUtf8(text));
    entry->setEnabled(built == Built::Yes);
    return entry;
}

QCheckBox* NewCheckBox(QWidget* parent, const char* name, const char* text, bool checked) {
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

QComboBox* NewList(QWidget* parent, const char* name, std::initializer_list<const char*> entries) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    for (const char* entry : entries)
        list->addItem(QString::fromUtf8(entry));
    list->setCurrentIndex(0);
    return list;
}

QDateEdit* NewDatePicker(QWidget* parent, const char* name) {
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat("dd/MM/yyyy");
    return picker;
}

QLabel* NewValue(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    // Measured in bold, the font just set. Shorter values such as 0,00 then leave the minimum
    // width unchanged.
    label->setMinimumWidth(QFontMetrics(bold).horizontalAdvance("9.999.999,99"));
    return label;
}

core::TDateTime PickedDate(const QDateEdit& picker) {
    const QDate date = picker.date();
    return core::TDateTime::From({date.year(), date.month(), date.day()});
}

void SetPickedDate(QDateEdit& picker, core::TDateTime date) {
    const auto civil = date.Civil();
    // QDateEdit ignores an invalid QDate and keeps the day it had.
    picker.setDate(QDate(civil.year, civil.month, civil.day));
}

} // namespace emissor::desk::ui
