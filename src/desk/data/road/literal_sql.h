// The HTTP road cannot bind values, so it writes them into the statement, in a way that cannot change its meaning.
#pragma once

#include "desk/data/statement.h"

namespace emissor::desk {

/// The statement on one line, with each marker that stands as a whole word replaced by its value. Dates lose their
/// time of day. Quoted stretches, and values once written, are never searched for markers. A number that is not
/// finite, or a text that holds a NUL, raises EDatabaseError.
std::string LiteralSql(std::string_view sql, const std::vector<Parameter>& parameters);

} // namespace emissor::desk
