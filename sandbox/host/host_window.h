// The ERP's main window: a menu that holds the plug-in's entry, and the area in which the desk lives.
#pragma once

#include "sandbox/host/plugin.h"

#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <set>

namespace emissor::sandbox {

/// What the host hands the plug-in for its main database.
struct DatabaseLogin {
    std::string location;
    std::string user;
    std::string password;
};

class HostWindow : public QMainWindow {
public:
    HostWindow(const Plugin& plugin, DatabaseLogin login);
    ~HostWindow() override;

    /// As the plug-in's menu entry does.
    void OpenModule();
    /// Called after each call of the plug-in, which may have put signal handlers of its libraries in place.
    std::function<void()> afterModuleCall;
    /// The instances that the plug-in has told open and not yet closed.
    const std::set<std::int32_t>& OpenInstances() const { return open_; }
    QWidget* ModuleArea() const { return area_; }
    /// The identifier of the last instance that the host opened.
    std::int32_t LastInstance() const { return lastInstance_; }

    /// What the host's exported functions hear.
    static void LibraryOpened(std::int32_t instance);
    static void LibraryClosed(std::int32_t instance);

protected:
    void changeEvent(QEvent* event) override;

private:
    void ShowState();
    bool ShowsModule() const;

    const Plugin& plugin_;
    DatabaseLogin login_;
    QWidget* area_;
    QAction* entry_ = nullptr;
    std::int32_t lastInstance_ = 0;
    std::set<std::int32_t> open_;
};

} // namespace emissor::sandbox
