/*
 * Turns the fields of the host's rows into the core's own types, and copies, lists and sorts whole
 * data sets. Failures here are raised as EDataSetError with a Portuguese text.
 */
#include "desk/rules/rows.h"

#include "platform/text.h"

#include <fmt/format.h>

#include <utility>

namespace emissor::desk {

core::Currency AmountOf(const Row& row, platform::FieldRef field) {
    return core::Currency::FromDouble(row.AsFloat(field));
}

core::TDateTime DateOf(const Row& row, platform::FieldRef field) {
    return core::TDateTime::FromDays(row.AsFloat(field));
}

int IntegerOf(const Row& row, platform::FieldRef field) {
    const std::int64_t value = row.AsInteger(field);
    // Checked before the cast, which would otherwise change the value silently: 3000000000 raises.
    if (!std::in_range<int>(value))
        throw platform::EDataSetError(fmt::format("'{}' não é um número inteiro válido", value));
    return static_cast<int>(value);
}

DataSet CurrentRowOnly(const DataSet& rows) {
    DataSet copy(rows.Fields());
    // The current row is asked for only once there is known to be one.
    if (rows.IsEmpty())
        return copy;
    const Row current = rows.Current();
    const int position = copy.Append();
    // Copying by position works because the copy was built from the same field list.
    for (int field = 0; field < static_cast<int>(rows.Fields().size()); ++field)
        copy.Set(position, field, current.Value(field));
    return copy;
}

std::vector<std::string> ColumnTexts(const DataSet& rows, std::string_view field) {
    std::vector<std::string> texts;
    for (const Row row : rows)
        texts.push_back(row.AsString(field));
    return texts;
}

void SortDataSetByFields(DataSet& rows, std::string_view fields, bool descending) {
    const auto names = platform::Split(fields, ';');
    try {
        // A descending request counts for a single field only: "NOME;UF" is sorted ascending even
        // so.
        rows.SortBy(names, descending && names.size() == 1);
    } catch (const platform::EDataSetError& error) {
        throw platform::EDataSetError(fmt::format("Não é possível ordenar por essa coluna: {}", error.what()));
    }
}

} // namespace emissor::desk
