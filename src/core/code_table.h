// The one lookup behind every coded field: a constant table that pairs an enumeration's values with their codes.
#pragma once

#include "platform/text.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace emissor::core {

template <typename Enum>
struct CodeEntry {
    Enum value;
    std::string_view code;
};

/// Order matters: in both directions the last matching entry wins, and an unknown code gives the first entry's value.
template <typename Enum>
using CodeTable = std::span<const CodeEntry<Enum>>;

/// The empty text for a value that the table lacks.
template <typename Enum>
std::string EnumToCode(Enum value, std::type_identity_t<CodeTable<Enum>> table) {
    for (auto entry = table.rbegin(); entry != table.rend(); ++entry)
        if (entry->value == value)
            return std::string(entry->code);
    return {};
}

/// Ignores letter case and nothing else: " 1" and "01" are not "1".
template <typename Table>
auto CodeToEnum(bool& ok, std::string_view code, const Table& table) {
    for (auto entry = std::rbegin(table); entry != std::rend(table); ++entry) {
        ok = entry->code.size() == code.size() && platform::EqualsNoCase(entry->code, code);
        if (ok)
            return entry->value;
    }
    return table[0].value;
}

/// For a table whose code at position i belongs to the value with ordinal i. The first match wins; none gives 0.
int CodeToEnumByIndex(bool& ok, std::string_view code, std::span<const std::string_view> codes);
std::string EnumToCodeByIndex(int ordinal, std::span<const std::string_view> codes);

/// Gives a table its named converter: `inline constexpr ToCode ModalToCode{kModal};`, then `ModalToCode(value)`.
template <typename Enum>
class ToCode {
public:
    template <std::size_t Size>
    constexpr explicit ToCode(const CodeEntry<Enum> (&table)[Size]) : table_(table) {}

    std::string operator()(Enum value) const { return EnumToCode(value, table_); }

private:
    CodeTable<Enum> table_;
};

/// The way back: `inline constexpr FromCode CodeToModal{kModal};`, then `CodeToModal(ok, code)`.
template <typename Enum>
class FromCode {
public:
    template <std::size_t Size>
    constexpr explicit FromCode(const CodeEntry<Enum> (&table)[Size]) : table_(table) {}

    Enum operator()(bool& ok, std::string_view code) const { return CodeToEnum(ok, code, table_); }
    /// For readers, which keep the fallback value and read on.
    Enum operator()(std::string_view code) const {
        bool ok = false;
        return (*this)(ok, code);
    }

private:
    CodeTable<Enum> table_;
};

} // namespace emissor::core
