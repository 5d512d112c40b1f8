// Reading and writing a manifest of 2,000 notes, against libxml2's plain parse of the same text, and whether a note
// costs more in a long manifest than in a short one.
#include "measure.h"
#include "xml_baseline.h"

#include "mdfe/fixture/sample_manifest.h"

#include <stdexcept>

using namespace emissor;

namespace {

/// Both unloading towns carry the same number of notes.
void Read(const std::string& xml, int notesPerTown) {
    const mdfe::TMDFe manifest = test::ReadManifest(xml);
    for (const auto& town : manifest.infDoc.infMunDescarga)
        if (town.infNFe.Count() != notesPerTown)
            throw std::runtime_error("the reader lost notes");
}

} // namespace

int main(int argc, char** argv) {
    bench::KeepFreedMemory();
    const bool shortPass = bench::IsShortPass(argc, argv);
    const int smallNotes = shortPass ? 2 : 100;
    const int largeNotes = shortPass ? 20 : 1000;
    mdfe::TMDFe small = test::SampleManifest({.notes = smallNotes});
    mdfe::TMDFe large = test::SampleManifest({.notes = largeNotes});
    const std::string smallXml = test::WriteManifest(small);
    const std::string largeXml = test::WriteManifest(large);

    const std::vector<std::function<void()>> jobs = {
        [&] { bench::ParseWithLibxml2(largeXml); }, [&] { Read(largeXml, largeNotes); },
        [&] { test::WriteManifest(large); },        [&] { Read(smallXml, smallNotes); },
        [&] { test::WriteManifest(small); },
    };
    const auto seconds = bench::MedianSeconds(shortPass ? 1 : 51, jobs);
    const double parse = seconds[0], readLarge = seconds[1], writeLarge = seconds[2];
    const double readSmall = seconds[3], writeSmall = seconds[4];
    bench::Report("mdfe_2000_notes_read_ms", readLarge * 1000);
    bench::Report("mdfe_2000_notes_write_ms", writeLarge * 1000);
    bench::Report("mdfe_read_vs_libxml2", readLarge / parse);
    bench::Report("mdfe_write_vs_libxml2", writeLarge / parse);
    bench::Report("mdfe_read_growth", (readLarge / largeNotes) / (readSmall / smallNotes));
    bench::Report("mdfe_write_growth", (writeLarge / largeNotes) / (writeSmall / smallNotes));
}
