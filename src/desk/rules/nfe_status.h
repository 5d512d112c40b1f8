// How the desk classifies a note and its goods for the host's tables.
#pragma once

#include <string>
#include <string_view>

namespace emissor::desk {

/// "AUTORIZADA", "REJEITADA", "CANCELADA" or "OUTRO", by the words of the authority's reason. Case and accents do not
/// count, since the authorities write both "Rejeicao" and "Rejeição".
std::string NFeStatusOfReason(std::string_view reason);

/// Whether a note's protocol says by its reason what its code says: the row is recorded by the reason, so a denial or
/// a cancellation whose text says "Autorizado", or the reverse, would be recorded as what it is not. A code that is no
/// authorisation, denial or cancellation agrees with any reason.
bool ReasonAgreesWithStatus(int status, std::string_view reason);

/// Tyres and inner tubes pay PIS and COFINS once, at the factory.
bool IsTyreOrTube(std::string_view productName);

} // namespace emissor::desk
