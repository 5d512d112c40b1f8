/*
 * Keeps an amount and its text in step while digits are typed from the right. A key changes the
 * count of smallest units, and SetUnits and SetValue turn that back into the amount and redraw it.
 */
#include "desk/ui/amount_edit.h"

#include "core/dfe_util.h"

#include <QApplication>
#include <QKeyEvent>

namespace emissor::desk::ui {
namespace {

constexpr std::int64_t kLargest = 999'999'999'999;

std::int64_t PowerOfTen(int places) {
    std::int64_t power = 1;
    while (places-- > 0)
        power *= 10;
    return power;
}

} // namespace

AmountEdit::AmountEdit(int places, QWidget* parent) : QLineEdit(parent), places_(places) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A pasted text would not be an amount.
    setContextMenuPolicy(Qt::NoContextMenu);
    SetValue({});
}

void AmountEdit::SetValue(core::Currency value) {
    value_ = value.Rounded(places_);
    const std::string mask = "#,###,###,##0." + std::string(places_, '0');
    setText(QString::fromStdString(core::DFeUtil::FormatDecimalComma(mask, value_)));
    setCursorPosition(text().size());
}

std::int64_t AmountEdit::Units() const {
    // The amount is scaled to four decimals, so places must lie between 0 and 4. With two places,
    // 12.34 is 123400 inside and 1234 units.
    return value_.Scaled() / PowerOfTen(4 - places_);
}

void AmountEdit::SetUnits(std::int64_t units) {
    SetValue(core::Currency::FromScaled(units * PowerOfTen(4 - places_)));
}

void AmountEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    const bool digit = typed.size() == 1 && typed[0].isDigit();
    if (isReadOnly() || (!digit && event->key() != Qt::Key_Backspace)) {
        // Tab, Enter and Escape belong to the dialog; any other character is refused.
        if (!typed.isEmpty() && typed[0].isPrint())
            QApplication::beep();
        // An ignored event travels on to the parent widget, which is how the dialog gets its keys.
        event->ignore();
        return;
    }
    // Typing 5 after 12.34 makes 1234 into 12345, shown as 123,45; Backspace takes it back. The
    // limit is tested before the digit enters, so twelve digits still take one more, and after
    // that digits do nothing.
    if (digit && Units() <= kLargest)
        SetUnits(Units() * 10 + typed[0].digitValue());
    else if (!digit)
        SetUnits(Units() / 10);
}

} // namespace emissor::desk::ui
