// This test program is the host: its executable exports the functions that the desk calls back.
#pragma once

#include <cstdint>
#include <vector>

namespace emissor::desk::host {

/// The identifiers that SetLibOpen and ResetLibOpen have heard. ResetLibOpen fails after it has heard one.
extern std::vector<std::int32_t> hostHeardOpened;
extern std::vector<std::int32_t> hostHeardClosed;

} // namespace emissor::desk::host
