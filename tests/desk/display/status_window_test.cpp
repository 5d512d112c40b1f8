// The progress window as a clerk sees it: drawn by a real X server, read back from the server's own pixels rather
// than from the widget's picture of itself.
#include "desk/ui/form_status.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace emissor::desk::ui {
namespace {

/// An X server of its own, on the first free display, listening on no network.
class XServer {
public:
    XServer() {
        int ends[2];
        if (::pipe(ends) != 0)
            return;
        ::fcntl(ends[0], F_SETFD, FD_CLOEXEC);
        std::vector<std::string> arguments = {
            "Xvfb", "-displayfd", std::to_string(ends[1]), "-screen", "0", "1280x800x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (::posix_spawnp(&process_, "Xvfb", nullptr, nullptr, argv.data(), environ) != 0)
            process_ = 0;
        ::close(ends[1]);
        // The server writes its display's number once it takes connections; nothing when it could not start.
        std::string number;
        for (char c = 0; process_ && ::read(ends[0], &c, 1) == 1 && c != '\n';)
            number += c;
        ::close(ends[0]);
        if (!number.empty())
            display_ = ":" + number;
    }
    ~XServer() {
        if (process_) {
            ::kill(process_, SIGTERM);
            ::waitpid(process_, nullptr, 0);
        }
    }

    /// Empty when no server runs.
    const std::string& Display() const { return display_; }

private:
    pid_t process_ = 0;
    std::string display_;
};

double Luminance(QRgb pixel) {
    const auto linear = [](int channel) {
        const double value = channel / 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(pixel)) + 0.7152 * linear(qGreen(pixel)) + 0.0722 * linear(qBlue(pixel));
}

/// The contrast of the clearest stroke of the text in that area with the area's background, as the accessibility
/// guidelines reckon it: 1 for no text at all, 21 for white on black.
double TextContrast(const QImage& screen, const QRect& area) {
    const QRgb background = screen.pixel(area.topLeft());
    const double ground = Luminance(background);
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const double ink = Luminance(screen.pixel(x, y));
            best = std::max(best, (std::max(ink, ground) + 0.05) / (std::min(ink, ground) + 0.05));
        }
    return best;
}

TEST(StatusWindow, ReadsClearlyOnARealScreen) {
    const XServer server;
    if (server.Display().empty())
        GTEST_SKIP() << "No X server (Xvfb) could be started.";
    qputenv("DISPLAY", QByteArray::fromStdString(server.Display()));
    qputenv("QT_QPA_PLATFORM", "xcb");
    // The server has no session bus beside it, and none is to be launched for it.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    static int count = 1;
    static char name[] = "desk_display_tests";
    static char* arguments[] = {name, nullptr};
    QApplication application(count, arguments);

    QWidget owner;
    owner.resize(900, 600);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    TFormStatus& status = *ProgressWindow(&owner, true);
    status.ShowStep("Enviando dados da NFe...");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&status));
    status.repaint();
    QCoreApplication::processEvents();

    const QRect frame = status.frameGeometry();
    EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(frame));
    EXPECT_EQ(frame.center(), owner.frameGeometry().center());
    const QImage screen =
        QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
    if (const char* folder = std::getenv("EMISSOR_SCREENS"))
        screen.save(QString("%1/TFormStatus-Xvfb.png").arg(folder));
    const auto area = [&](const QLabel* label) { return QRect(label->mapTo(&status, QPoint(0, 0)), label->size()); };
    // The step is what the clerk waits on; the caption above it may be quieter, but still legible.
    EXPECT_GE(TextContrast(screen, area(status.lblStatus)), 7.0);
    EXPECT_GE(TextContrast(screen, area(status.lbl1)), 4.5);
}

} // namespace
} // namespace emissor::desk::ui
