/*
 * Turns the classification that core makes of an authority's reason into the words stored in the
 * host's tables, and tells tyres and tubes by their product names.
 */
#include "desk/rules/nfe_status.h"

#include "core/proc_dfe.h"
#include "platform/text.h"

namespace emissor::desk {

using platform::Contains;

std::string NFeStatusOfReason(std::string_view reason) {
    switch (core::WordsOfReason(reason)) {
    case core::ReasonWords::Cancelled:
        return "CANCELADA";
    case core::ReasonWords::Rejected:
        return "REJEITADA";
    case core::ReasonWords::Authorised:
        return "AUTORIZADA";
    // A reason that fits none of the three is still recorded, under a word of its own.
    default:
        return "OUTRO";
    }
}

bool ReasonAgreesWithStatus(int status, std::string_view reason) {
    return core::ReasonAgreesWithStatus(status, reason);
}

bool IsTyreOrTube(std::string_view productName) {
    return Contains(productName, "PNEU") || Contains(productName, "CAMARA");
}

} // namespace emissor::desk
