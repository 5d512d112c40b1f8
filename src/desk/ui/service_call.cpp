#include "desk/ui/service_call.h"

namespace emissor::desk::ui {
namespace {

int running = 0;

} // namespace

ServiceCallScope::ServiceCallScope(QWidget* window) : window_(window) {
    ++running;
    // Disabled, the desk's window would grey out the close control too, and a press of it would go unanswered.
    if (window_ && HoldsDesk(*window_))
        window_ = nullptr;
    if (!window_)
        return;
    focus_ = window_->focusWidget();
    wasEnabled_ = window_->isEnabled();
    window_->setEnabled(false);
}

ServiceCallScope::~ServiceCallScope() {
    --running;
    if (!window_)
        return;
    window_->setEnabled(wasEnabled_);
    if (focus_ && focus_->isEnabled())
        focus_->setFocus();
}

bool ServiceCallRunning() {
    return running > 0;
}

} // namespace emissor::desk::ui
