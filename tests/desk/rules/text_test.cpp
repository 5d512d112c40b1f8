/*
 * Checks the desk's small text rules: the length limits of event texts, padding and number
 * formats, CPF check digits and the sorting of rows by field names. The refusal functions return
 * an empty text when the input is accepted, so the tests ask for emptiness instead of a flag.
 * Lengths are counted in characters, not bytes, which is why accented letters appear among the
 * inputs.
 */
#include "desk/rules/text.h"

#include "core/errors.h"
#include "desk/rules/event_texts.h"
#include "desk/rules/rows.h"
#include "support/raised.h"

#include <gmock/gmock.h>

namespace emissor::desk {
namespace {

TEST(DeskText, AnEventsTextIsCountedInCharactersWithoutTheBlanksAroundIt) {
    // Fifteen characters but 17 bytes, as "ç" and "ã" take two bytes each in UTF-8.
    const std::string fifteen = "ção" + std::string(12, 'x');
    // Both kinds need 15 characters; a justification ends at 255 and a correction at 1000. Blanks
    // around the text do not count, but a line break inside it does: "a", the break and 13 letters
    // make 15.
    const struct {
        std::string text;
        bool justificationFits;
        bool correctionFits;
    } cases[] = {
        {"", false, false},
        {" \t\n ", false, false},
        {std::string(14, 'x'), false, false},
        {"  " + std::string(14, 'x') + "  ", false, false},
        {fifteen, true, true},
        {"a\n" + std::string(13, 'x'), true, true},
        {std::string(255, 'x'), true, true},
        {std::string(256, 'x'), false, true},
        {std::string(1000, 'x'), false, true},
        {std::string(1001, 'x'), false, false},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.text.size());
        EXPECT_EQ(CancellationJustificationRefusal(one.text).empty(), one.justificationFits);
        EXPECT_EQ(ManifestCancellationJustificationRefusal(one.text).empty(), one.justificationFits);
        EXPECT_EQ(NotCarriedOutJustificationRefusal(one.text).empty(), one.justificationFits);
        EXPECT_EQ(CorrectionTextRefusal(one.text).empty(), one.correctionFits);
    }
    EXPECT_EQ(CorrectionTextRefusal(std::string(1001, 'x')),
              "O texto da correção deve ter de 15 a 1000 caracteres; o texto digitado tem 1001.");
}

TEST(DeskText, PadsCutsAndFormats) {
    // 'A' fills in front and 'D' behind. A text that is too long keeps its first characters in
    // either case.
    EXPECT_EQ(PadText('0', 'A', "123", 10), "0000000123");
    EXPECT_EQ(PadText('.', 'D', "JOÃO", 6), "JOÃO..");
    EXPECT_EQ(PadText('0', 'A', "ÁBCDEFG", 4), "ÁBCD");
    // Only the first bar separates the short name from the firm's name, which may contain bars
    // itself. Without a bar the whole text is the name.
    EXPECT_EQ(EmitterNameFromComboText("TESSALY   | A | B LTDA "), "A | B LTDA");
    EXPECT_EQ(EmitterNameFromComboText(" FIRMA "), "FIRMA");
    EXPECT_EQ(FormatAmount(*core::Currency::Parse("-1234567.5")), "-1.234.567,50");
    EXPECT_EQ(FormatNoteNumber(4871), "4.871");
    EXPECT_EQ(FormatNoteNumber(0), "");
}

TEST(DeskText, ChecksTheDigitsOfACPF) {
    EXPECT_TRUE(IsValidCPFDigits("12345678909"));
    // Whatever follows the eleven digits is ignored, so a combo text can be passed as it is.
    // Punctuation among the digits is not skipped: it raises a conversion error.
    EXPECT_TRUE(IsValidCPFDigits("52998224725 | NOME"));
    EXPECT_FALSE(IsValidCPFDigits("52998224726"));
    EXPECT_FALSE(IsValidCPFDigits("5299822472"));
    EXPECT_THROW(IsValidCPFDigits("529.982.247-25"), core::EConvertError);
}

TEST(SortDataSetByFields, SeveralFieldsAlwaysAscend) {
    DataSet rows({{"UF", platform::FieldKind::Text}, {"N", platform::FieldKind::Integer}});
    rows.Append({{"UF", "RN"}, {"N", 10}});
    rows.Append({{"UF", "CE"}, {"N", 11}});
    rows.Append({{"UF", "RN"}, {"N", 9}});
    // The last argument asks for descending order, but with two fields it has no effect: CE comes
    // first, then RN with 9 before 10.
    SortDataSetByFields(rows, "UF;N", true);
    EXPECT_THAT(ColumnTexts(rows, "N"), testing::ElementsAre("11", "9", "10"));
    // A single field does obey it. N is an integer field, so 9 comes last; compared as text it
    // would come first.
    SortDataSetByFields(rows, "N", true);
    EXPECT_THAT(ColumnTexts(rows, "N"), testing::ElementsAre("11", "10", "9"));
    EXPECT_EQ(test::Raised([&] { SortDataSetByFields(rows, "X"); }),
              "Não é possível ordenar por essa coluna: Campo 'X' não encontrado");
}

} // namespace
} // namespace emissor::desk
