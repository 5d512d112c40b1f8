/*
 * Wraps values as named cells and turns rows of them into data sets. A cell's kind comes from the
 * function that makes it, not from its value, so a row full of nulls describes the same fields as
 * a full one. That is why a table can take its fields from one sample row and its contents from
 * others.
 */
#include "printing/documents/cells.h"

#include "platform/text.h"

namespace emissor::printing {

using platform::FieldKind;

Cell Text(std::string_view name, std::size_t size, const std::optional<std::string>& value) {
    return Memo(name, value ? platform::SubChars(*value, 0, size) : value);
}

Cell Memo(std::string_view name, std::optional<std::string> value) {
    // The cell without a value keeps the variant's first alternative, std::monostate, which stands
    // for null.
    return value ? Cell{name, FieldKind::Text, std::move(*value)} : Cell{name, FieldKind::Text};
}

Cell Number(std::string_view name, std::optional<core::Currency> value) {
    return value ? Float(name, value->ToDouble()) : Cell{name, FieldKind::Float};
}

Cell Float(std::string_view name, double value) {
    return {name, FieldKind::Float, value};
}

Cell Integer(std::string_view name, int value) {
    return {name, FieldKind::Integer, static_cast<double>(value)};
}

Cell Moment(std::string_view name, std::optional<core::TDateTime> value) {
    return value ? Cell{name, FieldKind::DateTime, value->ToDays()} : Cell{name, FieldKind::DateTime};
}

Cells Joined(std::initializer_list<Cells> groups) {
    Cells row;
    for (const Cells& group : groups)
        row.insert(row.end(), group.begin(), group.end());
    return row;
}

platform::DataSet EmptyTable(const Cells& row) {
    std::vector<platform::Field> fields;
    for (const Cell& cell : row)
        fields.push_back({std::string(cell.name), cell.kind});
    return platform::DataSet(std::move(fields));
}

void AppendRow(platform::DataSet& table, const Cells& row) {
    const int position = table.Append();
    int field = 0;
    // Values are stored by position and names are not compared: the third cell goes to field 2,
    // whatever it is called.
    for (const Cell& cell : row)
        std::visit([&](const auto& value) { table.Set(position, field++, platform::CellValue(value)); }, cell.value);
}

platform::DataSet OneRow(const Cells& row) {
    platform::DataSet table = EmptyTable(row);
    AppendRow(table, row);
    return table;
}

} // namespace emissor::printing
