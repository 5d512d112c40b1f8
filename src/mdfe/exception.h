// The exception of the MDF-e side, whose message is what the user is told.
#pragma once

#include <stdexcept>

namespace emissor::mdfe {

struct EMDFeException : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace emissor::mdfe
