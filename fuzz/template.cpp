// A report template, which a firm may edit or replace with its own.
#include "printing/engine/template.h"
#include "platform/encoding.h"
#include "printing/engine/report_error.h"

#include <cstddef>
#include <cstdint>

using namespace emissor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        printing::ReadTemplate(platform::DecodeStoredText(std::string_view(reinterpret_cast<const char*>(data), size)));
    } catch (const printing::EReportError&) {
        // whatever the format does not allow is told, naming its line
    }
    return 0;
}
