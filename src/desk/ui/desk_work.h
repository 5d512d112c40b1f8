// Keeps the desk window from closing under work of its own that is still running on the user-interface thread.
#pragma once

namespace emissor::desk::ui {

/// For as long as it lives, work of the desk is known to run. Such work may let the host's events through before it
/// ends (a progress bar that paints, a status window, a dialog, a message box), and what it does after them needs the
/// window, the database and the components that it began with.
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

} // namespace emissor::desk::ui
