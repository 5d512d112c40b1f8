// How the plug-in is named and drawn in the host's menus.
#include "desk/host/entry.h"

namespace emissor::desk::host {

std::u16string_view Description() {
    return u"Emissão NF-e";
}

std::u16string_view Category() {
    return u"Contabilidade Digital";
}

std::int32_t SelectIcon() {
    return 52;
}

std::int32_t CategoryIcon() {
    return 38;
}

} // namespace emissor::desk::host
