/*
 * Drives the desk's small helpers against real widgets: the choice box, the tree search and the
 * filling of the combos. The choice box blocks its caller until it is answered, so each test
 * queues the answer first and then makes the call. The tree search needs no more than the
 * off-screen application, while the combo test opens a whole desk to have lists to fill from.
 */
#include "desk.h"

#include "desk/ui/cached_combos.h"
#include "desk/ui/choose_from_list.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTreeWidget>

namespace emissor::desk::ui {
namespace {

/// Once the dialog is open, picks the entry (none for -1) and presses the button of that text.
void AnswerChoice(int entry, const char* button) {
    // Queued rather than run at once: the zero timer fires from the event loop that the box itself
    // runs, when there is something to press.
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return AnswerChoice(entry, button);
        const QSize unit = AverageCharSize(dialog->font());
        // The width is 180 dialog units, each a quarter of the font's average character: at 6
        // pixels a character, 180 * 6 / 4 = 270.
        EXPECT_EQ(dialog->width(), 180 * unit.width() / 4);
        dialog->findChild<QComboBox*>("Lista")->setCurrentIndex(entry);
        for (auto* pressed : dialog->findChildren<QPushButton*>())
            if (pressed->text() == button)
                pressed->click();
    });
}

TEST(ChooseFromList, GivesTheChosenItemOnOK) {
    const OffScreen screen;
    const std::vector<std::string> items = {"AUTORIZADA", "CANCELADA"};
    std::string chosen = "antes";
    AnswerChoice(1, "OK");
    EXPECT_TRUE(ChooseFromList(nullptr, "Situação", "Escolha a situação da nota:", items, chosen));
    EXPECT_EQ(chosen, "CANCELADA");
    // With no entry picked, OK still counts as an answer: the call returns true and empties the
    // string, where Cancela leaves it as it was.
    AnswerChoice(-1, "OK");
    EXPECT_TRUE(ChooseFromList(nullptr, "Situação", "Escolha:", items, chosen));
    EXPECT_EQ(chosen, "");
    chosen = "antes";
    AnswerChoice(0, "Cancela");
    EXPECT_FALSE(ChooseFromList(nullptr, "Situação", "Escolha:", items, chosen));
    EXPECT_EQ(chosen, "antes");
}

TEST(FindTreeNodeByText, IgnoresTheCaseOfTheLetters) {
    const OffScreen screen;
    QTreeWidget tree;
    auto* top = new QTreeWidgetItem(&tree, QStringList{"Geral"});
    auto* child = new QTreeWidgetItem(top, QStringList{"WebServices"});
    new QTreeWidgetItem(&tree, QStringList{"webservices"});
    EXPECT_EQ(FindTreeNodeByText(tree, "WEBSERVICES"), child);
    EXPECT_EQ(FindTreeNodeByText(tree, "Arquivos"), nullptr);
}

TEST_F(DeskTest, FillsTheIssueDialogsCombosFromTheRefreshedLists) {
    Open();
    QComboBox drivers;
    drivers.addItem("antigo");
    FillDriverCombo(drivers);
    EXPECT_EQ(drivers.count(), 2);
    EXPECT_EQ(drivers.itemText(1).toStdString(), sandbox::kDriverName);
    QComboBox natures;
    FillOperationCombo(natures);
    EXPECT_EQ(natures.itemText(0).toStdString(), "DEVOLUÇÃO DE VENDA");
}

} // namespace
} // namespace emissor::desk::ui
