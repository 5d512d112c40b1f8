#include "desk/ui/error_log.h"

#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <fmt/format.h>

namespace emissor::desk::ui {

void WriteErrorLog(const ErrorLogEntry& entry, core::TDateTime now) noexcept {
    try {
        const std::string file = platform::ExecutableFolder() + "KVTError.log";
        std::string block =
            platform::FileExists(file) ? "\r\n" + std::string(62, '-') + "\r\n\r\n" : std::string(62, '=') + "\r\n\r\n";
        block += fmt::format("DATA/HORA............: {}\r\n"
                             "Tipo de Erro.........: {}\r\n"
                             "Descrição............: {}\r\n"
                             "Objeto com foco......: {}\r\n"
                             "Módulo...............: {}\r\n"
                             "\r\n",
                             now.Format("dd/mm/yyyy hh:nn:ss"), entry.className, entry.message, entry.focusedControl,
                             entry.caption);
        platform::AppendToFile(file, platform::Utf8ToWindows1252(block));
    } catch (...) {
        // The user still sees the message; a log that cannot be written must not hide it.
    }
}

} // namespace emissor::desk::ui
