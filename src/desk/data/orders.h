// The open orders that wait for a note, their items and their weight.
#pragma once

#include "desk/data/database.h"
#include "desk/rules/rows.h"

#include <map>

namespace emissor::desk {

struct OrderFilter {
    /// With a number, the seller and the dates do not count.
    std::int64_t order = 0;
    /// The texts selected in the emitter, distribution-centre and seller combos.
    std::string emitterEntry;
    std::string distributionCentre;
    std::string sellerEntry = "TODOS";
    core::TDateTime from;
    core::TDateTime to;
    /// The setting OrderProductCDByEmitter.
    std::map<std::string, std::string> productCDByEmitter;
};

/// Each order with its customer and its total, by date.
DataSet QueryOrders(TQorIBDatabase& database, const OrderFilter& filter);

/// The order's items with their products' tax data.
DataSet LoadOrderProducts(TQorIBDatabase& database, std::int64_t order);

/// In kilograms.
double OrderWeight(const TQorIBDatabase& database, std::int64_t order);

} // namespace emissor::desk
