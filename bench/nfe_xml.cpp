// Reading and writing the largest note that the layout allows, against libxml2's plain parse of the same text.
#include "measure.h"
#include "xml_baseline.h"

#include "core/nfe/nfe_reader.h"
#include "fixtures/sample_note.h"
#include "platform/security/xml_encoding.h"
#include "sefaz/documents/plain_reading.h"
#include "sefaz/nfe/configuration.h"

#include <stdexcept>

using namespace emissor;

namespace {

void Read(const std::string& xml, int items) {
    if (test::ReadNote(xml).Det.Count() != items)
        throw std::runtime_error("the reader lost items");
}

/// As the import reads a file: its bytes decoded as declared, parsed whole, judged and written plainly, and the model
/// read from that.
void ReadLoaded(const std::string& file, int items) {
    const std::vector<sefaz::LoadedDocument> documents =
        sefaz::ReadDocumentFile(platform::DecodeXmlFile(file), sefaz::kNFeFamily);
    core::TNFe note;
    core::TNFeR reader(note);
    reader.Leitor.SetDocument(documents.at(0).reading);
    reader.ParseXml();
    if (note.Det.Count() != items)
        throw std::runtime_error("the plain reading lost items");
}

} // namespace

int main(int argc, char** argv) {
    bench::KeepFreedMemory();
    const bool shortPass = bench::IsShortPass(argc, argv);
    const int smallItems = shortPass ? 2 : 99;
    const int largeItems = 10 * smallItems;
    core::TNFe small = test::SampleNote({.items = smallItems});
    core::TNFe large = test::SampleNote({.items = largeItems});
    const std::string smallXml = test::WriteNote(small);
    const std::string largeXml = test::WriteNote(large);

    const std::vector<std::function<void()>> jobs = {
        [&] { bench::ParseWithLibxml2(largeXml); },
        [&] { Read(largeXml, largeItems); },
        [&] { test::WriteNote(large); },
        [&] { Read(smallXml, smallItems); },
        [&] { test::WriteNote(small); },
        [&] { ReadLoaded(largeXml, largeItems); },
    };
    const auto seconds = bench::MedianSeconds(shortPass ? 1 : 101, jobs);
    const double parse = seconds[0], readLarge = seconds[1], writeLarge = seconds[2];
    const double readSmall = seconds[3], writeSmall = seconds[4];
    bench::Report("read_vs_libxml2", readLarge / parse);
    bench::Report("write_vs_libxml2", writeLarge / parse);
    bench::Report("read_growth", (readLarge / largeItems) / (readSmall / smallItems));
    bench::Report("write_growth", (writeLarge / largeItems) / (writeSmall / smallItems));
    // What reading a loaded note costs in all: the parser's reading, written plainly and read.
    bench::Report("loaded_read_vs_libxml2", seconds[5] / parse);
}
