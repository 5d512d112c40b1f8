// What the report engine raises for a template, a page or a printer that fails.
#pragma once

#include <stdexcept>

namespace emissor::printing {

struct EReportError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace emissor::printing
