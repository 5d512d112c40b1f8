/*
 * Builds and runs a small modal dialog with a prompt, a drop-down list and two buttons, and hands
 * the pick back through a string; it also measures the letter that sizes the dialog and searches a
 * tree by text. The layout is computed by hand in quarters of the letter's width and eighths of
 * its height. Each control is placed from the bottom of the one above, so the prompt's wrapped
 * height must be settled before the rest.
 */
#include "desk/ui/choose_from_list.h"

#include "platform/text.h"

#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

namespace emissor::desk::ui {

QSize AverageCharSize(const QFont& font) {
    const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const QFontMetrics metrics(font);
    return {metrics.horizontalAdvance(letters) / 52, metrics.height()};
}

bool ChooseFromList(QWidget* parent, const std::string& caption, const std::string& prompt,
                    const std::vector<std::string>& items, std::string& chosen) {
    QDialog dialog(parent);
    dialog.setObjectName("ChooseFromList");
    dialog.setWindowTitle(QString::fromStdString(caption));
    const QSize unit = AverageCharSize(dialog.font());
    const int cx = unit.width();
    const int cy = unit.height();

    auto* label = new QLabel(QString::fromStdString(prompt), &dialog);
    label->setWordWrap(true);
    // Multiplying before dividing keeps the fraction in integer arithmetic: with letters 7 wide, 8
    // * 7 / 4 gives 14, where 8 * (7 / 4) would give 8.
    label->setGeometry(8 * cx / 4, 8 * cy / 8, 164 * cx / 4, 0);
    label->setFixedWidth(164 * cx / 4);
    label->adjustSize();

    auto* list = new QComboBox(&dialog);
    list->setObjectName("Lista");
    for (const auto& item : items)
        list->addItem(QString::fromStdString(item));
    // Filling an empty combo box selects its first item; undoing that lets OK without a pick
    // return an empty string.
    list->setCurrentIndex(-1);
    list->setGeometry(label->x(), label->geometry().bottom() + 5, 164 * cx / 4, list->sizeHint().height());

    const int buttonsTop = list->geometry().bottom() + 15;
    auto* ok = new QPushButton("OK", &dialog);
    ok->setDefault(true);
    ok->setGeometry(38 * cx / 4, buttonsTop, 50 * cx / 4, 14 * cy / 8);
    auto* cancel = new QPushButton("Cancela", &dialog);
    cancel->setGeometry(92 * cx / 4, buttonsTop, 50 * cx / 4, 14 * cy / 8);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);

    dialog.setFixedSize(180 * cx / 4, ok->geometry().bottom() + 13);
    if (const QScreen* screen = dialog.screen())
        dialog.move(screen->geometry().center() - dialog.rect().center());
    // On cancel the caller's string keeps its old value.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    chosen = list->currentIndex() < 0 ? std::string() : list->currentText().toStdString();
    return true;
}

QTreeWidgetItem* FindTreeNodeByText(const QTreeWidget& tree, const std::string& text) {
    // Visits a node before its children. The iterator takes only a non-const tree, hence the cast.
    QTreeWidgetItemIterator node(const_cast<QTreeWidget*>(&tree));
    for (; *node; ++node)
        if (platform::EqualsNoCase((*node)->text(0).toStdString(), text))
            return *node;
    return nullptr;
}

} // namespace emissor::desk::ui
