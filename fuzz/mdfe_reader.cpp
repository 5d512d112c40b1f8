// A manifest's file as a stranger may hand it over, taken the way an imported file is: decoded, its DOCTYPE refused,
// cut into its documents, and each read and then written again, as the desk does to show what the authority would
// refuse.
#include "mdfe/mdfe_reader.h"
#include "core/errors.h"
#include "mdfe/configuration.h"
#include "mdfe/mdfe_writer.h"
#include "platform/encoding.h"
#include "sefaz/storage/stored_document.h"
#include "sefaz/xml_cut.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

using namespace emissor;

namespace {

void ReadManifest(std::string text) {
    mdfe::TMDFe manifest;
    mdfe::TMDFeR reader(manifest);
    reader.Leitor.SetArquivo(std::move(text));
    try {
        if (!reader.ParseXml())
            return;
    } catch (const std::runtime_error&) {
        return; // no key, or a number that is none, is refused so
    }
    mdfe::TMDFeW writer(manifest);
    try {
        writer.BuildXml();
    } catch (const core::EConvertError&) {
        // a model that is no number stops the writing before it starts
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = platform::DecodeStoredText(std::string_view(reinterpret_cast<const char*>(data), size));
    ReadManifest(file);
    if (sefaz::HasDoctype(file))
        return 0;
    for (const sefaz::StoredDocument& stored : sefaz::SplitDocuments(file, mdfe::kMDFeFamily.Kind())) {
        stored.Key();
        stored.IsSigned();
        stored.Digest();
        ReadManifest(std::string(stored.text));
    }
    return 0;
}
