// The failure of turning a text into a number, a date or a time.
#pragma once

#include <stdexcept>

namespace emissor::core {

struct EConvertError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace emissor::core
