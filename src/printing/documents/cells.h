// Builds a template's data set from rows written one line to a field: its name, its size and its value.
#pragma once

#include "core/currency.h"
#include "core/date_time.h"
#include "platform/data_set.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace emissor::printing {

struct Cell {
    std::string_view name;
    platform::FieldKind kind;
    std::variant<std::monostate, std::string, double> value;
};
using Cells = std::vector<Cell>;

// Each takes std::nullopt for a field that stays null.

/// Keeps at most that many characters.
Cell Text(std::string_view name, std::size_t size, const std::optional<std::string>& value);
/// A text, or bytes, of any length.
Cell Memo(std::string_view name, std::optional<std::string> value);
Cell Number(std::string_view name, std::optional<core::Currency> value);
Cell Float(std::string_view name, double value);
Cell Integer(std::string_view name, int value);
Cell Moment(std::string_view name, std::optional<core::TDateTime> value);

/// The value when the condition holds, otherwise null.
template <typename T>
std::optional<T> OnlyIf(bool condition, T value) {
    return condition ? std::optional<T>(std::move(value)) : std::nullopt;
}

Cells Joined(std::initializer_list<Cells> groups);

/// With the fields of that row, and no rows.
platform::DataSet EmptyTable(const Cells& row);
/// The row has the fields of the table, in their order.
void AppendRow(platform::DataSet& table, const Cells& row);
platform::DataSet OneRow(const Cells& row);

/// A row for each item. An empty list still gives the fields, which are taken from the row of a blank item.
template <typename Item>
platform::DataSet RowsOf(const std::vector<Item>& items, const auto& rowOf) {
    platform::DataSet table = EmptyTable(items.empty() ? rowOf(Item()) : rowOf(items.front()));
    for (const Item& item : items)
        AppendRow(table, rowOf(item));
    return table;
}

} // namespace emissor::printing
