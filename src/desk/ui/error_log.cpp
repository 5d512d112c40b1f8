#include "desk/ui/error_log.h"

#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <fmt/format.h>

namespace emissor::desk::ui {
namespace {

/// The value on one line: a line break (CR LF, CR or LF) becomes a blank, so that an authority's reason or a server's
/// refusal that spans lines cannot write lines that read as another block of the log.
std::string OneLine(std::string_view value) {
    std::string line;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\r' || value[i] == '\n') {
            line += ' ';
            if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n')
                ++i;
        } else {
            line += value[i];
        }
    }
    return line;
}

} // namespace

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
                             now.Format("dd/mm/yyyy hh:nn:ss"), OneLine(entry.className), OneLine(entry.message),
                             OneLine(entry.focusedControl), OneLine(entry.caption));
        platform::AppendToFile(file, platform::Utf8ToWindows1252(block));
    } catch (...) {
        // The user still sees the message; a log that cannot be written must not hide it.
    }
}

} // namespace emissor::desk::ui
