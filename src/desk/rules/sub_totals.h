// The sub-totals of the listed notes by product family, destination and kind of recipient, with the PIS bases, the
// goods sold as taxed in full and the sales of imported goods, read item by item from the notes themselves.
#pragma once

#include "core/currency.h"
#include "core/nfe/nfe.h"

#include <functional>
#include <string>

namespace emissor::desk {

/// Of the list's row of the note: UF_DESTINO and PESSOA_F_J.
struct SubTotalNote {
    const core::TNFe& nfe;
    std::string destination;
    std::string person;
};

/// The family (PRODUTOS.FILO) of a product code; raises for a code that is not a number.
using ProductFamily = std::function<std::string(const std::string& productCode)>;

struct ByRecipient {
    core::Currency inStatePerson, inStateCompany, interstatePerson, interstateCompany;
};

struct SubTotals {
    ByRecipient bicycles, motorcycles;
    core::Currency pisBase01, pisBase04, products01, products04;
    core::Currency reclassifiedValue, reclassifiedBase, reclassifiedIcms;
    core::Currency importedInState;

    /// Adds every item of the note.
    void Add(const SubTotalNote& note, const ProductFamily& family);
    /// The message, every value as "#,###,###,##0.00", its lines joined by carriage returns.
    std::string Message() const;
};

} // namespace emissor::desk
