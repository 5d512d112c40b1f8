// Reading amounts and dates from the rows of the host's tables.
#pragma once

#include "core/currency.h"
#include "core/date_time.h"
#include "platform/data_set.h"

namespace emissor::desk {

using platform::DataSet;
using Row = DataSet::Row;

core::Currency AmountOf(const Row& row, platform::FieldRef field);
core::TDateTime DateOf(const Row& row, platform::FieldRef field);
/// A value beyond 32 bits is an error.
int IntegerOf(const Row& row, platform::FieldRef field);

/// A data set of the same fields that holds only the current row, or none when there is none.
DataSet CurrentRowOnly(const DataSet& rows);

/// One field of every row, as for filling a combo.
std::vector<std::string> ColumnTexts(const DataSet& rows, std::string_view field);

/// Sorts by one field, or by several joined with ";", which are always ascending. A failure raises EDataSetError with
/// the message for the user.
void SortDataSetByFields(DataSet& rows, std::string_view fields, bool descending = false);

} // namespace emissor::desk
