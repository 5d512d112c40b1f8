/*
 * Checks which type, VAREJISTA, ATACADISTA or OUTRO, a company's activities give.
 */
#include "desk/rules/establishment_type.h"

#include <gtest/gtest.h>

namespace emissor::desk {
namespace {

TEST(EstablishmentType, RetailWinsAndTheSecondaryActivitiesDecideOnlyWhenTheMainSaysNeither) {
    struct Case {
        const char *main, *secondary, *type;
    };
    for (const auto& [main, secondary, type] : {
             // Retail wins within one text, but a wholesale main activity is not overruled by a
             // retail secondary one. Selling tyres, with neither word, is OUTRO. Capitals make no
             // difference.
             Case{"Comércio ATACADISTA e varejista de peças", "", "VAREJISTA"},
             Case{"Comércio atacadista de peças", "Comércio varejista", "ATACADISTA"},
             Case{"Reparação de bicicletas", "Serviços\nComércio de pneus", "OUTRO"},
             Case{"Reparação de bicicletas", "Serviços\nComércio atacadista de pneus", "ATACADISTA"},
             Case{"", "", "OUTRO"},
         })
        EXPECT_EQ(EstablishmentType(main, secondary), type) << main << " / " << secondary;
}

} // namespace
} // namespace emissor::desk
