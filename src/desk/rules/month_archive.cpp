#include "desk/rules/month_archive.h"

#include "platform/text.h"

#include <algorithm>

namespace emissor::desk {

std::optional<std::string> MonthArchiveName(const std::string& month) {
    const std::string trimmed = platform::Trim(month);
    if (trimmed.empty() || trimmed.find_first_of("/\\:") != std::string::npos || platform::Contains(trimmed, ".."))
        return std::nullopt;
    for (const char c : trimmed)
        if (static_cast<unsigned char>(c) < 32)
            return std::nullopt;
    // A month typed as its number is one of the twelve.
    std::string_view number = trimmed;
    if (number.size() > 4 && platform::ToLower(number.substr(number.size() - 4)) == ".rar")
        number.remove_suffix(4);
    if (!number.empty() && std::ranges::all_of(number, [](char c) { return c >= '0' && c <= '9'; })) {
        const auto value = number.size() <= 2 ? platform::ParseInteger(number) : std::nullopt;
        if (!value || *value < 1 || *value > 12)
            return std::nullopt;
    }
    // A blank typed around the month would otherwise stand in the archive's name.
    const std::string name = platform::ToUpper(trimmed);
    return platform::Contains(platform::ToLower(trimmed), ".rar") ? name : name + ".rar";
}

} // namespace emissor::desk
