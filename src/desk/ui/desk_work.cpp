#include "desk/ui/desk_work.h"

#include "desk/ui/exception_handler.h"
#include "desk/ui/messages.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace emissor::desk::ui {
namespace {

constexpr const char* kClosesDesk = "emissorClosesDesk";

/// The desks that the work keeps open, whatever window holds them.
std::vector<QPointer<QWidget>> desks;

/// The windows that were open modally when a piece of work began: they belong to whoever started it, and wait for it.
using ModalWindows = std::vector<QPointer<QWidget>>;

// Only the user-interface thread counts. One entry per running piece of work, the innermost last.
std::vector<ModalWindows> running;

bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::Gesture:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

/// The widget that an event's receiver stands for: itself, or for a shortcut or an action, the widget it lives in.
QWidget* WidgetOf(QObject* receiver) {
    for (QObject* object = receiver; object; object = object->parent())
        if (object->isWidgetType())
            return static_cast<QWidget*>(object);
    return nullptr;
}

/// The window that a widget's input belongs to: a pop-up list or menu belongs to the window that opened it.
QWidget* OwningWindow(QWidget& widget) {
    QWidget* window = widget.window();
    while (window->windowType() == Qt::Popup && window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

bool TakesInput(QObject* receiver) {
    if (receiver->property(kClosesDesk).toBool())
        return true;
    QWidget* widget = WidgetOf(receiver);
    // A window of the toolkit's own hands the event on to its widgets, where it is judged.
    if (!widget)
        return true;
    QWidget* window = OwningWindow(*widget);
    if (!window->isModal() || !window->isVisible())
        return false;
    const ModalWindows& before = running.back();
    return std::ranges::none_of(before, [window](const QPointer<QWidget>& open) { return open == window; });
}

/// The desk that a window holds, other than as the desk itself (whose own close says why it stays).
QWidget* DeskHeldBy(QObject* receiver) {
    if (!receiver->isWidgetType())
        return nullptr;
    auto* window = static_cast<QWidget*>(receiver);
    if (!window->isWindow())
        return nullptr;
    for (const QPointer<QWidget>& desk : desks)
        if (desk && desk != window && window->isAncestorOf(desk))
            return desk;
    return nullptr;
}

class InputGate final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (running.empty())
            return false;
        if (event->type() == QEvent::Close) {
            QWidget* desk = DeskHeldBy(receiver);
            if (!desk)
                return false;
            event->ignore();
            TellCloseWaits(desk);
            return true;
        }
        return IsUserInput(event->type()) && !TakesInput(receiver);
    }
};

void InstallInputGate() {
    // One for each application object: the gate goes with it.
    static QPointer<InputGate> gate;
    if (gate || !QCoreApplication::instance())
        return;
    gate = new InputGate(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(gate);
}

ModalWindows OpenModalWindows() {
    ModalWindows open;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isModal() && window->isVisible())
                open.emplace_back(window);
    return open;
}

} // namespace

DeskWorkScope::DeskWorkScope() {
    InstallInputGate();
    running.push_back(OpenModalWindows());
}

DeskWorkScope::~DeskWorkScope() {
    running.pop_back();
}

bool DeskWorkRunning() {
    return !running.empty();
}

void LetCloseThrough(QObject& control) {
    control.setProperty(kClosesDesk, true);
}

void HoldOpenWhileWorking(QWidget& desk) {
    InstallInputGate();
    std::erase_if(desks, [](const QPointer<QWidget>& held) { return !held; });
    desks.emplace_back(&desk);
}

bool HoldsDesk(const QWidget& window) {
    return std::ranges::any_of(desks, [&window](const QPointer<QWidget>& desk) {
        return desk && (desk == &window || window.isAncestorOf(desk));
    });
}

void TellCloseWaits(QWidget* window) {
    // A second press while the clerk reads the first answer needs no second box.
    static bool telling = false;
    if (telling)
        return;
    telling = true;
    Guarded([window] { ShowInformation(window, kCloseWaitsForWork); });
    telling = false;
}

} // namespace emissor::desk::ui
