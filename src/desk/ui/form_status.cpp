/*
 * Shows the current step of a long call in a small window that never takes the focus.
 * ProgressWindow() finds or makes the window, and ShowStep() then sets the text, places the window
 * and brings it to the front.
 */
#include "desk/ui/form_status.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace emissor::desk::ui {
namespace {

// Becomes null by itself when Qt deletes the window along with its owner, so the next call that
// may create makes a new one instead of using a dangling pointer.
QPointer<TFormStatus> current;

} // namespace

TFormStatus::TFormStatus(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      lbl1(new QLabel("Status do processo")), lblStatus(new QLabel) {
    setObjectName("TFormStatus");
    setWindowTitle("Status do Processo");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(481, 45);
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));

    auto* panel = new QFrame;
    // The style sheet below selects by object name, so the names of the panel and both labels must
    // stay equal to its selectors.
    panel->setObjectName("Panel");
    // The step is what the clerk waits on: light enough on the black panel to be read at a glance on a real screen,
    // where a mid grey in a small font comes out darker still.
    panel->setStyleSheet("#Panel { background: black; border: 2px solid black; }"
                         "#lbl1 { color: silver; } #lblStatus { color: gainsboro; font-weight: bold; }");
    lbl1->setObjectName("lbl1");
    lbl1->setFixedHeight(17);
    lblStatus->setObjectName("lblStatus");
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* inside = new QVBoxLayout(panel);
    inside->setContentsMargins(6, 2, 6, 2);
    inside->setSpacing(0);
    inside->addWidget(lbl1);
    inside->addWidget(lblStatus, 1);
    auto* outside = new QVBoxLayout(this);
    outside->setContentsMargins(0, 0, 0, 0);
    outside->addWidget(panel);
}

void TFormStatus::ShowStep(const QString& text) {
    lblStatus->setText(text);
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area = owner && owner->isVisible() ? owner->frameGeometry()
                       : screen()                  ? screen()->availableGeometry()
                                                   : QRect();
    // An owner of 1000 by 600 at (0, 0) has its centre at (499, 299); less this window's own (240,
    // 22), the corner goes to (259, 277). Without any valid area the window stays where it is.
    if (area.isValid())
        move(area.center() - rect().center());
    show();
    raise();
}

TFormStatus* ProgressWindow(QWidget* owner, bool create) {
    if (!current && create)
        current = new TFormStatus(owner ? owner->window() : nullptr);
    return current;
}

} // namespace emissor::desk::ui
