#include "sandbox/host/host_window.h"

#include "platform/encoding.h"

#include <QChildEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

#include <algorithm>

namespace emissor::sandbox {
namespace {

HostWindow* theWindow = nullptr;

// A module's window fills the area, as a maximised child window fills its parent.
class AreaOfModules : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> shownOrHidden;

protected:
    // Showing a child sizes it to its own liking, so the area sizes it afterwards.
    void childEvent(QChildEvent* event) override {
        if (event->added())
            event->child()->installEventFilter(this);
        QWidget::childEvent(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched->parent() != this)
            return false;
        if (event->type() == QEvent::Show)
            Fill(qobject_cast<QWidget*>(watched));
        if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && shownOrHidden)
            shownOrHidden();
        return false;
    }

    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        for (QObject* child : children())
            Fill(qobject_cast<QWidget*>(child));
    }

private:
    void Fill(QWidget* child) const {
        if (child && !child->isWindow())
            child->setGeometry(rect());
    }
};

} // namespace

HostWindow::HostWindow(const Plugin& plugin, DatabaseLogin login) : plugin_(plugin), login_(std::move(login)) {
    theWindow = this;
    setObjectName("HostWindow");
    setWindowTitle("Retaguarda");
    resize(1280, 800);

    auto* area = new AreaOfModules(this);
    area->setObjectName("ModuleArea");
    area->shownOrHidden = [this] { ShowState(); };
    area_ = area;
    setCentralWidget(area_);
    // The plug-in finds its parent by this handle.
    area_->winId();

    QMenu* category = menuBar()->addMenu(QString::fromStdString(plugin_.Category()));
    entry_ = category->addAction(QString::fromStdString(plugin_.Description()), this, &HostWindow::OpenModule);
    entry_->setObjectName("ModuleEntry");
    statusBar()->addWidget(new QLabel(this));
    ShowState();
}

HostWindow::~HostWindow() {
    theWindow = nullptr;
    // A desk that is still open closes with the window, when there is no longer a window to show it in.
    static_cast<AreaOfModules*>(area_)->shownOrHidden = nullptr;
}

void HostWindow::OpenModule() {
    plugin_.CallProc(platform::Utf8ToWindows1252(plugin_.Description()).c_str(), area_->winId(), ++lastInstance_, 0,
                     platform::Utf8ToWindows1252(login_.location).c_str(), login_.user.c_str(),
                     platform::Utf8ToWindows1252(login_.password).c_str(), "");
    ShowState();
    if (afterModuleCall)
        afterModuleCall();
}

void HostWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // A maximised or restored host puts its module back over its whole area.
    if (event->type() == QEvent::WindowStateChange && ShowsModule())
        plugin_.NewPosition();
}

void HostWindow::LibraryOpened(std::int32_t instance) {
    if (theWindow) {
        theWindow->open_.insert(instance);
        theWindow->ShowState();
    }
}

void HostWindow::LibraryClosed(std::int32_t instance) {
    if (theWindow) {
        theWindow->open_.erase(instance);
        theWindow->ShowState();
    }
}

bool HostWindow::ShowsModule() const {
    const auto children = area_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    return std::ranges::any_of(children, [](const QWidget* child) { return child->isVisible(); });
}

void HostWindow::ShowState() {
    // While the module is on screen, its entry would open it twice. One that failed to open told the host that it was
    // open all the same, and stays out of sight: then the user may try again.
    const bool showing = !open_.empty() && ShowsModule();
    entry_->setEnabled(!showing);
    if (auto* label = statusBar()->findChild<QLabel*>())
        label->setText(showing ? "Módulo aberto: " + entry_->text() : "Nenhum módulo aberto");
}

} // namespace emissor::sandbox

extern "C" {

void SetLibOpen(std::int32_t instance) {
    emissor::sandbox::HostWindow::LibraryOpened(instance);
}

void ResetLibOpen(std::int32_t instance) {
    emissor::sandbox::HostWindow::LibraryClosed(instance);
}

const char* FileVersion(void) {
    return "1.0.0";
}

} // extern "C"
