#include "desk/rules/month_archive.h"

#include "platform/text.h"

namespace emissor::desk {

std::optional<std::string> MonthArchiveName(const std::string& month) {
    const std::string trimmed = platform::Trim(month);
    if (trimmed.empty() || trimmed.find_first_of("/\\:") != std::string::npos || platform::Contains(trimmed, ".."))
        return std::nullopt;
    for (const char c : trimmed)
        if (static_cast<unsigned char>(c) < 32)
            return std::nullopt;
    // A blank typed around the month would otherwise stand in the archive's name.
    const std::string name = platform::ToUpper(trimmed);
    return platform::Contains(platform::ToLower(trimmed), ".rar") ? name : name + ".rar";
}

} // namespace emissor::desk
