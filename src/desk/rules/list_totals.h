// The totals shown under the list of issued notes.
#pragma once

#include "desk/rules/rows.h"

namespace emissor::desk {

struct NFeListTotals {
    int count = 0;

    /// Over all rows, whatever their status.
    core::Currency icms;
    core::Currency icmsST;
    core::Currency freight;
    core::Currency notes;
    core::Currency discount;
    core::Currency importTax;
    core::Currency ipi;
    core::Currency cofins;
    core::Currency pisST;
    core::Currency cofinsST;
    core::Currency insurance;
    core::Currency pis;
    core::Currency issqn;
    core::Currency singlePhase;

    /// "Resumo CFOP": the value of the authorised notes alone.
    core::Currency inStatePersons;
    core::Currency inStateCompanies;
    core::Currency interstatePersons;
    core::Currency interstateCompanies;
};

NFeListTotals SumIssuedNFe(const DataSet& notes, std::string_view emitterUF);

} // namespace emissor::desk
