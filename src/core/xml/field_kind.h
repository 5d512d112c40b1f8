// How a field's value is spelled in XML. What is written with a kind reads back with the same kind.
#pragma once

#include <cstdint>
#include <string_view>

namespace emissor::core {

enum class TXmlFieldKind : std::uint8_t {
    fkText,
    fkInteger,
    fkDate,
    fkDateTime,
    fkDigits,
    fkDec2,
    fkDec3,
    fkDec4,
    fkDec10,
    fkTime,
    fkDec6,
    fkDateCompact,
    fkTimeCompact,
    fkDateSlashed
};
using enum TXmlFieldKind;

/// 0 for a kind that is not decimal.
constexpr int DecimalPlaces(TXmlFieldKind kind) {
    switch (kind) {
    case fkDec2:
        return 2;
    case fkDec3:
        return 3;
    case fkDec4:
        return 4;
    case fkDec6:
        return 6;
    case fkDec10:
        return 10;
    default:
        return 0;
    }
}

/// As TDateTime::Format takes it; empty for a kind that is no date or time.
constexpr std::string_view DateTimePattern(TXmlFieldKind kind) {
    switch (kind) {
    case fkDate:
        return "yyyy-mm-dd";
    case fkDateTime:
        return "yyyy-mm-ddThh:nn:ss";
    case fkTime:
        return "hh:nn:ss";
    case fkDateCompact:
        return "yyyymmdd";
    case fkTimeCompact:
        return "hhnnss";
    case fkDateSlashed:
        return "dd/mm/yyyy";
    default:
        return {};
    }
}

} // namespace emissor::core
