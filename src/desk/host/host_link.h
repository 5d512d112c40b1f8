// Tells the host, through the functions that its executable exports, when the desk opens and when it closes.
#pragma once

#include <cstdint>

namespace emissor::desk::host {

/// Each calls the host's function with the instance identifier. A host that lacks the function, or whose function
/// fails, is not the desk's concern: nothing is shown or logged, and the caller goes on.
void NotifyHostOpened(std::int32_t instance) noexcept;
void NotifyHostClosed(std::int32_t instance) noexcept;

} // namespace emissor::desk::host
