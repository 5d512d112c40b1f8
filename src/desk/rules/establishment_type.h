// Whether a customer buys to resell in bulk or to sell to the public, as the registry's activity texts say.
#pragma once

#include <string>

namespace emissor::desk {

/// "ATACADISTA" when a text speaks of wholesale, "VAREJISTA" when it speaks of retail (which wins when it speaks of
/// both), else "OUTRO". The main activity decides; the secondary ones only when it says neither.
std::string EstablishmentType(const std::string& mainActivity, const std::string& secondaryActivities);

} // namespace emissor::desk
