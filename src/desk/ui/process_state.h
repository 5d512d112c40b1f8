// What lasts for as long as the plug-in is loaded: the issue dialog's remembered choices and the marked notes.
#pragma once

#include "desk/data/host_settings.h"
#include "desk/data/selection_list.h"

namespace emissor::desk::ui {

/// Read from the host's ini file when the desk opens; the issue dialog replaces them after each note.
RememberedChoices& DefaultChoices();

/// The notes marked in the list of issued notes.
SelectionList& DeskSelectionList();

} // namespace emissor::desk::ui
