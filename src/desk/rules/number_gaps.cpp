/*
 * Sorts the numbers and drops repeats, so that each gap shows between two neighbours.
 */
#include "desk/rules/number_gaps.h"

#include <algorithm>

namespace emissor::desk {

std::string NumberGapReport(std::vector<long long> numbers) {
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    std::string report;
    // 3, 4, 7 and 9 report 5 and 8; fewer than two numbers report nothing.
    for (std::size_t i = 1; i < numbers.size(); ++i)
        if (numbers[i] != numbers[i - 1] + 1)
            report += "\r" + std::to_string(numbers[i - 1] + 1);
    return report;
}

} // namespace emissor::desk
