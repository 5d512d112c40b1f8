// The issue dialogs' combos of drivers and operation natures, filled from the lists that the desk keeps beside the
// host.
#pragma once

class QComboBox;

namespace emissor::desk::ui {

/// The names of the active drivers.
void FillDriverCombo(QComboBox& combo);
/// The descriptions of the operation natures.
void FillOperationCombo(QComboBox& combo);

} // namespace emissor::desk::ui
