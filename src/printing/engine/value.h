// What a field, a variable or an expression of a template is worth, and how that is written on paper.
#pragma once

#include "core/date_time.h"

#include <compare>
#include <string>
#include <string_view>
#include <variant>

namespace emissor::printing {

using Value = std::variant<std::monostate, bool, double, std::string, core::TDateTime>;

/// Null, false, zero, the zero date and a blank text do not hold; everything else does.
bool Holds(const Value& value);

/// Null counts as zero. Raises EReportError for a text or a date.
double NumberOf(const Value& value);

/// With Brazilian separators. The mask, such as ",0.00" or "dd/mm/yyyy", applies to numbers and dates only.
std::string TextOf(const Value& value, std::string_view mask = {});

/// Two numbers or two dates compare as such, anything else as text.
std::partial_ordering Compare(const Value& a, const Value& b);

} // namespace emissor::printing
