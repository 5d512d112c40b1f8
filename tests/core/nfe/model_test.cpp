/*
 * Checks how the note model turns its version and fuel codes into text.
 */
#include "core/nfe/nfe.h"

#include <gtest/gtest.h>

namespace emissor::core {
namespace {

TEST(NFeModel, TheVersionIs200UntilOneAboveZeroIsSet) {
    TInfNFe info;
    // Zero and negative versions fall back to 2.00, and each version is written with two decimals.
    for (const auto& [stored, text] : {std::pair{0.0, "2.00"}, {-1, "2.00"}, {3.1, "3.10"}, {10, "10.00"}}) {
        info.SetVersao(stored);
        EXPECT_EQ(info.VersaoStr(), std::string("versao=\"") + text + '"');
    }
    // As a float 3.1 is about 3.0999999, slightly below 3.10, so the comparison must allow for
    // that.
    info.SetVersao(3.1F);
    EXPECT_TRUE(info.IsAtLeast(3.10));
}

// A single digit is padded before the lookup, so 2 finds 02; an unknown code comes back unchanged.
TEST(NFeModel, OnlyKnownFuelsAreNamed) {
    const std::pair<const char*, const char*> cases[] = {{"2", "02 - GASOLINA"},
                                                         {"01", "01 - ALCOOL"},
                                                         {"18", "18 - GASOLINA/ELETRICO"},
                                                         {"0", "0"},
                                                         {"19", "19"},
                                                         {"X", "X"},
                                                         {"", ""}};
    for (const auto& [code, name] : cases)
        EXPECT_EQ(TveicProd{.tpComb = code}.CombDescricao(), name);
}

} // namespace
} // namespace emissor::core
