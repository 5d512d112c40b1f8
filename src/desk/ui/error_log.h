// The error log beside the host, "KVTError.log", which the host's administrator reads.
#pragma once

#include "core/date_time.h"

#include <string_view>

namespace emissor::desk::ui {

/// What one block of the log tells.
struct ErrorLogEntry {
    std::string_view message;
    std::string_view className;
    std::string_view caption;
    std::string_view focusedControl;
};

/// Appends one block, in the host's code page with CR LF. Each value stands on its own line: its line breaks are
/// written as blanks. A log that cannot be written is left as it is, quietly.
void WriteErrorLog(const ErrorLogEntry& entry, core::TDateTime now = core::TDateTime::Now()) noexcept;

} // namespace emissor::desk::ui
