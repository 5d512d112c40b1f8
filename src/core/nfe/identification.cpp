#include "core/nfe/identification.h"

#include <fmt/format.h>

namespace emissor::core {

std::string TInfNFe::VersionText() const {
    return fmt::format("{:.2f}", Versao());
}

std::string TInfNFe::VersaoStr() const {
    return fmt::format(R"(versao="{}")", VersionText());
}

} // namespace emissor::core
