/*
 * Implements a line edit for text, integers or decimals in two stages. While the user types,
 * keyPressEvent passes each character through Filter, which accepts, replaces or rejects it. When
 * the focus leaves, FormatOnExit aligns or completes the text and then reads ValueInteger or
 * ValueFloat from the result, so the values follow the text only at that point. Colours, hover
 * state and frame come from FlatLook, as a last step after Qt's own handling.
 */
#include "desk/ui/edit_xp.h"

#include "desk/ui/exception_handler.h"

#include <QKeyEvent>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace emissor::desk::ui {
namespace {

// Only 0 to 9: QChar::isDigit would also accept the digits of other scripts, which std::from_chars
// cannot read.
bool IsDigit(char16_t character) {
    return character >= '0' && character <= '9';
}

bool IsNumber(TEditType type) {
    return type == etInteger || type == etFloat;
}

// A zero or negative count gives an empty string, so callers may pass width minus size even when
// the text is already too long; it is then left uncut.
QString Blanks(qsizetype count, QChar fill = ' ') {
    return count > 0 ? QString(count, fill) : QString();
}

} // namespace

TEditXP::TEditXP(const char* name, QWidget* parent) : QLineEdit(parent) {
    setObjectName(name);
    // Qt's frame is off because paintEvent draws the flat one over the edit.
    setFrame(false);
    setTextMargins(3, 2, 3, 2);
    setAttribute(Qt::WA_Hover);
    TakeInitialColour(*this);
}

std::optional<QChar> TEditXP::Filter(QChar typed) const {
    const QString present = text();
    const char16_t character = typed.unicode();
    if (EditType == etInteger && !(IsDigit(character) || character == '\b' || character == '\r' || character == '-'))
        return std::nullopt;
    if (EditType == etFloat) {
        if (!(IsDigit(character) || character == '\b' || character == '\r' || character == '-' || character == ',' ||
              character == '.'))
            return std::nullopt;
        if (character == ',' || character == '.') {
            // One separator, typed with either key.
            if (present.contains(',') || present.contains('.'))
                return std::nullopt;
            return DecimalSeparator;
        }
    }
    // A single minus may be typed at any position, since FormatOnExit moves it to the front.
    if (IsNumber(EditType) && (character == ' ' || (character == '-' && present.contains('-'))))
        return std::nullopt;
    // Applies only while the edit is empty, so later characters keep their case.
    if (EditType == etString && FirstCharUpper && present.isEmpty())
        return typed.toUpper();
    return typed;
}

void TEditXP::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    // Shortcuts such as copy and paste are the edit's own; only typed characters are filtered.
    if (typed.size() != 1 || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return QLineEdit::keyPressEvent(event);
    const QChar character = typed.front();
    // Tested before the filter and not passed on, so with the default '\r' Enter moves the focus
    // and QLineEdit does not see the key.
    if (EditKeyByTab != '\0' && character == QChar::fromLatin1(EditKeyByTab)) {
        focusNextChild();
        return;
    }
    // Does not return: Escape is not printable, so the next test also passes it to QLineEdit.
    if (event->key() == Qt::Key_Escape && !isReadOnly())
        clear();
    // Other control characters, such as Delete, are the edit's own business; backspace and '\r' go
    // through Filter, which lets them pass.
    if (!character.isPrint() && character != '\b' && character != '\r')
        return QLineEdit::keyPressEvent(event);
    const auto accepted = Filter(character);
    if (!accepted)
        return;
    if (*accepted == character)
        return QLineEdit::keyPressEvent(event);
    // Sends the replacement in place of the typed character, for example a comma for a typed
    // point.
    QKeyEvent replaced(event->type(), event->key(), event->modifiers(), QString(*accepted));
    QLineEdit::keyPressEvent(&replaced);
}

void TEditXP::FormatOnExit() {
    QString shown = text();
    const qsizetype width = EditLengthAlign;
    if (EditType == etString && !shown.isEmpty() && EditAlign != etAlignNone && width > 0) {
        if (EditAlign == etAlignLeft) {
            qsizetype first = 0;
            while (first < shown.size() && shown[first] == ' ')
                ++first;
            shown = shown.mid(first);
            shown += Blanks(width - shown.size());
        } else if (EditAlign == etAlignRight) {
            shown = Blanks(width - shown.size()) + shown;
        } else if (EditAlign == etAlignCenter && shown.size() < width) {
            // Rounded half to even, then one more blank after it than the other alignments give.
            const auto before = static_cast<qsizetype>(std::nearbyint((width - shown.size()) / 2.0));
            shown = Blanks(before) + shown;
            shown += Blanks(width + 1 - shown.size());
        }
    }
    if (EditType == etInteger && EditAlign == etAlignValue && width > 0)
        shown = Blanks(width - shown.size()) + shown;
    if (IsNumber(EditType)) {
        // Moves a minus typed inside the number to the front: "12-5" becomes "-125".
        if (const qsizetype minus = shown.indexOf('-'); minus > 0)
            shown = QStringLiteral("-") + shown.left(minus) + shown.mid(minus + 1);
    }
    if (EditType == etFloat && EditPrecision > 0) {
        // With a precision of 2, empty text becomes "0" here and "0,00" below.
        if (shown.isEmpty())
            shown = "0";
        if (const qsizetype separator = shown.indexOf(DecimalSeparator); separator >= 0) {
            // Extra decimals are cut, not rounded, and missing ones filled with zeros: with a
            // precision of 2, "3,456" becomes "3,45" and "3,4" becomes "3,40".
            shown = shown.left(separator + 1 + EditPrecision);
            shown += Blanks(separator + 1 + EditPrecision - shown.size(), '0');
        } else {
            shown += DecimalSeparator + QString(EditPrecision, '0');
        }
    }
    if (EditType == etFloat && EditAlign == etAlignValue && width > 0)
        shown = Blanks(width - shown.size(), '0') + shown;
    // setText moves the cursor and clears the undo history, so unchanged text is not set again.
    if (shown != text())
        setText(shown);

    // Empty text leaves both values as they were.
    if (IsNumber(EditType) && !shown.isEmpty()) {
        // std::from_chars does not skip leading blanks and takes only a point as separator,
        // whatever the locale: "3,50" is read as "3.50".
        std::string number = shown.trimmed().toStdString();
        std::replace(number.begin(), number.end(), static_cast<char>(DecimalSeparator.unicode()), '.');
        const char* end = number.data() + number.size();
        if (EditType == etInteger) {
            int value = 0;
            const auto [stop, error] = std::from_chars(number.data(), end, value);
            // The whole text must be consumed and fit the type; otherwise both values become 0. A
            // valid number sets only the value of its own type.
            const bool valid = error == std::errc() && stop == end;
            ValueInteger = valid ? value : 0;
            ValueFloat = valid ? ValueFloat : 0;
        } else {
            double value = 0;
            const auto [stop, error] = std::from_chars(number.data(), end, value);
            // std::from_chars also reads "inf" and "nan", which are turned away here.
            const bool valid = error == std::errc() && stop == end && std::isfinite(value);
            ValueFloat = valid ? value : 0;
            ValueInteger = valid ? ValueInteger : 0;
        }
    }
}

void TEditXP::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    Guarded([this] {
        if (OnEnter)
            OnEnter();
        TakeColour(*this, ColorOnFocus);
    });
}

void TEditXP::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    Guarded([this] {
        // OnExit runs before FormatOnExit, so it sees the text as typed and the values from the
        // previous exit; an exception from it skips the colour and the formatting.
        if (OnExit)
            OnExit();
        TakeColour(*this, ColorOnNotFocus);
        FormatOnExit();
    });
}

void TEditXP::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        EnabledChanged(*this);
}

void TEditXP::enterEvent(QEnterEvent* event) {
    QLineEdit::enterEvent(event);
    SetHot(*this, true);
}

void TEditXP::leaveEvent(QEvent* event) {
    QLineEdit::leaveEvent(event);
    SetHot(*this, false);
}

void TEditXP::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    DrawFlatFrame(*this);
}

} // namespace emissor::desk::ui
