// Acts on the plug-in's widgets as a user would: finds them by their object names, clicks, types and chooses.
#pragma once

#include <QString>
#include <QWidget>

#include <string>
#include <vector>

class QAbstractButton;
class QAbstractItemView;
class QComboBox;
class QDialog;
class QMessageBox;

namespace emissor::sandbox {

/// Raised when a widget is not where the user expects it.
struct EMissingWidget : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class User {
public:
    explicit User(std::string screensFolder) : screens_(std::move(screensFolder)) {}

    /// The visible widget of that object name in any window, or null.
    static QWidget* Find(const QString& name);
    template <typename Widget>
    static Widget* Find(const QString& name) {
        return qobject_cast<Widget*>(Find(name));
    }
    /// As Find, but raises when there is none.
    template <typename Widget = QWidget>
    static Widget& Need(const QString& name) {
        if (auto* widget = Find<Widget>(name))
            return *widget;
        throw EMissingWidget("No visible " + name.toStdString() + " of the expected kind.");
    }
    /// The message box that waits for an answer, or null.
    static QMessageBox* OpenBox();

    /// After the current event, so that a modal window that the click opens does not hold up the walkthrough.
    static void Click(QAbstractButton& button);
    static void PressBox(QMessageBox& box, const QString& buttonText);
    /// Presses the dialog's button of that text, or accepts it as its default button would.
    static void Confirm(QDialog& dialog, const QString& buttonText);
    static void Type(QWidget& edit, const QString& text);
    /// The first entry that contains the text. Raises when there is none.
    static void Choose(QComboBox& combo, const QString& text);
    /// Selects the row, as a click on it does.
    static void SelectRow(QAbstractItemView& view, int row);
    static int RowCount(const QAbstractItemView& view);
    /// The text of the row's cell in the column of that title; empty when there is no such cell.
    static QString CellText(const QAbstractItemView& view, int row, const QString& title);

    /// Saves the window as "<class>[-<page>].png" in the screens folder, once for each name.
    void Photograph(QWidget& window, const QString& page = {});
    /// Every visible window, as "failure-<n>.png".
    void PhotographAll();

private:
    std::string screens_;
    std::vector<QString> taken_;
    int failures_ = 0;
};

} // namespace emissor::sandbox
