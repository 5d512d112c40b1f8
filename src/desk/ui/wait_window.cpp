/*
 * Makes a callback that puts up a small yellow notice on true and takes it down on false. Copies
 * of the callback share one pointer to the notice, so a second show while it is up does nothing.
 */
#include "desk/ui/wait_window.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

#include <memory>

namespace emissor::desk::ui {
namespace {

QWidget* NewWaitWindow(QWidget* owner) {
    auto* window = new QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window->setObjectName("Aguarde");
    window->setWindowTitle("Aguarde...");
    // With the focus policy below, keeps the notice from taking the keyboard from the window in
    // use.
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setFocusPolicy(Qt::NoFocus);
    window->setFixedSize(300, 40);
    window->setAutoFillBackground(true);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Qt::yellow);
    palette.setColor(QPalette::WindowText, Qt::black);
    window->setPalette(palette);

    auto* panel = new QLabel("Conectando ao WebServer", window);
    panel->setObjectName("Panel1");
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    QFont font("Arial", 11);
    font.setBold(true);
    panel->setFont(font);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);

    const QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // QRect::bottom() is one less than the true edge, hence the + 1. On a screen 1080 high
    // starting at 0, the top is 1079 + 1 - 100 - 40 = 940.
    window->move(area.left() + 10, area.bottom() + 1 - 100 - window->height());
    return window;
}

} // namespace

std::function<void(bool)> WaitWindowFeedback(QWidget* owner) {
    // The owner may be gone before a later request of a database that it set up.
    return [owner = QPointer<QWidget>(owner), window = std::make_shared<QPointer<QWidget>>()](bool show) {
        // deleteLater waits for the event loop, so the notice is hidden first, and the pointer is
        // cleared so that the next show can build a new one at once.
        if (!show) {
            if (*window) {
                (*window)->hide();
                (*window)->deleteLater();
            }
            *window = nullptr;
            return;
        }
        if (!owner || *window)
            return;
        *window = NewWaitWindow(owner);
        (*window)->show();
        (*window)->repaint();
    };
}

} // namespace emissor::desk::ui
