// Keeps the user from starting a second call to an authority, or closing its window, while one runs.
#pragma once

#include "desk/ui/desk_work.h"

#include <QPointer>
#include <QWidget>

namespace emissor::desk::ui {

/// For as long as it lives, the window takes no input and a call is known to run. The progress window lets the screen
/// paint meanwhile, so clicks would otherwise reach the window's buttons. The call is work of the desk: the clerk's
/// input is dropped as for any other, and a window that holds the desk stays enabled, so that the desk's close control
/// still answers why the desk waits.
class ServiceCallScope {
public:
    explicit ServiceCallScope(QWidget* window);
    ~ServiceCallScope();
    ServiceCallScope(const ServiceCallScope&) = delete;
    ServiceCallScope& operator=(const ServiceCallScope&) = delete;

private:
    DeskWorkScope work_;
    QPointer<QWidget> window_;
    QPointer<QWidget> focus_;
    bool wasEnabled_ = false;
};

/// Whether any window's call is running. A window refuses to close while it is.
bool ServiceCallRunning();

} // namespace emissor::desk::ui
