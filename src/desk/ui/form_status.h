// The small window that tells which step of a call to the authority is under way.
#pragma once

#include <QWidget>

class QLabel;

namespace emissor::desk::ui {

/// "Status do Processo": borderless, 481 by 45, centred on the window it belongs to.
class TFormStatus : public QWidget {
public:
    explicit TFormStatus(QWidget* owner);

    QLabel* lbl1;
    QLabel* lblStatus;

    /// Puts up the text, in front, without taking the input from the window behind.
    void ShowStep(const QString& text);
};

/// The one progress window of that owner's window, made on first need; null once the owner is gone.
TFormStatus* ProgressWindow(QWidget* owner, bool create);

} // namespace emissor::desk::ui
