// The addresses of an NF-e: the issuer's, the recipient's, and the places of pick-up and delivery.
#pragma once

#include "core/nfe/writing/output.h"

namespace emissor::core::writing {

/// The name that the municipality files give the code, when the options ask for them; else the name as written.
std::string LookupMunicipalityName(const TNFeWOpcoes& options, int code, const std::string& name,
                                   std::string_view state);

void WriteEnderEmit(Output& out, const TenderEmit& address);
/// Gives the state that it wrote, which is "EX" for an address abroad.
std::string WriteEnderDest(Output& out, const TenderDest& address);

} // namespace emissor::core::writing
