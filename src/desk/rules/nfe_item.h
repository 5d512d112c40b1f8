// One item of an order as an item of a note: first its product and price, then its taxes.
#pragma once

#include "core/nfe/nfe.h"
#include "desk/rules/sale.h"

namespace emissor::desk {

/// The order's price includes IPI and any ICMS ST; the note's price is net of them, since its total adds them again.
void FillProduct(core::TProd& product, const Row& row, const Parties& parties, const IssueChoices& choices);

/// ICMS, IPI, PIS and COFINS on the product's value. The ICMS rules may also change its CFOP.
void FillTaxes(core::TDetCollectionItem& item, const Row& row, const Parties& parties, const IssueContext& context);

/// The ICMS ST that is withheld on the item, in percent: 5.1 on taxed goods sold to a person in Rio Grande do Norte by
/// a firm outside the Simples Nacional, and otherwise 0.
core::Currency SubstitutionRate(const Row& row, const Parties& parties);

} // namespace emissor::desk
