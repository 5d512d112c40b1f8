// The lists kept as files in "TempData" beside the host: four that the host writes, three that the desk refreshes.
#pragma once

#include "desk/data/database.h"
#include "platform/data_set.h"

namespace emissor::desk {

/// For a missing file, a closed data set.
platform::DataSet LoadCachedList(std::string_view fileName);
/// For a list that the caller cannot do without: a missing file raises an error that names it.
platform::DataSet RequireCachedList(std::string_view fileName);

/// The field of the first row, or of the first that passes a filter such as "UF = 'RN'" or "CODIGO = 7". Empty when
/// there is no such row or no file.
std::string LookupCachedValue(std::string_view fileName, std::string_view field, std::string_view filter = {});

/// Zero when the host has not written it.
core::TDateTime ReadHostCurrentDate();

/// Where the folder cannot be made, nothing is written.
void RefreshVehicleList(const TQorIBDatabase& database);
void RefreshDriverList(const TQorIBDatabase& database);
void RefreshOperationNatureList(const TQorIBDatabase& database);

/// The entries of the seller combo: "TODOS", then "0007 - NAME" for each seller.
std::vector<std::string> SellerComboEntries();
/// The entries of the issue dialog's combos.
std::vector<std::string> DriverNames();
std::vector<std::string> OperationNatures();

} // namespace emissor::desk
