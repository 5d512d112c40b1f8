// The numbers missing from a run of issued notes, which the authority expects to see voided.
#pragma once

#include <string>
#include <vector>

namespace emissor::desk {

/// Each gap by its first missing number, each after a carriage return, going by number whatever the order given; a
/// number given twice (another series) misses nothing. Empty when nothing is missing.
std::string NumberGapReport(std::vector<long long> numbers);

} // namespace emissor::desk
