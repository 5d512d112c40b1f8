/*
 * The bar is held through a QPointer, which turns null when the bar is deleted, so later calls and
 * the destructor then do nothing.
 */
#include "desk/ui/progress_scope.h"

namespace emissor::desk::ui {

ProgressScope::ProgressScope(QProgressBar& bar, int maximum) : bar_(&bar) {
    bar.setMinimum(0);
    // With the default maximum of 0, Qt shows a busy bar.
    bar.setMaximum(maximum);
    bar.setValue(0);
    bar.show();
}

ProgressScope::~ProgressScope() {
    if (!bar_)
        return;
    bar_->setValue(0);
    bar_->hide();
}

void ProgressScope::SetMaximum(int maximum) {
    if (bar_)
        bar_->setMaximum(maximum);
}

void ProgressScope::SetValue(int value) {
    if (bar_)
        bar_->setValue(value);
}

void ProgressScope::Advance() {
    if (!bar_)
        return;
    bar_->setValue(bar_->value() + 1);
    bar_->repaint();
}

} // namespace emissor::desk::ui
