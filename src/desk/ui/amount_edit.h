// An edit of an amount with a fixed number of decimals, typed as on a till: each digit enters from the right.
#pragma once

#include "core/currency.h"

#include <QLineEdit>

namespace emissor::desk::ui {

/// Shows "1.234,5600" for four places. Only digits, Backspace and Enter are taken; Enter is left to the dialog.
class AmountEdit : public QLineEdit {
public:
    AmountEdit(int places, QWidget* parent = nullptr);

    core::Currency Value() const { return value_; }
    void SetValue(core::Currency value);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// The value as a whole number of its smallest unit.
    std::int64_t Units() const;
    void SetUnits(std::int64_t units);

    int places_;
    core::Currency value_;
};

} // namespace emissor::desk::ui
