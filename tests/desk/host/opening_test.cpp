/*
 * OpenDeskWindow is driven with a recording widget in place of the real desk, inside a host window
 * that the fixture shows. Call passes the host's arguments and answers any box meanwhile; the
 * tests then compare what the desk received, what the host heard and which windows exist.
 */
#include "desk/host/desk_opening.h"
#include "desk/host/host_functions.h"
#include "desk/host/offscreen.h"

#include <QApplication>
#include <QCloseEvent>
#include <gmock/gmock.h>

#include <functional>
#include <memory>

namespace emissor::desk::host {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Login {
    std::string caption, databaseLocation, user, password;
};

// A desk window that keeps what it was opened with, and cannot reach one database.
class RecordingDesk : public QWidget {
public:
    explicit RecordingDesk(QWidget* hostWindow) : QWidget(hostWindow) {
        setObjectName("TFormPrincipal");
        // Closing schedules the deletion rather than doing it at once, so the tests send the
        // DeferredDelete events before they look for the desk again.
        setAttribute(Qt::WA_DeleteOnClose);
    }

    void Open(const Login& login) {
        // The login is kept before the failure is raised, so a desk that could not open still
        // holds what it was given.
        opened = login;
        if (login.databaseLocation == "inalcancavel.fdb")
            throw std::runtime_error("Unable to complete network request to host \"inalcancavel\".");
        setWindowTitle(QString::fromStdString(login.caption));
    }

    std::function<void()> onClosed;
    Login opened;

protected:
    void closeEvent(QCloseEvent* event) override {
        if (onClosed)
            onClosed();
        event->accept();
    }
};

// The order of members matters: the application is made before the constructor body creates the
// host window, and is destroyed after it, since no widget may exist without a QApplication.
class Opening : public testing::Test {
protected:
    Opening() {
        hostHeardOpened.clear();
        hostHeardClosed.clear();
        hostWindow = std::make_unique<QWidget>();
        hostWindow->resize(900, 640);
        hostWindow->show();
    }

    std::uintptr_t Handle() const { return hostWindow->winId(); }

    RecordingDesk* Desk() const { return hostWindow->findChild<RecordingDesk*>("TFormPrincipal"); }

    /// Opens the desk, and answers the boxes that it shows meanwhile with OK.
    void Call(std::string_view location, std::uintptr_t handle, std::int32_t instance = 41) {
        answering_ = true;
        AnswerBoxes(boxes, answering_);
        // The caption and password arrive in the host's 8-bit encoding, and the desk must receive
        // them as UTF-8: the single byte E3 becomes "ã".
        OpenDeskWindow<RecordingDesk>({.caption = "Emiss\xE3o NF-e",
                                       .hostWindow = handle,
                                       .instance = instance,
                                       .databaseLocation = location,
                                       .user = "SYSDBA",
                                       .password = "s\xE9nha"});
        answering_ = false;
    }

    std::unique_ptr<QApplication> application = MakeApplication();
    std::unique_ptr<QWidget> hostWindow;
    std::vector<Box> boxes;

private:
    bool answering_ = false;
};

TEST_F(Opening, TheDeskOpensInsideTheHostsWindowAndTellsTheHostWhenItCloses) {
    Call("C:\\KVT\\Dados\\KVT.FDB", Handle());
    RecordingDesk* desk = Desk();
    ASSERT_TRUE(desk);
    EXPECT_THAT(boxes, IsEmpty());
    EXPECT_EQ(desk->opened.caption, "Emissão NF-e");
    EXPECT_EQ(desk->opened.databaseLocation, "C:\\KVT\\Dados\\KVT.FDB");
    EXPECT_EQ(desk->opened.password, "sénha");
    EXPECT_TRUE(desk->isVisible());
    EXPECT_THAT(hostHeardOpened, ElementsAre(41));

    // The desk is shrunk to 300x200 so that the geometry check proves NewPosition fitted it to the
    // host's contents again. Its answer is false even when it did so.
    desk->resize(300, 200);
    EXPECT_FALSE(NewPosition());
    EXPECT_TRUE(desk->isVisible());
    EXPECT_EQ(desk->geometry(), hostWindow->contentsRect());

    desk->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_THAT(hostHeardClosed, ElementsAre(41));
    EXPECT_FALSE(Desk());
    EXPECT_FALSE(NewPosition());
}

TEST_F(Opening, EachDeskTellsItsOwnClosingAndTheLastOneIsRepositioned) {
    Call("C:\\KVT\\Dados\\KVT.FDB", Handle(), 1);
    RecordingDesk* first = Desk();
    Call("C:\\KVT\\Dados\\KVT.FDB", Handle(), 2);
    const auto desks = hostWindow->findChildren<RecordingDesk*>();
    ASSERT_EQ(desks.size(), 2u);
    // The search promises no order that the test relies on, so the second desk is the one that is
    // not the first.
    RecordingDesk* second = desks[0] == first ? desks[1] : desks[0];

    second->hide();
    EXPECT_FALSE(NewPosition());
    EXPECT_TRUE(second->isVisible());
    // Closing the older desk must report 1, not the identifier of the desk opened last.
    first->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_THAT(hostHeardClosed, ElementsAre(1));
    EXPECT_THAT(hostHeardOpened, ElementsAre(1, 2));
}

// The host hears of 41 although the login fails, and the hidden desk remains a child of its
// window.
TEST_F(Opening, AFailureIsShownWithOneButtonAndWhatWasDoneStays) {
    Call("inalcancavel.fdb", Handle());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Unable to complete network request to host \"inalcancavel\".");
    EXPECT_EQ(boxes[0].buttons, 1);
    EXPECT_THAT(hostHeardOpened, ElementsAre(41));
    ASSERT_TRUE(Desk());
    EXPECT_FALSE(Desk()->isVisible());
}

TEST_F(Opening, ACallWhileTheDesksWorkRunsOpensNoSecondDesk) {
    Call("C:\\KVT\\Dados\\KVT.FDB", Handle(), 1);
    RecordingDesk* first = Desk();
    {
        // While this scope lives the desk counts as busy, so the call for instance 2 shows a box,
        // creates no desk and tells the host nothing.
        const ui::DeskWorkScope work;
        Call("C:\\KVT\\Dados\\KVT.FDB", Handle(), 2);
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, ui::kCloseWaitsForWork);
    EXPECT_EQ(hostWindow->findChildren<RecordingDesk*>().size(), 1u);
    EXPECT_EQ(Desk(), first);
    EXPECT_THAT(hostHeardOpened, ElementsAre(1));
}

// Neither zero nor an unknown number finds a window. Each call shows its own box, and the host
// hears nothing because the check comes before the notice.
TEST_F(Opening, AHandleThatNamesNoWindowOpensNothing) {
    Call("C:\\KVT\\Dados\\KVT.FDB", 0);
    Call("C:\\KVT\\Dados\\KVT.FDB", Handle() + 4096);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "A janela do sistema onde o módulo deve abrir não foi encontrada.");
    EXPECT_THAT(hostHeardOpened, IsEmpty());
    EXPECT_FALSE(Desk());
}

} // namespace
} // namespace emissor::desk::host
