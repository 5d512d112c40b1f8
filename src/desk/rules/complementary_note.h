// The note that completes the ICMS of an interstate note already issued. It has no order, so one is made up for it.
#pragma once

#include "desk/rules/sale.h"

namespace emissor::core {
struct TNFe;
}

namespace emissor::desk {

/// Of a row of the issued notes: whether its CFOP is an interstate one.
bool AllowsComplementaryNote(const Row& issued);

/// What FillNFeFromOrder needs. The caller adds the number and the firm's CAT flag to the choices.
struct ComplementaryOrder {
    DataSet order;
    DataSet items;
    IssueChoices choices;
};

/// The recipient and the transport come from the original's stored document; the number, key and value from its row
/// in the list of issued notes.
ComplementaryOrder MakeComplementaryOrder(const core::TNFe& original, const Row& issued, core::TDateTime today);

} // namespace emissor::desk
