// The records and fields of the NF-e's TXT form, by layout version.
#pragma once

#include <string>
#include <string_view>

namespace emissor::core {

/// The upper-case lines of "1.10", "2.00" or "3.10", for TGerador::LoadTxtLayout; empty for any other version.
std::string TxtLayoutForVersion(std::string_view version);

} // namespace emissor::core
