// A note's file as a stranger may hand it over: read as an imported note is, then written as its alerts are.
#include "core/nfe/nfe_reader.h"
#include "core/nfe/nfe_writer.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

using namespace emissor::core;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TNFe note;
    TNFeR reader(note);
    reader.Leitor.SetArquivo(std::string(reinterpret_cast<const char*>(data), size));
    try {
        if (!reader.ParseXml())
            return 0;
    } catch (const std::runtime_error&) {
        return 0; // a text that is no whole note, or holds a value that is no number or date, is refused so
    }
    // Whatever was read must be writable: the desk writes a loaded note again to show what the authority would refuse.
    TNFeW writer(note, [] { return TDateTime::From({2015, 6, 9, 14, 30}); });
    writer.BuildXml();
    return 0;
}
