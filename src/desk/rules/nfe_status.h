// How the desk classifies a note and its goods for the host's tables.
#pragma once

#include <string>
#include <string_view>

namespace emissor::desk {

/// "AUTORIZADA", "REJEITADA", "CANCELADA" or "OUTRO", by the words of the authority's reason. Case and accents do not
/// count, since the authorities write both "Rejeicao" and "Rejeição".
std::string NFeStatusOfReason(std::string_view reason);

/// Tyres and inner tubes pay PIS and COFINS once, at the factory.
bool IsTyreOrTube(std::string_view productName);

} // namespace emissor::desk
