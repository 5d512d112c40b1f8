#include "desk/data/tax_codes.h"

#include "desk/data/query.h"
#include "desk/rules/rows.h"

namespace emissor::desk {

TaxCodeLists ReadTaxCodeLists(TQorIBDatabase& supportDatabase, bool entry, bool inState) {
    const auto entriesOf = [&](const Statement& statement) {
        std::vector<std::string> entries;
        for (const DataSet codes = Select(supportDatabase, statement); const Row code : codes)
            entries.push_back(code.AsString("CODIGO") + " - " + code.AsString("DESCRICAO"));
        return entries;
    };
    const int firstCfop = entry ? 0 : inState ? 5000 : 6000;
    const int lastCfop = entry ? 4999 : firstCfop + 999;
    return {.cfop = entriesOf({"select * from cfop where (codigo between :xcod1 and :xcod2) order by codigo",
                               {{"xcod1", firstCfop}, {"xcod2", lastCfop}}}),
            .icms = entriesOf({"select * from cst_icms order by codigo"}),
            .ipi = entriesOf({"select * from cst_ipi order by codigo"}),
            .pisCofins = entriesOf({"select * from cst_pis_cofins order by codigo"})};
}

} // namespace emissor::desk
