// A note's file as a stranger may hand it over, taken the way an imported file is: decoded, its DOCTYPE refused, cut
// into its documents, and each read and then written again, as the desk does to show what the authority would refuse.
#include "core/nfe/nfe_reader.h"
#include "core/nfe/nfe_writer.h"
#include "platform/encoding.h"
#include "sefaz/nfe/configuration.h"
#include "sefaz/storage/stored_document.h"
#include "sefaz/xml_cut.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

using namespace emissor;

namespace {

void ReadNote(std::string text) {
    core::TNFe note;
    core::TNFeR reader(note);
    reader.Leitor.SetArquivo(std::move(text));
    try {
        if (!reader.ParseXml())
            return;
    } catch (const std::runtime_error&) {
        return; // a text that is no whole note, or holds a value that is no number or date, is refused so
    }
    core::TNFeW writer(note, [] { return core::TDateTime::From({2015, 6, 9, 14, 30}); });
    writer.BuildXml();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = platform::DecodeStoredText(std::string_view(reinterpret_cast<const char*>(data), size));
    ReadNote(file);
    if (sefaz::HasDoctype(file))
        return 0;
    for (const sefaz::StoredDocument& stored : sefaz::SplitDocuments(file, sefaz::kNFeFamily.Kind())) {
        stored.Key();
        stored.IsSigned();
        stored.Digest();
        ReadNote(std::string(stored.text));
    }
    return 0;
}
