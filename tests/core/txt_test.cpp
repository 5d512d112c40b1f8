#include "core/txt/txt_layout.h"

#include "core/xml/gerador.h"

#include <gtest/gtest.h>

namespace emissor::core {
namespace {

class TxtOutput : public testing::Test {
protected:
    TxtOutput() { writer.LoadTxtLayout(TxtLayoutForVersion("2.00")); }

    void Field(std::string_view tag, std::string_view value) { writer.WriteField(fkText, "", tag, 1, 60, 0, value); }
    std::string Finished() {
        writer.FinishTxt("NFe123");
        return writer.ArquivoFormatoTXT;
    }

    TGerador writer;
};

TEST_F(TxtOutput, EachVersionHasItsOwnLayout) {
    for (const auto& [version, lines] : {std::pair{"3.10", 113}, {"2.00", 105}, {"1.10", 87}, {"3.00", 0}}) {
        writer.LoadTxtLayout(TxtLayoutForVersion(version));
        EXPECT_EQ(writer.LayoutArquivoTXT.size(), lines) << version;
        writer.WriteGroupTag("ide", "B01");
        EXPECT_EQ(Finished(), lines ? "NOTA FISCAL|1\r\nA|" + std::string(version) + "|NFe123\r\n" : "");
    }
}

TEST_F(TxtOutput, KeepsValuesAsGivenAndDropsUnfilledRecords) {
    writer.WriteGroupTag("emit", "C01");
    Field("CPF", "52998224725");
    Field("xNome", "João & <Filhos>|^ID^\r\nLtda¨");
    writer.WriteGroupTag("enderEmit", "C05");
    writer.WriteGroupTag("/enderEmit");
    Field("xFant", "outside any group");
    writer.IDNivel = "C01";
    Field("IE", "ISENTO");
    EXPECT_EQ(Finished(), "C|João & <Filhos> ^ID^ Ltda¨||ISENTO||||\r\nC02a|52998224725\r\n");
}

TEST_F(TxtOutput, AnItemNeverFillsTheGapsOfAnEarlierOne) {
    writer.WriteGroupTag(R"(det nItem="1")", "H01");
    writer.WriteGroupTag("IPITrib", "O07");
    Field("vBC", "10.00");
    writer.WriteGroupTag(R"(det nItem="2")", "H01");
    writer.WriteGroupTag("IPITrib", "O07");
    Field("qUnid", "3.0000");
    EXPECT_EQ(Finished(), "H|1|\r\nO10|10.00|\r\nH|2|\r\nO11|3.0000|\r\n");
}

} // namespace
} // namespace emissor::core
