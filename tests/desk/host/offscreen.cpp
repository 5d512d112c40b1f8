/*
 * A zero timer polls from inside the event loop, so it also runs while a modal box blocks its
 * caller.
 */
#include "desk/host/offscreen.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace emissor::desk::host {

std::unique_ptr<QApplication> MakeApplication() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to the count and the arguments, so they must live as long as
    // it does.
    static int count = 1;
    static char name[] = "desk_host_tests";
    static char* arguments[] = {name, nullptr};
    return std::make_unique<QApplication>(count, arguments);
}

void AnswerBoxes(std::vector<Box>& boxes, const bool& answering) {
    QTimer::singleShot(0, [&boxes, &answering] {
        if (!answering)
            return;
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // No box is open yet: try again on the next turn.
        if (!box)
            return AnswerBoxes(boxes, answering);
        boxes.push_back({box->text().toStdString(), int(box->buttons().size())});
        box->button(QMessageBox::Ok)->click();
    });
}

} // namespace emissor::desk::host
