#include "desk/host/desk_opening.h"

#include "desk/ui/messages.h"
#include "platform/encoding.h"

#include <QApplication>

#include <stdexcept>

namespace emissor::desk::host {

OpenDesk& TheOpenDesk() {
    static OpenDesk desk;
    return desk;
}

QWidget* HostWindowOf(std::uintptr_t handle) {
    QWidget* window = handle && QApplication::instance() ? QWidget::find(static_cast<WId>(handle)) : nullptr;
    if (!window)
        throw std::runtime_error("A janela do sistema onde o módulo deve abrir não foi encontrada.");
    return window;
}

void ShowOpeningFailure(QWidget* desk, const std::string& message) noexcept {
    try {
        // Without the host's application nothing can be shown, and the host is told nothing either.
        if (!qobject_cast<QApplication*>(QApplication::instance()))
            return;
        ui::ShowInformation(desk, message);
    } catch (...) {
        // Nothing may reach the host.
    }
}

std::string HostTextToUtf8(std::string_view text) {
    return platform::Windows1252ToUtf8(text);
}

bool NewPosition() {
    QWidget* desk = TheOpenDesk().window;
    if (!desk)
        return false;
    desk->hide();
    const bool wasVisible = desk->isVisible();
    // A child window is maximised by filling its parent.
    if (QWidget* parent = desk->isWindow() ? nullptr : desk->parentWidget()) {
        desk->setGeometry(parent->contentsRect());
        desk->show();
        desk->raise();
    } else {
        desk->showMaximized();
    }
    return wasVisible;
}

} // namespace emissor::desk::host
