#include "desk/rules/nfe_status.h"

#include "platform/text.h"

namespace emissor::desk {

using platform::Contains;

std::string NFeStatusOfReason(std::string_view reason) {
    const std::string words = platform::ToLower(platform::WithoutAccents(reason));
    if (Contains(words, "cancelamento"))
        return "CANCELADA";
    if (Contains(words, "rejeicao"))
        return "REJEITADA";
    return Contains(words, "autorizado") ? "AUTORIZADA" : "OUTRO";
}

bool IsTyreOrTube(std::string_view productName) {
    return Contains(productName, "PNEU") || Contains(productName, "CAMARA");
}

} // namespace emissor::desk
