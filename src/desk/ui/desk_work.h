// Keeps the desk window from closing under work of its own that is still running on the user-interface thread, and
// keeps the clerk's clicks and keys from starting other work inside it.
#pragma once

class QObject;
class QWidget;

namespace emissor::desk::ui {

/// The answer to a close while work of the desk runs.
inline constexpr const char* kCloseWaitsForWork =
    "Há uma operação em andamento. O módulo poderá ser fechado quando ela terminar.";

/// For as long as it lives, work of the desk is known to run. Such work may let the host's events through before it
/// ends (a progress bar that paints, a status window, a dialog, a message box), and what it does after them needs the
/// window, the database and the components that it began with.
///
/// Meanwhile the clerk's input (mouse, keys, wheel, shortcuts, context menus, drag and drop) is dropped, whichever
/// window it is meant for: the desk's, the host's menus, a dialog that was open when the work began. Only the windows
/// that the work itself opens modally take it (its questions, its message boxes, its preview), and the controls that
/// ask the desk to close, so that the close can be refused with its word. Dropped, not kept for later: a click made
/// while a rebuild runs does nothing once it has ended.
class DeskWorkScope {
public:
    DeskWorkScope();
    ~DeskWorkScope();
    DeskWorkScope(const DeskWorkScope&) = delete;
    DeskWorkScope& operator=(const DeskWorkScope&) = delete;
};

/// Whether any of the desk's work runs. The desk refuses to close while it does, and so never tells the host that it
/// closed.
bool DeskWorkRunning();

/// Marks a control (a button, a shortcut) that asks for the desk to close: it takes the clerk's input even while work
/// runs, so that the close handler can say why the desk stays.
void LetCloseThrough(QObject& control);

/// Marks the desk's window: while work runs, a close asked of a window that holds it (the host's, by the window
/// system or by the host itself) is refused with the word of the desk's own close, as the window would take the
/// desk and the work's components with it.
void HoldOpenWhileWorking(QWidget& desk);

/// Whether the window is a desk that the work keeps open, or holds one. While work runs its input is judged by the
/// rule above, so a call to the authority need not disable it, which would silence the desk's close control as well.
bool HoldsDesk(const QWidget& window);

/// Says why a window refuses to close while work runs, once: a press of the close control while the clerk reads the
/// answer adds no second box.
void TellCloseWaits(QWidget* window);

} // namespace emissor::desk::ui
