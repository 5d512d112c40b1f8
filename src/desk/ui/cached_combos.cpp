/*
 * Copies a cached list of texts into a combo, replacing all that it held.
 */
#include "desk/ui/cached_combos.h"

#include "desk/data/cached_lists.h"

#include <QComboBox>

namespace emissor::desk::ui {
namespace {

void Fill(QComboBox& combo, const std::vector<std::string>& entries) {
    // Emptying drops the selection too; Qt then selects the first entry added.
    combo.clear();
    for (const auto& entry : entries)
        combo.addItem(QString::fromStdString(entry));
}

} // namespace

void FillDriverCombo(QComboBox& combo) {
    Fill(combo, DriverNames());
}

void FillOperationCombo(QComboBox& combo) {
    Fill(combo, OperationNatures());
}

} // namespace emissor::desk::ui
