/*
 * Adds up the ICMS bases of a note's items in one pass, choosing a column by the rate and a part
 * of it by the product's name.
 */
#include "desk/rules/gnre_bases.h"

#include "platform/text.h"

namespace emissor::desk {

GnreBases SumGnreBases(const core::TNFe& nfe) {
    GnreBases bases;
    for (const core::TDetCollectionItem& item : nfe.Det) {
        const core::TICMS& icms = item.Imposto.ICMS;
        GnreColumn* column = nullptr;
        // Compared as Currency, so that the match is one of decimal amounts and not of
        // floating-point values.
        if (icms.pICMS == core::Currency::FromDouble(12))
            column = &bases.at12;
        else if (icms.pICMS == core::Currency::FromDouble(4))
            column = &bases.at4;
        if (!column)
            continue;
        // Each base is added twice, to the total and to one part, which keeps total equal to
        // tyresAndTubes plus parts. A "PNEU" item with a base of 100.00 at 12 adds 100.00 to
        // at12.total and to at12.tyresAndTubes.
        column->total += icms.vBC;
        const std::string& name = item.Prod.xProd;
        const bool tyre = platform::Contains(name, "PNEU") || platform::Contains(name, "CAMARA");
        (tyre ? column->tyresAndTubes : column->parts) += icms.vBC;
    }
    return bases;
}

} // namespace emissor::desk
