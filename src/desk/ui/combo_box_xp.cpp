/*
 * Gives a combo box and a multi-line memo the same flat look and focus behaviour. Each event
 * handler lets the Qt base class act first and then updates the colour, the hover state or the
 * frame through FlatLook, whose colours and OnEnter and OnExit callbacks both controls use. The
 * memo also converts typed and pasted text to its CharCase before it is inserted.
 */
#include "desk/ui/combo_box_xp.h"

#include "desk/ui/exception_handler.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>

namespace emissor::desk::ui {

TComboBoxXP::TComboBoxXP(const char* name, QWidget* parent) : QComboBox(parent) {
    setObjectName(name);
    setAttribute(Qt::WA_Hover);
    // Read before the first TakeColour, because focusOutEvent later goes back to this colour.
    ColorOnNotFocus = palette().color(QPalette::Button);
    TakeColour(*this, isEnabled() ? ColorOnNotFocus : ColorNotEnabled);
}

void TComboBoxXP::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    Guarded([this] {
        // The callback runs before the colour, so an exception from it skips the colour change;
        // TMemoXP takes its focus colour first.
        if (OnEnter)
            OnEnter();
        TakeColour(*this, ColorOnFocus);
    });
}

void TComboBoxXP::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    Guarded([this] {
        if (OnExit)
            OnExit();
        TakeColour(*this, ColorOnNotFocus);
    });
}

void TComboBoxXP::changeEvent(QEvent* event) {
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        EnabledChanged(*this);
}

void TComboBoxXP::enterEvent(QEnterEvent* event) {
    QComboBox::enterEvent(event);
    SetHot(*this, true);
}

void TComboBoxXP::leaveEvent(QEvent* event) {
    QComboBox::leaveEvent(event);
    SetHot(*this, false);
}

void TComboBoxXP::paintEvent(QPaintEvent* event) {
    QComboBox::paintEvent(event);
    // Drawn last, so that the frame lies over what the combo box painted.
    DrawFlatFrame(*this);
}

TMemoXP::TMemoXP(const char* name, QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(name);
    setAttribute(Qt::WA_Hover);
    // Room for the two pixels of the flat frame, which this control draws itself.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(2);
    TakeInitialColour(*this);
}

// A paint event that arrives here is for the border around the viewport; the text is painted
// through the viewport's own events. Returning true without calling the base keeps Qt from drawing
// its frame as well.
bool TMemoXP::event(QEvent* event) {
    if (event->type() != QEvent::Paint)
        return QPlainTextEdit::event(event);
    DrawFlatFrame(*this);
    return true;
}

QString TMemoXP::InCase(const QString& text) const {
    switch (CharCase) {
    case TEditCharCase::ecUpperCase:
        return text.toUpper();
    case TEditCharCase::ecLowerCase:
        return text.toLower();
    case TEditCharCase::ecNormal:
        break;
    }
    return text;
}

void TMemoXP::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    // Keys without text, such as the arrows, and characters that the case leaves alone go on as
    // the original event.
    if (CharCase == TEditCharCase::ecNormal || typed.isEmpty() || InCase(typed) == typed)
        return QPlainTextEdit::keyPressEvent(event);
    // The key and modifiers stay, only the text changes: with ecUpperCase, "a" arrives as "A".
    QKeyEvent changed(event->type(), event->key(), event->modifiers(), InCase(typed));
    QPlainTextEdit::keyPressEvent(&changed);
}

void TMemoXP::insertFromMimeData(const QMimeData* source) {
    if (CharCase == TEditCharCase::ecNormal || !source->hasText())
        return QPlainTextEdit::insertFromMimeData(source);
    // Pasted and dropped text does not pass through keyPressEvent, so it is converted here.
    insertPlainText(InCase(source->text()));
}

void TMemoXP::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    Guarded([this] {
        TakeColour(*this, ColorOnFocus);
        if (OnEnter)
            OnEnter();
    });
}

void TMemoXP::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    Guarded([this] {
        if (OnExit)
            OnExit();
        TakeColour(*this, ColorOnNotFocus);
    });
}

void TMemoXP::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        EnabledChanged(*this);
}

void TMemoXP::enterEvent(QEnterEvent* event) {
    QPlainTextEdit::enterEvent(event);
    SetHot(*this, true);
}

void TMemoXP::leaveEvent(QEvent* event) {
    QPlainTextEdit::leaveEvent(event);
    SetHot(*this, false);
}

} // namespace emissor::desk::ui
