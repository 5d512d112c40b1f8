/*
 * Turns an exception raised in the desk's windows into either a silent reconnection or a log entry
 * with a message box. Guarded runs an action and passes what escapes it to HandleAppException,
 * which chooses between the two by the message's text. The desk and the database come from one
 * record for the whole process, set on installing and emptied on removal. Without a desk, errors
 * are still logged, with an empty caption and focus.
 */
#include "desk/ui/exception_handler.h"

#include "desk/data/database.h"
#include "desk/ui/desk_work.h"
#include "desk/ui/error_log.h"
#include "desk/ui/messages.h"

#include <QPointer>
#include <QWidget>

#include <cxxabi.h>

#include <memory>
#include <string>
#include <typeinfo>

namespace emissor::desk::ui {
namespace {

// The QPointer turns null by itself when the desk is destroyed; the database is a plain pointer,
// so it must outlive its installation.
struct Installed {
    QPointer<QWidget> desk;
    TQorIBDatabase* database = nullptr;
};

Installed& Handler() {
    static Installed installed;
    return installed;
}

/// The class's own name, as the administrator knows it from the message boxes: without its namespaces.
std::string ClassName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence the release through free.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // The search for "::" ends at the first "<", so that a template argument's namespace is not
    // taken for the class's: "a::B<c::D>" gives "B<c::D>".
    const auto template_ = name.find('<');
    const auto last = name.rfind("::", template_);
    return last == std::string::npos ? name : name.substr(last + 2);
}

struct Described {
    std::string message;
    std::string className;
};

Described Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& known) {
        return {known.what(), ClassName(typeid(known))};
    } catch (...) {
        return {"Erro desconhecido", "Exception"};
    }
}

// The entry holds views, so the caption needs a local that lives until the log is written.
void LogAndShow(const Described& error, const std::string& focused) {
    QWidget* desk = Handler().desk;
    const std::string caption = desk ? desk->windowTitle().toStdString() : std::string();
    WriteErrorLog({error.message, error.className, caption, focused});
    ShowInformation(desk, error.message + "\n\nPara mais informações fale com o Administrador do Sistema");
}

} // namespace

void InstallAppExceptionHandler(QWidget* desk, TQorIBDatabase* mainDatabase) {
    Handler() = {desk, mainDatabase};
}

// A desk that was already replaced leaves its successor's installation alone.
void RemoveAppExceptionHandler(const QWidget* desk) {
    if (Handler().desk == desk)
        Handler() = {};
}

void HandleAppException(std::exception_ptr error) noexcept {
    try {
        QWidget* desk = Handler().desk;
        QWidget* focus = desk ? desk->focusWidget() : nullptr;
        const std::string focused = focus ? focus->objectName().toStdString() : std::string();
        const Described described = Describe(error);
        // The match is case-sensitive; without a database, a deadlock is logged and shown like
        // other errors.
        if (described.message.find("deadlock") != std::string::npos && Handler().database) {
            try {
                Handler().database->CloseConnection();
                Handler().database->OpenConnection();
                return;
            } catch (...) {
                // The database is gone as well: that is what the user must hear of.
                return LogAndShow(Describe(std::current_exception()), focused);
            }
        }
        LogAndShow(described, focused);
    } catch (...) {
        // Not even a message box could be shown; the host must still go on.
    }
}

void Guarded(const std::function<void()>& action) noexcept {
    // Declared outside the try, so that it also covers the handling of the error.
    const DeskWorkScope work;
    try {
        action();
    } catch (...) {
        HandleAppException(std::current_exception());
    }
}

} // namespace emissor::desk::ui
