// The lists of the notes and manifests that a firm has issued.
#pragma once

#include "desk/data/database.h"
#include "desk/rules/rows.h"

namespace emissor::desk {

/// The options of the page "NF-e Emitidas", as the page starts.
struct NFeFilter {
    std::string legalName;
    core::TDateTime from;
    core::TDateTime to;

    bool authorised = true;
    bool rejected = true;
    bool cancelled = true;
    bool other = true;
    bool entries = true;
    bool exits = true;

    /// The texts selected in the four drop-down lists.
    std::string person = "TODAS";        ///< or "FISICA", "JURIDICA"
    std::string destination = "TODAS";   ///< or "INTERNAS", "INTERESTADUAIS"
    std::string purpose = "TODAS";       ///< or a value of NFE.TIPO
    std::string establishment = "TODOS"; ///< or a value of CLIENTES.TIPO_ESTABELECIMENTO

    /// SelectionList::SelectionCondition of the kind "NFE", when only the marked notes are wanted.
    std::string selectionCondition;
    bool orderByStatus = false;

    bool HasStatus() const { return authorised || rejected || cancelled || other; }
};

/// The notes to active customers, by number. With no status, or with neither entries nor exits, there are none.
DataSet QueryIssuedNFe(TQorIBDatabase& database, const NFeFilter& filter);
/// The statement that QueryIssuedNFe runs.
Statement IssuedNFeStatement(const NFeFilter& filter);

/// The manifests that are not cancelled, closed or rejected.
DataSet QueryIssuedMDFe(TQorIBDatabase& database, const std::string& legalName);

} // namespace emissor::desk
