// A data packet as the host's cached lists and its database road deliver it. What was read must come back whole when
// written and read again, since the cached lists are written by one module and read by another.
#include "platform/data_packet.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace emissor::platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DataSet read;
    try {
        read = ReadDataPacket(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const EDataSetError&) {
        return 0; // anything but a whole packet is refused so
    }
    const std::string written = WriteDataPacket(read);
    std::string again;
    try {
        again = WriteDataPacket(ReadDataPacket(written));
    } catch (const EDataSetError& error) {
        std::fprintf(stderr, "A written packet cannot be read back: %s\n%s", error.what(), written.c_str());
        std::abort();
    }
    if (again != written) {
        std::fprintf(stderr, "A packet changed when read back:\n%s\n%s", written.c_str(), again.c_str());
        std::abort();
    }
    return 0;
}
