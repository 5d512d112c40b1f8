// A manifest's file as a stranger may hand it over: read as an imported manifest is, then written as its alerts are.
#include "mdfe/mdfe_reader.h"
#include "core/errors.h"
#include "mdfe/mdfe_writer.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

using namespace emissor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mdfe::TMDFe manifest;
    mdfe::TMDFeR reader(manifest);
    reader.Leitor.SetArquivo(std::string(reinterpret_cast<const char*>(data), size));
    try {
        if (!reader.ParseXml())
            return 0;
    } catch (const std::runtime_error&) {
        return 0; // no key, or a number that is none, is refused so
    }
    mdfe::TMDFeW writer(manifest);
    try {
        writer.BuildXml();
    } catch (const core::EConvertError&) {
        // a model that is no number stops the writing before it starts
    }
    return 0;
}
