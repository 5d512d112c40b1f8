// Runs the working day of the sandbox host, and days that go wrong, and looks for the firm's secrets wherever the
// plug-in leaves words: the files of the host's folder, what went to the printer, and every message, label and field
// that it showed. The secrets are the database's password, that of each emitter's certificate and proxy, and a wrong
// password that a clerk typed.
//
//   soak_secrets --folder DIR        prints "secrets_leaked N"
//   soak_secrets --day NAME --folder DIR   one day, in a process of its own; prints "leaked N"
#include "sandbox/database/databases.h"
#include "sandbox/host/host_window.h"
#include "sandbox/host/walkthrough.h"
#include "sandbox/host/world.h"

#include "platform/files.h"
#include "platform/process.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

namespace emissor::soak {
namespace {

namespace fs = std::filesystem;
using sandbox::Fault;
using sandbox::Service;

struct Secret {
    std::string what;
    std::string text;
};

/// How a day goes wrong, if it does.
struct Day {
    const char* name;
    bool httpRoad = false;
    /// Called once the world is set up, before the desk opens; gives the secrets that it brings in.
    std::function<std::vector<Secret>(sandbox::World&)> spoil;
    /// What the host hands the desk in place of the database's password, when it is not that.
    std::string typedPassword;
};

const Day kDays[] = {
    {.name = "working", .spoil = [](sandbox::World&) { return std::vector<Secret>(); }},
    {.name = "dropped",
     .spoil =
         [](sandbox::World& world) {
             world.TheAuthority().Inject(Service::Batch, {.kind = Fault::Drop, .times = Fault::kAlways});
             return std::vector<Secret>();
         }},
    {.name = "wrong-certificate-password",
     .spoil =
         [](sandbox::World& world) {
             const std::string wrong = "Errada-8311";
             sandbox::ExecuteOn(world.DatabaseLocation(), "UPDATE EMITENTE_NFE SET CERTIFICADO_SENHA = ?",
                                {{.value = wrong}});
             return std::vector<Secret>{{"the certificate's wrong password", wrong}};
         }},
    {.name = "refused-login",
     .httpRoad = true,
     .spoil = [](sandbox::World&) { return std::vector<Secret>(); },
     .typedPassword = "Digitada-5520"},
};

/// Every text that the plug-in shows, looked at as it stands on the screen.
class Screen {
public:
    explicit Screen(const std::vector<Secret>& secrets) : secrets_(secrets) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start(10);
    }

    /// Where each secret was seen.
    std::set<std::string> seen;

private:
    void Look() {
        for (QWidget* widget : QApplication::allWidgets()) {
            if (!widget->isVisible())
                continue;
            std::vector<QString> texts{widget->windowTitle()};
            if (auto* box = qobject_cast<QMessageBox*>(widget))
                texts.insert(texts.end(), {box->text(), box->informativeText(), box->detailedText()});
            if (auto* label = qobject_cast<QLabel*>(widget))
                texts.push_back(label->text());
            if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && edit->echoMode() == QLineEdit::Normal)
                texts.push_back(edit->text());
            if (auto* edit = qobject_cast<QTextEdit*>(widget))
                texts.push_back(edit->toPlainText());
            if (auto* edit = qobject_cast<QPlainTextEdit*>(widget))
                texts.push_back(edit->toPlainText());
            for (const QString& text : texts)
                for (const Secret& secret : secrets_)
                    if (text.contains(QString::fromStdString(secret.text)))
                        seen.insert(secret.what + " shown in " + widget->metaObject()->className() + " \"" +
                                    widget->objectName().toStdString() + "\"");
        }
    }

    const std::vector<Secret>& secrets_;
    QTimer timer_;
};

/// The host's own stores, which hold the secrets by design, and what the sandbox put there for the plug-in to read.
bool IsHostOwn(const fs::path& relative) {
    static const std::set<std::string> kOwn{"main.fdb", "support.fdb", "Certificados", "Schemas", "Report", "ca.pem"};
    return kOwn.contains(relative.begin()->string());
}

/// What a person reads of the file: the text of a PDF, the bytes of anything else.
std::string Readable(const fs::path& file) {
    if (file.extension() == ".pdf")
        return platform::RunProgram({"pdftotext", "-q", file.native(), "-"}).output;
    return platform::ReadFile(file.native());
}

std::set<std::string> FoundInFiles(const std::string& folder, const std::vector<Secret>& secrets) {
    std::set<std::string> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const fs::path relative = fs::relative(entry.path(), folder);
        if (!entry.is_regular_file() || IsHostOwn(relative))
            continue;
        const std::string text = Readable(entry.path());
        for (const Secret& secret : secrets)
            if (text.find(secret.text) != std::string::npos)
                found.insert(secret.what + " in " + relative.native());
    }
    return found;
}

std::vector<Secret> EmitterSecrets(const sandbox::World& world) {
    std::vector<Secret> secrets;
    const auto rows =
        sandbox::SelectFrom(world.DatabaseLocation(), "SELECT RAZAO, CERTIFICADO_SENHA, PROXY_SENHA FROM EMITENTE_NFE");
    for (const auto row : rows)
        for (const auto& [column, what] : {std::pair{1, "certificate's password"}, std::pair{2, "proxy's password"}})
            if (const std::string text = row.AsString(column); !text.empty())
                secrets.push_back({"the " + row.AsString(0) + " " + what, text});
    return secrets;
}

int RunDay(const Day& day, const std::string& folder, int count, char** values) {
    sandbox::World world({.folder = folder, .httpRoad = day.httpRoad});
    std::vector<Secret> secrets = EmitterSecrets(world);
    secrets.push_back({"the database's password", world.DatabasePassword()});
    for (Secret& secret : day.spoil(world))
        secrets.push_back(std::move(secret));
    if (!day.typedPassword.empty())
        secrets.push_back({"the database's password as typed", day.typedPassword});

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(count, values);
    const sandbox::Plugin plugin(EMISSOR_PLUGIN_FILE);
    sandbox::HostWindow window(plugin, {world.DatabaseLocation(), world.DatabaseUser(),
                                        day.typedPassword.empty() ? world.DatabasePassword() : day.typedPassword});
    window.show();
    const Screen screen(secrets);
    sandbox::Walkthrough walkthrough(window, world);
    walkthrough.Start();
    const int ended = application.exec();
    // A day that goes wrong ends at its first failure, which is what it is for.
    std::fprintf(stderr, "The %s day ended with %d.\n", day.name, ended);

    std::set<std::string> leaks = screen.seen;
    leaks.merge(FoundInFiles(world.Path(), secrets));
    for (const std::string& leak : leaks)
        std::fprintf(stderr, "Leaked on the %s day: %s\n", day.name, leak.c_str());
    std::printf("leaked %zu\n", leaks.size());
    return 0;
}

int RunAll(const std::string& folder, const std::string& self) {
    std::size_t leaked = 0;
    for (const Day& day : kDays) {
        const auto result =
            platform::RunProgram({self, "--day", day.name, "--folder", (fs::path(folder) / day.name).native()});
        std::fputs(result.errors.c_str(), stderr);
        const auto at = result.output.rfind("leaked ");
        if (result.exitStatus != 0 || at == std::string::npos)
            throw std::runtime_error(std::string("The ") + day.name + " day could not be judged.");
        leaked += std::stoul(result.output.substr(at + 7));
    }
    std::printf("secrets_leaked %zu\n", leaked);
    // Before the libraries and the sanitizers have their say at exit.
    std::fflush(stdout);
    return 0;
}

} // namespace
} // namespace emissor::soak

int main(int count, char** values) {
    using namespace emissor::soak;
    try {
        if (count == 5 && std::string_view(values[1]) == "--day" && std::string_view(values[3]) == "--folder")
            for (const Day& day : kDays)
                if (day.name == std::string_view(values[2]))
                    return RunDay(day, values[4], count, values);
        if (count == 3 && std::string_view(values[1]) == "--folder")
            return RunAll(values[2], fs::read_symlink("/proc/self/exe").native());
        throw std::invalid_argument("Usage: soak_secrets --folder DIR");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
}
