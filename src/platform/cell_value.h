// Conversions between the kinds of value that a data set's cell can hold.
#pragma once

#include "platform/data_set.h"

namespace emissor::platform {

/// The kind says how a count of days is written: "2015-03-09", "14:30:00" or both.
std::string CellToText(const CellValue& value, FieldKind kind);

/// Null and blank texts are 0; any other text that is not a number raises EDataSetError.
std::int64_t CellToInteger(const CellValue& value);

/// For the kinds of date and time, a text is read as CellToText writes it.
double CellToFloat(const CellValue& value, FieldKind kind);

} // namespace emissor::platform
