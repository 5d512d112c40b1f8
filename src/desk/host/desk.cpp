// CallProc with this library's desk window.
#include "desk/host/desk_opening.h"
#include "desk/ui/form_principal.h"

namespace emissor::desk::host {

void CallProc(const HostCall& call) {
    OpenDeskWindow<ui::TFormPrincipal>(call);
}

} // namespace emissor::desk::host
