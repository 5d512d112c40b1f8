// What the benchmarks of the XML writers and readers measure against: libxml2's plain parse of the same text.
#pragma once

#include <libxml/parser.h>
#include <malloc.h>

#include <stdexcept>
#include <string>

namespace emissor::bench {

/// Left alone, the allocator hands one job's freed memory back to the system, and the next job pays for the page
/// faults. That more than doubles libxml2's time, and makes the figures depend on the order of the jobs.
inline void KeepFreedMemory() {
    constexpr int kMegabyte = 1 << 20;
    mallopt(M_TRIM_THRESHOLD, 1024 * kMegabyte);
    mallopt(M_MMAP_THRESHOLD, 32 * kMegabyte);
    mallopt(M_MXFAST, 0);
}

inline void ParseWithLibxml2(const std::string& xml) {
    xmlDoc* document = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
    if (!document)
        throw std::runtime_error("libxml2 refuses the document");
    xmlFreeDoc(document);
}

} // namespace emissor::bench
