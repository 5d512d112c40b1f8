// What the issue dialog proposes for an order, and how "Alterar Dados" changes the order's items.
#pragma once

#include "desk/rules/sale.h"

#include <optional>

namespace emissor::desk {

/// The lines of "Informações Adicionais". The last tells the customer which address to ask the XML from.
std::vector<std::string> ProposedInformation(const Parties& parties, const DataSet& items, std::string_view xmlAddress);

/// What is left unset keeps each item's own data.
struct TaxChanges {
    /// Entries of the code lists, such as "5102 - VENDA" and "00 - TRIBUTADA".
    std::optional<std::string> cfop;
    std::optional<std::string> cstICMS;
    std::optional<std::string> cstIPI;
    std::optional<std::string> cstPIS;
    std::optional<std::string> cstCOFINS;
    /// In percent.
    std::optional<core::Currency> icmsRate;
    std::optional<core::Currency> ipiRate;
    std::optional<core::Currency> pisRate;
    std::optional<core::Currency> cofinsRate;

    bool operator==(const TaxChanges&) const = default;
    bool IsEmpty() const { return *this == TaxChanges(); }
};

/// Changes every row in memory, and nothing in the database. The CFOP and the ICMS rate go to the columns that these
/// parties use.
void ApplyTaxChanges(DataSet& items, const Parties& parties, const TaxChanges& changes);

} // namespace emissor::desk
