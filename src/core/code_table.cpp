/*
 * Converts between an ordinal and its code by position in a plain list; since a failed lookup also
 * gives 0, ok is what tells it from a match at position 0.
 */
#include "core/code_table.h"

#include <algorithm>

namespace emissor::core {

int CodeToEnumByIndex(bool& ok, std::string_view code, std::span<const std::string_view> codes) {
    const auto found = std::ranges::find_if(codes, [&](auto each) { return platform::EqualsNoCase(each, code); });
    ok = found != codes.end();
    return ok ? static_cast<int>(found - codes.begin()) : 0;
}

std::string EnumToCodeByIndex(int ordinal, std::span<const std::string_view> codes) {
    return ordinal >= 0 && ordinal < std::ssize(codes) ? std::string(codes[ordinal]) : std::string();
}

} // namespace emissor::core
