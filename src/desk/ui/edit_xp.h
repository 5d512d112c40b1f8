// A single-line edit of the desk that can also take an integer or a decimal number: it filters the keys, moves on
// with Enter, and aligns or pads its text when the focus leaves it.
#pragma once

#include "desk/ui/flat_look.h"

#include <QLineEdit>

#include <cstdint>

namespace emissor::desk::ui {

enum TEditType : std::uint8_t { etString, etInteger, etFloat };
enum TEditAlign : std::uint8_t { etAlignRight, etAlignLeft, etAlignCenter, etAlignNone, etAlignValue };

class TEditXP : public QLineEdit, public FlatLook {
public:
    TEditType EditType = etString;
    /// The character that moves the focus on, as Tab does; '\0' for none.
    char EditKeyByTab = '\r';
    TEditAlign EditAlign = etAlignNone;
    /// The width to which the text is aligned or padded when the focus leaves; 0 for none.
    int EditLengthAlign = 0;
    int EditPrecision = 0;
    bool FirstCharUpper = false;
    /// Of a number edit, as of the last time the focus left it.
    int ValueInteger = 0;
    double ValueFloat = 0;
    /// The screen's, whatever the machine's.
    QChar DecimalSeparator = ',';

    explicit TEditXP(const char* name, QWidget* parent = nullptr);

    /// What leaving the edit does to its text and its value.
    void FormatOnExit();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    /// The character as it is to be inserted, or nothing when it is rejected.
    std::optional<QChar> Filter(QChar typed) const;
};

} // namespace emissor::desk::ui
