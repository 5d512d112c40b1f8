// The one place where every error of the desk's windows and dialogs ends: logged and shown, never passed to the host.
#pragma once

#include <concepts>
#include <exception>
#include <functional>
#include <utility>

class QWidget;

namespace emissor::desk {
class TQorIBDatabase;
}

namespace emissor::desk::ui {

/// The desk window installs itself when it is created: its caption and focused control go into the log, and its
/// main database is reconnected after a deadlock. Another desk replaces it; removing names the one to remove.
void InstallAppExceptionHandler(QWidget* desk, TQorIBDatabase* mainDatabase);
void RemoveAppExceptionHandler(const QWidget* desk);

/// A deadlock reconnects the main database silently; anything else is logged and shown with the hint for the
/// administrator. Never raises.
void HandleAppException(std::exception_ptr error) noexcept;

/// Runs the action and hands what it raises to HandleAppException. Qt aborts the host when an exception leaves a slot
/// or an event handler, so every one of them runs its work through here. For as long as the action runs, the desk's
/// work is known to run (DeskWorkRunning): whatever it lets through, a click on the close control among them, finds
/// the desk still there when it goes on.
void Guarded(const std::function<void()>& action) noexcept;

/// A slot that runs through Guarded, for `connect`.
template <typename Action>
auto Guard(Action action) {
    // Qt offers a signal's arguments and then fewer of them, until the slot takes them.
    return [action = std::move(action)]<typename... Arguments>(
        Arguments && ... arguments) requires std::invocable<const Action&, Arguments...> {
        Guarded([&] { action(std::forward<Arguments>(arguments)...); });
    };
}

} // namespace emissor::desk::ui
