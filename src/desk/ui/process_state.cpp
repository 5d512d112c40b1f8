/*
 * Each accessor returns a reference to one function-local static, built on first call.
 */
#include "desk/ui/process_state.h"

namespace emissor::desk::ui {

RememberedChoices& DefaultChoices() {
    static RememberedChoices choices;
    return choices;
}

SelectionList& DeskSelectionList() {
    static SelectionList list;
    return list;
}

} // namespace emissor::desk::ui
