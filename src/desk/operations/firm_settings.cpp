/*
 * Shows a component's step in the progress window, or hides the window when idle, then handles
 * pending events so the change is painted.
 */
#include "desk/operations/firm_settings.h"

#include "desk/ui/form_status.h"

#include <QApplication>

namespace emissor::desk {

void ShowProgressStep(QWidget* mainWindow, bool idle, const char* text) {
    if (idle) {
        if (ui::TFormStatus* window = ui::ProgressWindow(mainWindow, false))
            window->hide();
    } else if (text) {
        ui::ProgressWindow(mainWindow, true)->ShowStep(QString::fromUtf8(text));
    }
    QApplication::processEvents();
}

} // namespace emissor::desk
