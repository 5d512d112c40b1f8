// How CallProc opens the desk window in the host's window, and what the library remembers of it.
#pragma once

#include "desk/host/entry.h"
#include "desk/host/host_link.h"
#include "desk/ui/desk_work.h"
#include "desk/ui/service_call.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <string>

namespace emissor::desk::host {

/// The one desk of the loaded library; a second CallProc replaces it. The pointer empties itself when the window is
/// freed, so that NewPosition never acts on a window that is gone.
struct OpenDesk {
    QPointer<QWidget> window;
    std::int32_t instance = 0;
};
OpenDesk& TheOpenDesk();

/// The host's widget of that handle. Raises when the handle names no widget of this application.
QWidget* HostWindowOf(std::uintptr_t handle);
/// The error's message in an information box with one OK button, over the desk when there is one.
void ShowOpeningFailure(QWidget* desk, const std::string& message) noexcept;
std::string HostTextToUtf8(std::string_view text);

/// CallProc's steps for a desk window of that class: created as a child of the host's window, remembered, announced
/// to the host, opened with the call's arguments, and shown without waiting. The window tells its closing through
/// `onClosed`. The first failure ends the steps and is shown; what was done before it stays, and nothing is raised.
template <typename Window>
void OpenDeskWindow(const HostCall& call) noexcept {
    // A new desk would take the place of the one whose work runs, with the host's window and the same database.
    if (ui::DeskWorkRunning() || ui::ServiceCallRunning())
        return ShowOpeningFailure(TheOpenDesk().window, ui::kCloseWaitsForWork);
    QPointer<QWidget> desk;
    // The opening asks about the marked notes and may wait for the database: the desk stays open until it is done.
    const ui::DeskWorkScope opening;
    try {
        QWidget* parent = HostWindowOf(call.hostWindow);
        auto* window = new Window(parent);
        desk = window;
        TheOpenDesk() = {desk, call.instance};
        NotifyHostOpened(call.instance);
        window->onClosed = [instance = call.instance] { NotifyHostClosed(instance); };
        window->Open({HostTextToUtf8(call.caption), HostTextToUtf8(call.databaseLocation), HostTextToUtf8(call.user),
                      HostTextToUtf8(call.password)});
        window->show();
    } catch (const std::exception& error) {
        ShowOpeningFailure(desk, error.what());
    } catch (...) {
        ShowOpeningFailure(desk, "Erro desconhecido ao abrir o módulo.");
    }
}

} // namespace emissor::desk::host
