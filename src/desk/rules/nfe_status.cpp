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

bool ReasonAgreesWithStatus(int status, std::string_view reason) {
    const std::string recorded = NFeStatusOfReason(reason);
    switch (status) {
    case 100:
    case 150:
        return recorded == "AUTORIZADA";
    case 101:
    case 151:
    case 155:
        return recorded == "CANCELADA";
    case 110:
    case 301:
    case 302:
        return recorded == "OUTRO";
    default:
        return true;
    }
}

bool IsTyreOrTube(std::string_view productName) {
    return Contains(productName, "PNEU") || Contains(productName, "CAMARA");
}

} // namespace emissor::desk
