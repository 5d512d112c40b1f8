// The office work after the day's notes: each operation is reached by the desk's own menus and judged by what it
// leaves behind.
#include "sandbox/host/judges.h"
#include "sandbox/host/walkthrough.h"

#include "sandbox/database/databases.h"
#include "sandbox/database/firm.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>

#include <fmt/format.h>

#include <memory>

namespace emissor::sandbox {
namespace {

/// The entry of that name in the button's drop-down menu or its sub-menus, as the user picks it.
void PickEntry(const QString& button, const QString& entry) {
    QMenu* menu = User::Need<QToolButton>(button).menu();
    for (QAction* action : menu ? menu->findChildren<QAction*>() : QList<QAction*>())
        if (action->objectName() == entry) {
            if (!action->isEnabled())
                throw EMissingWidget("The entry " + entry.toStdString() + " is disabled.");
            QTimer::singleShot(0, action, &QAction::trigger);
            return;
        }
    throw EMissingWidget("The menu of " + button.toStdString() + " has no entry " + entry.toStdString() + ".");
}

} // namespace

void Walkthrough::PlanOffice() {
    const char* emitter = kNormalEmitter.legalName;
    auto firstKey = std::make_shared<std::string>();
    Add(
        "list the first emitter's notes again", [] { return User::Find("BtArquivosXML"); },
        [emitter] {
            User::Choose(User::Need<QComboBox>("CRazao"), emitter);
            User::Click(User::Need<QAbstractButton>("BtArquivosXML"));
        });
    Add(
        "mail the first note to its customer",
        [this, emitter] { return User::RowCount(User::Need<QAbstractItemView>("Grade2")) == notes_[emitter]; },
        [this, emitter, firstKey] {
            *firstKey =
                SelectFrom(world_.DatabaseLocation(),
                           fmt::format("SELECT FIRST 1 CHAVE FROM NFE WHERE EMITENTE = '{}' ORDER BY NUMERO", emitter))
                    .RowAt(0)
                    .AsString(0);
            auto& notes = User::Need<QAbstractItemView>("Grade2");
            int row = 0;
            while (row < User::RowCount(notes) && User::CellText(notes, row, "Chave").toStdString() != *firstKey)
                ++row;
            if (row == User::RowCount(notes))
                throw EMissingWidget("The list of issued notes does not show the first note, " + *firstKey + ".");
            User::SelectRow(notes, row);
            PickEntry("BtOperacaoNFe", "Enviar por E-mail");
        });
    auto judged = std::make_shared<std::vector<std::string>>();
    Add(
        "see the mail server receive the note's signed XML and its DANFE",
        [this, firstKey, judged] {
            *judged = JudgeMailedNote(world_, *firstKey);
            return !judged->empty();
        },
        [judged] {
            if (*judged != std::vector<std::string>{"mailed"}) {
                std::string all;
                for (const auto& failure : *judged)
                    all += "\n  " + failure;
                throw std::runtime_error("The mailed note does not hold:" + all);
            }
        });
    // The day's numbers follow one another, so the gap check has nothing to tell; a message box would fail the step.
    Add(
        "check the listed notes for gaps in their numbers", [] { return true; },
        [] { PickEntry("BtArquivosXML", "Saltos"); });
    Add(
        "see no gap told", [] { return !User::OpenBox(); }, [] {});
    Add(
        "ask for the sub-totals of the listed notes", [] { return true; },
        [] { PickEntry("BtArquivosXML", "Sub-Totais"); });
    Add(
        "read the sub-totals by product family",
        [] {
            return User::OpenBox() && User::OpenBox()->text().contains("BICICLETAS:") &&
                   User::OpenBox()->text().contains("MOTOS:");
        },
        [this] {
            user_.Photograph(*User::OpenBox(), "Sub-Totais");
            const auto& notes = User::Need<QAbstractItemView>("Grade2");
            std::vector<std::string> keys;
            for (int row = 0; row < User::RowCount(notes); ++row)
                keys.push_back(User::CellText(notes, row, "Chave").toStdString());
            const auto failures = JudgeSubTotals(world_, keys, User::OpenBox()->text().toStdString());
            if (!failures.empty()) {
                std::string all;
                for (const auto& failure : failures)
                    all += "\n  " + failure;
                throw std::runtime_error("The sub-totals disagree with the database:" + all);
            }
            User::PressBox(*User::OpenBox(), "OK");
        },
        true);
    Add(
        "see the sub-totals closed", [] { return !User::OpenBox(); }, [] {});
}

void Walkthrough::PlanEventOffice() {}

} // namespace emissor::sandbox
