/*
 * Works the desk's widgets by their object names, through the finders of User. The steps act on
 * the window as it stands and do not wait: a missing widget, entry or note raises, while Desk,
 * Asking and BoxSays answer null or false for what is not open yet, so that a caller can ask
 * again.
 */
#include "sandbox/host/desk_steps.h"

#include "sandbox/host/user.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <stdexcept>

namespace emissor::sandbox {

QWidget* Desk() {
    return User::Find("FormPrincipal");
}

QAction& MenuEntry(const QString& button, const QString& entry) {
    QMenu* menu = User::Need<QToolButton>(button).menu();
    // The search goes down through the children, which is how it reaches sub-menus. A button
    // without a menu gives an empty list and ends at the throw below.
    for (QAction* action : menu ? menu->findChildren<QAction*>() : QList<QAction*>())
        if (action->objectName() == entry) {
            if (!action->isEnabled())
                throw EMissingWidget("The entry " + entry.toStdString() + " of " + button.toStdString() +
                                     " is disabled.");
            return *action;
        }
    throw EMissingWidget("The menu of " + button.toStdString() + " has no entry " + entry.toStdString() + ".");
}

void PickEntry(const QString& button, const QString& entry) {
    // MenuEntry runs at once, so a missing or disabled entry still raises in the caller; the
    // trigger alone waits for the event loop.
    QTimer::singleShot(0, &MenuEntry(button, entry), &QAction::trigger);
}

void TurnToAllIssuedNotes() {
    User::Need<QTabWidget>("PageControl1").setCurrentIndex(1);
    if (User::Need<QCheckBox>("CSelecao").isChecked()) {
        QKeyEvent unmark(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
        // sendEvent delivers the key before it returns, so the marks are handled before the box is
        // cleared.
        QApplication::sendEvent(&User::Need("Grade2"), &unmark);
        User::Need<QCheckBox>("CSelecao").setChecked(false);
    }
}

void SelectNote(int number) {
    auto& notes = User::Need<QAbstractItemView>("Grade2");
    // The separators are dropped before the comparison: "4.870" is found as 4870.
    for (int row = 0; row < User::RowCount(notes); ++row)
        if (User::CellText(notes, row, "Número").remove(QRegularExpression("[^0-9]")).toInt() == number)
            return User::SelectRow(notes, row);
    throw EMissingWidget("The note " + std::to_string(number) + " is not listed.");
}

QInputDialog* Asking(const QString& prompt) {
    auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    return dialog && dialog->isVisible() && dialog->labelText() == prompt ? dialog : nullptr;
}

bool BoxSays(const QString& text) {
    const QMessageBox* box = User::OpenBox();
    if (box && !box->text().contains(text))
        throw std::runtime_error("the desk says \"" + box->text().toStdString() + "\"");
    return box != nullptr;
}

void Require(const std::vector<std::string>& failures, const std::string& heading) {
    if (failures.empty() || failures == std::vector<std::string>{"mailed"})
        return;
    std::string all = heading;
    for (const auto& failure : failures)
        all += "\n  " + failure;
    throw std::runtime_error(all);
}

} // namespace emissor::sandbox
