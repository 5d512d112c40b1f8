// The name of a month's archive of XML files, from the month as the user typed it.
#pragma once

#include <optional>
#include <string>

namespace emissor::desk {

/// The text without the blanks around it, in upper case, with ".rar" unless it already holds it. Nothing for a blank
/// text, one that could lead out of the folder (a separator, a drive or ".."), or a number that is no month of 1 to 12.
std::optional<std::string> MonthArchiveName(const std::string& month);

} // namespace emissor::desk
