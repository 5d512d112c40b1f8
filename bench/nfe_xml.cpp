// Reading and writing the largest note that the layout allows, against libxml2's plain parse of the same text.
#include "measure.h"

#include "fixtures/sample_note.h"

#include <libxml/parser.h>
#include <malloc.h>

#include <stdexcept>

using namespace emissor;

namespace {

/// Left alone, the allocator hands one job's freed memory back to the system, and the next job pays for the page
/// faults. That more than doubles libxml2's time, and makes the figures depend on the order of the jobs.
void KeepFreedMemory() {
    constexpr int kMegabyte = 1 << 20;
    mallopt(M_TRIM_THRESHOLD, 1024 * kMegabyte);
    mallopt(M_MMAP_THRESHOLD, 32 * kMegabyte);
    mallopt(M_MXFAST, 0);
}

void ParseWithLibxml2(const std::string& xml) {
    xmlDoc* document = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
    if (!document)
        throw std::runtime_error("libxml2 refuses the note");
    xmlFreeDoc(document);
}

void Read(const std::string& xml, int items) {
    if (test::ReadNote(xml).Det.Count() != items)
        throw std::runtime_error("the reader lost items");
}

} // namespace

int main(int argc, char** argv) {
    KeepFreedMemory();
    const bool shortPass = bench::IsShortPass(argc, argv);
    const int smallItems = shortPass ? 2 : 99;
    const int largeItems = 10 * smallItems;
    core::TNFe small = test::SampleNote({.items = smallItems});
    core::TNFe large = test::SampleNote({.items = largeItems});
    const std::string smallXml = test::WriteNote(small);
    const std::string largeXml = test::WriteNote(large);

    const std::vector<std::function<void()>> jobs = {
        [&] { ParseWithLibxml2(largeXml); }, [&] { Read(largeXml, largeItems); }, [&] { test::WriteNote(large); },
        [&] { Read(smallXml, smallItems); }, [&] { test::WriteNote(small); },
    };
    const auto seconds = bench::MedianSeconds(shortPass ? 1 : 101, jobs);
    const double parse = seconds[0], readLarge = seconds[1], writeLarge = seconds[2];
    const double readSmall = seconds[3], writeSmall = seconds[4];
    bench::Report("read_vs_libxml2", readLarge / parse);
    bench::Report("write_vs_libxml2", writeLarge / parse);
    bench::Report("read_growth", (readLarge / largeItems) / (readSmall / smallItems));
    bench::Report("write_growth", (writeLarge / largeItems) / (writeSmall / smallItems));
}
