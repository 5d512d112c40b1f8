/*
 * Looks up the host's function by name in the running executable at each notification and calls it
 * with the instance identifier, keeping no address between calls.
 */
#include "desk/host/host_link.h"

#include "platform/executable_module.h"

namespace emissor::desk::host {
namespace {

void CallHost(const char* name, std::int32_t instance) noexcept {
    try {
        const platform::ExecutableModule executable;
        // A null address skips the call.
        if (const auto function = reinterpret_cast<void (*)(std::int32_t)>(executable.Find(name)))
            function(instance);
    } catch (...) {
        // The host's own failure does not stop the desk.
    }
}

} // namespace

void NotifyHostOpened(std::int32_t instance) noexcept {
    CallHost("SetLibOpen", instance);
}

void NotifyHostClosed(std::int32_t instance) noexcept {
    CallHost("ResetLibOpen", instance);
}

} // namespace emissor::desk::host
