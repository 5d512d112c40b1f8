// The sandbox host: a small ERP that sets up the world outside the plug-in, loads the plug-in and lets the user open
// the desk from its menu, or runs one working day through the desk by itself.
//
//   sandbox_host --folder DIR [--http-road] [--open | --walkthrough] [--plugin FILE]
#include "platform/files.h"
#include "sandbox/host/host_window.h"
#include "sandbox/host/walkthrough.h"
#include "sandbox/host/world.h"
#include "sandbox/project_files.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

namespace {

struct Arguments {
    std::string folder;
    std::string plugin = EMISSOR_PLUGIN_FILE;
    bool httpRoad = false;
    bool walkthrough = false;
    bool open = false;
};

Arguments Read(int count, char** values) {
    Arguments arguments;
    for (int at = 1; at < count; ++at) {
        const std::string_view argument = values[at];
        if (argument == "--http-road")
            arguments.httpRoad = true;
        else if (argument == "--walkthrough")
            arguments.walkthrough = true;
        else if (argument == "--open")
            arguments.open = true;
        else if (argument == "--folder" && at + 1 < count)
            arguments.folder = values[++at];
        else if (argument == "--plugin" && at + 1 < count)
            arguments.plugin = values[++at];
        else
            throw std::invalid_argument("Unknown argument " + std::string(argument) +
                                        "\nUsage: sandbox_host --folder DIR [--http-road] [--open | --walkthrough] "
                                        "[--plugin FILE]");
    }
    if (arguments.folder.empty())
        throw std::invalid_argument("sandbox_host needs --folder DIR");
    return arguments;
}

int quitPipe[2] = {-1, -1};

// An interrupted sandbox still stops its servers and their children, so the signal only asks the loop to end. The
// database engine puts handlers of its own in place when it opens a file, so these are put back afterwards.
void QuitOnSignals(QApplication& application) {
    if (quitPipe[0] < 0) {
        if (pipe(quitPipe) != 0)
            return;
        auto* notifier = new QSocketNotifier(quitPipe[0], QSocketNotifier::Read, &application);
        QObject::connect(notifier, &QSocketNotifier::activated, &application, [&application] {
            char signal = 0;
            if (read(quitPipe[0], &signal, 1) == 1)
                application.exit(128 + signal);
        });
    }
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, [](int caught) {
            const char signal = char(caught);
            [[maybe_unused]] const auto written = write(quitPipe[1], &signal, 1);
        });
}

} // namespace

int main(int count, char** values) {
    using namespace emissor::sandbox;
    try {
        const Arguments arguments = Read(count, values);
        World world({.folder = arguments.folder, .httpRoad = arguments.httpRoad});
        if (arguments.walkthrough) {
            // The off-screen platform's own screen is 800 by 800, so a maximised host would squeeze the desk below
            // the smallest screen that it is made for. This one is a common laptop's.
            const std::string screen = world.Path("screen.json");
            emissor::platform::WriteFileWhole(
                screen, R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1280, "height": 800}]})");
            qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + screen.c_str());
        }
        QApplication application(count, values);
        const Plugin plugin(arguments.plugin);
        HostWindow window(plugin, {world.DatabaseLocation(), world.DatabaseUser(), world.DatabasePassword()});
        window.show();
        QuitOnSignals(application);
        window.afterModuleCall = [&application] { QuitOnSignals(application); };
        if (!HasOfficialSchemas())
            std::printf("EMISSOR_SCHEMAS names no folder of official schemas, so the authority judges by short "
                        "schemas of the sandbox's own.\n");
        if (!arguments.walkthrough) {
            std::printf("The sandbox is in %s. The desk opens from the menu \"%s\"; what it prints goes to %s as PDF, "
                        "and what it sends to the authority to %s.\n",
                        world.Path().c_str(), plugin.Category().c_str(), world.Path("printed").c_str(),
                        world.Path("authority").c_str());
            if (arguments.open)
                QTimer::singleShot(0, &window, &HostWindow::OpenModule);
            std::fflush(stdout);
            return application.exec();
        }
        Walkthrough walkthrough(window, world);
        walkthrough.Start();
        return application.exec();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
}
