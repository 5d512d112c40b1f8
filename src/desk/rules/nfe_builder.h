// Where an order becomes a fiscal document.
#pragma once

#include "desk/rules/sale.h"

namespace emissor::core {
struct TNFe;
}

namespace emissor::desk {

/// Fills a new note with its parties, items, taxes, totals, transport and remarks. The environment, the emission form
/// and the layout version stay as the component set them. An item of quantity 0 raises EOrderError.
void FillNFeFromOrder(core::TNFe& nfe, const Parties& parties, const DataSet& items, const IssueChoices& choices,
                      const IssueContext& context);

} // namespace emissor::desk
