// The services whose answers the answers fuzzer reads, in the order of the first byte of its input that picks one.
#pragma once

#include <cstdint>

namespace emissor::fuzz {

enum class AnswerKind : std::uint8_t {
    NFeStatus,
    NFeBatch,
    NFeReceipt,
    NFeSituation,
    NFeVoiding,
    NFeEvent,
    NFeAddressed,
    NFeDownload,
    NFeDistribution,
    NFeProtocols,
    MDFeStatus,
    MDFeBatch,
    MDFeReceipt,
    MDFeSituation,
    MDFeEvent,
    MDFeNotClosed,
    MDFeProtocols,
    Count
};

} // namespace emissor::fuzz
