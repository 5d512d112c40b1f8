/*
 * Finds the desk's widgets among the application's visible windows and drives them with the
 * toolkit's own calls, so the desk's signals run as they would for a person. Clicks are queued
 * while typing and choosing act at once, so a caller must wait for a click's effect before relying
 * on it. A widget that is missing or unfit raises EMissingWidget; only the photographs keep state,
 * to name their files.
 */
#include "sandbox/host/user.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace emissor::sandbox {

namespace {

// The plug-in's windows are plain C++ classes to the toolkit, so their names come from the language.
QString ClassName(const QWidget& window) {
    // The name is demangled and cut after its last colon, so "a::b::TFormNFe" gives "TFormNFe". If
    // demangling fails, the mangled name serves instead. The buffer comes from malloc, hence
    // std::free.
    const char* mangled = typeid(window).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString(status == 0 ? name.get() : mangled).section(':', -1);
}

} // namespace

QWidget* User::Find(const QString& name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A closed window can live on hidden, so hidden ones are passed over with all that they
        // hold.
        if (!window->isVisible())
            continue;
        if (window->objectName() == name)
            return window;
        for (QWidget* widget : window->findChildren<QWidget*>(name))
            if (widget->isVisible())
                return widget;
    }
    return nullptr;
}

QMessageBox* User::OpenBox() {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

void User::Click(QAbstractButton& button) {
    if (!button.isEnabled())
        throw EMissingWidget(button.objectName().toStdString() + " is disabled.");
    // The button must be enabled now, but the click comes from the event loop later; if the button
    // is destroyed in between, nothing happens.
    QTimer::singleShot(0, &button, [target = QPointer<QAbstractButton>(&button)] {
        if (target)
            target->click();
    });
}

void User::PressBox(QMessageBox& box, const QString& buttonText) {
    // The ampersand only marks the shortcut letter, so "&Imprimir" matches "Imprimir".
    for (QAbstractButton* button : box.buttons())
        if (button->text().remove('&') == buttonText)
            return Click(*button);
    throw EMissingWidget("The box \"" + box.text().toStdString() + "\" has no button " + buttonText.toStdString());
}

void User::Confirm(QDialog& dialog, const QString& buttonText) {
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        if (button->isVisible() && button->text().remove('&') == buttonText)
            return Click(*button);
    QTimer::singleShot(0, &dialog, &QDialog::accept);
}

void User::Type(QWidget& edit, const QString& text) {
    edit.setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(&edit)) {
        // With everything selected, insert replaces the old text instead of adding to it, and the
        // field's validator still applies.
        line->selectAll();
        line->insert(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(&edit)) {
        plain->setPlainText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(&edit); combo && combo->isEditable()) {
        combo->setEditText(text);
    } else {
        throw EMissingWidget(edit.objectName().toStdString() + " takes no typing.");
    }
}

void User::Choose(QComboBox& combo, const QString& text) {
    for (int at = 0; at < combo.count(); ++at)
        if (combo.itemText(at).contains(text)) {
            // Setting the index does not emit activated, and signals nothing at all when the entry
            // is already the current one.
            combo.setCurrentIndex(at);
            // As when the user picks the entry from the list.
            Q_EMIT combo.activated(at);
            return;
        }
    throw EMissingWidget(combo.objectName().toStdString() + " has no entry with " + text.toStdString());
}

void User::SelectRow(QAbstractItemView& view, int row) {
    const QModelIndex index = view.model() ? view.model()->index(row, 0) : QModelIndex();
    if (!index.isValid())
        throw EMissingWidget(view.objectName().toStdString() + " has no row " + std::to_string(row + 1));
    view.setFocus();
    view.setCurrentIndex(index);
}

int User::RowCount(const QAbstractItemView& view) {
    return view.model() ? view.model()->rowCount() : 0;
}

QString User::CellText(const QAbstractItemView& view, int row, const QString& title) {
    const QAbstractItemModel* model = view.model();
    // The column is found by its exact heading, so the desk may reorder its columns. A row out of
    // range gives an invalid index, whose text is empty.
    for (int column = 0; model && column < model->columnCount(); ++column)
        if (model->headerData(column, Qt::Horizontal).toString() == title)
            return model->index(row, column).data().toString();
    return {};
}

void User::Photograph(QWidget& window, const QString& page) {
    QString name = ClassName(window);
    if (!page.isEmpty())
        name += "-" + page;
    // Steps and ticks may ask for the same window many times; only the first picture of each name
    // is kept.
    if (std::ranges::count(taken_, name))
        return;
    taken_.push_back(name);
    window.grab().save(QString::fromStdString(screens_) + "/" + name + ".png");
}

void User::PhotographAll() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            window->grab().save(QString::fromStdString(screens_) + "/failure-" + QString::number(++failures_) + ".png");
}

} // namespace emissor::sandbox
