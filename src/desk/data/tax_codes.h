// The support database's code tables, from which "Alterar Dados" lets the user choose.
#pragma once

#include "desk/data/database.h"

namespace emissor::desk {

/// Entries such as "5102 - VENDA DE MERCADORIA", in the order of their codes.
struct TaxCodeLists {
    std::vector<std::string> cfop;
    std::vector<std::string> icms;
    std::vector<std::string> ipi;
    std::vector<std::string> pisCofins;
};

/// Only the CFOPs that suit the operation are listed: those of entries, or of exits inside or outside the state.
TaxCodeLists ReadTaxCodeLists(TQorIBDatabase& supportDatabase, bool entry, bool inState);

} // namespace emissor::desk
