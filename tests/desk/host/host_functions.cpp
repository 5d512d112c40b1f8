/*
 * The two callbacks record each identifier in the lists that the tests read, and the lists last
 * for the whole program, so a test clears them first.
 */
#include "desk/host/host_functions.h"

#include "desk/host/exports.h"

#include <stdexcept>
#include <string>

namespace emissor::desk::host {

std::vector<std::int32_t> hostHeardOpened;
std::vector<std::int32_t> hostHeardClosed;

} // namespace emissor::desk::host

extern "C" void SetLibOpen(std::int32_t instance) {
    emissor::desk::host::hostHeardOpened.push_back(instance);
}

extern "C" void ResetLibOpen(std::int32_t instance) {
    emissor::desk::host::hostHeardClosed.push_back(instance);
    throw std::runtime_error("the host could not close instance " + std::to_string(instance));
}
