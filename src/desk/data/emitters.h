// The issuing firms, which the whole desk knows by their legal name, and their note numbers.
#pragma once

#include "desk/data/database.h"
#include "desk/rules/rows.h"

#include <optional>

namespace emissor::desk {

/// Every firm, by legal name.
DataSet QueryEmitters(TQorIBDatabase& database);
/// One row, or none: every field of the current row then reads as empty.
DataSet QueryEmitter(TQorIBDatabase& database, const std::string& legalName);

/// The entries of the emitter combo, which EmitterNameFromComboText reads back.
std::vector<std::string> EmitterComboEntries(const DataSet& emitters);

/// The last number used, plus one.
int NextNFeNumber(const TQorIBDatabase& database, const std::string& legalName);

/// Makes the number the firm's last one used, even when it is lower, and gives it to the order. A complementary note
/// has no order. Both are committed together.
void StoreIssuedNumber(TQorIBDatabase& database, const std::string& legalName, int number,
                       std::optional<std::int64_t> order);

} // namespace emissor::desk
