/*
 * Checks the text helpers for masks, numbers, padding and customs numbers through tables of input
 * and expected output. The validators of customs numbers take today's date as an argument, so
 * their results do not depend on the day of the run.
 */
#include "core/dfe_util.h"

#include "core/digits.h"
#include "core/errors.h"

#include <gtest/gtest.h>

namespace emissor::core::DFeUtil {
namespace {

TEST(DFeUtil, MasksIdentifiers) {
    // The count of digits and the first of them choose the phone mask. Nine digits starting with 9
    // are a mobile number without area code, while 133334444 is read as area 01 and 3333-4444. In
    // (011) 3333-4444 the leading zero is dropped.
    const struct {
        std::string (*format)(std::string_view);
        const char* text;
        const char* expected;
    } cases[] = {
        {FormatCEP, "1310100", "01310-100"},
        {FormatCEP, "", "         "},
        {FormatCNPJOrCPF, "11 222 333 0001 81", "11.222.333/0001-81"},
        {FormatCNPJOrCPF, "52998224725", "529.982.247-25"},
        {FormatCNPJOrCPF, "-", ""},
        {FormatCNPJ, "1122", "11.22./-"},
        {FormatDocNumber, " 1234 ", "000.001.234"},
        {FormatPhone, "", ""},
        {FormatPhone, "0800 123 4567", "0800-123-4567"},
        {FormatPhone, "33334444", "(  )3333-4444"},
        {FormatPhone, "988887777", "(  )98888-7777"},
        {FormatPhone, "133334444", "(01)3333-4444"},
        {FormatPhone, "(011) 3333-4444", "(11)3333-4444"},
        {FormatPhone, "11988887777", "(11)98888-7777"},
        {FormatPhone, "551133334444", "(5511)3333-4444"},
        {FormatPhone, "5511988887777", "(5511)98888-7777"},
        {XmlDateToLocal, "9/3/2015 14:30", "09/03/2015"},
        {XmlDateToLocal, "30/12/1899", ""},
        {XmlDateToLocal, "31/02/2015", ""},
        {XmlDateTimeToLocal, "09/03/2015 14:30:05", "09/03/2015 14:30:05"},
        {XmlDateTimeToLocal, "09/03/2015 00:00:00", "09/03/2015"},
        {XmlDateTimeToLocal, "", ""},
        {EscapeXmlText, " São  João & Ñ È ", "Sao Joao &amp; Ñ È"},
    };
    for (const auto& [format, text, expected] : cases)
        EXPECT_EQ(format(text), expected) << text;
}

TEST(DFeUtil, NumbersGetBrazilianSeparators) {
    // A comma in the mask turns on the thousands separator wherever it stands. Halves round away
    // from zero, so 6.5 under 000 gives 007, and a value rounded to zero loses its sign. The
    // percent sign is plain text: 18 is not multiplied.
    const struct {
        const char* mask;
        double number;
        const char* expected;
    } cases[] = {
        {",0.00", 1234567.895, "1.234.567,90"},
        {",0.00", -999.999, "-1.000,00"},
        {",0.00", -0.001, "0,00"},
        {"0.000", 1234.5, "1234,500"},
        {"#,###,##0.00", 0.5, "0,50"},
        {"0.0##", 2.25, "2,25"},
        {"#.##", 2, "2"},
        {"000", 6.5, "007"},
        {"R$ ,0.00", 1000, "R$ 1.000,00"},
        {"0.00%", 18, "18,00%"},
    };
    for (const auto& [mask, number, expected] : cases)
        EXPECT_EQ(FormatDecimalComma(mask, number), expected) << mask;
    // The scaled integer is 2^53 + 1, which a double cannot hold; passing it through one would
    // turn the final 3 into 2.
    EXPECT_EQ(FormatDecimalComma(",0.0000", Currency::FromScaled(9007199254740993)), "900.719.925.474,0993");
}

TEST(DFeUtil, ReadsEitherDecimalSeparatorButNoThousands) {
    EXPECT_EQ(TextToFloat(" 1,5 "), 1.5);
    EXPECT_EQ(TextToFloat("-1.5"), -1.5);
    EXPECT_THROW(TextToFloat("1.000,5"), EConvertError);
    EXPECT_EQ(TextToFloatDef("", 7), 7);
}

TEST(DFeUtil, PaddingAndPositions) {
    // Width counts characters, not bytes: ção has three characters in five UTF-8 bytes and still
    // gets two dots.
    EXPECT_EQ(PadLeftWith("ção", 5, '.'), "..ção");
    // When the number is too long, PadIntZeros keeps the first digits and ZeroPadNumber the last.
    EXPECT_EQ(PadIntZeros(1234567, 5), "12345");
    EXPECT_EQ(ZeroPadNumber(1234567, 5), "34567");
    EXPECT_EQ(PadAddressNumber(true, " 7 "), "007");
    EXPECT_EQ(PadAddressNumber(true, "7A"), "7A");
    EXPECT_EQ(PadAddressNumber(false, "7"), "7");
    // Positions are counted in characters from 1, and 0 means not found; in bytes this would be 7.
    EXPECT_EQ(LastPos("a", "açaça."), 5);
    EXPECT_EQ(LastPos("x", "a"), 0);
}

TEST(DFeUtil, CustomsNumbersMustBeOfANearYear) {
    for (int year = 2012; year <= 2016; ++year) {
        SCOPED_TRACE(year);
        const auto today = TDateTime::From({year, 6, 1});
        // The numbers below carry the year 14, which may lie one year either side of today.
        const bool near = year >= 2013 && year <= 2015;
        EXPECT_EQ(IsValidImportDocNumber("21412345679", today), near);
        EXPECT_EQ(IsValidExportRegistration("14/7654321-001", today), near);
        EXPECT_EQ(IsValidDrawback("141234563", today), near);
        EXPECT_EQ(IsValidDrawback("20141234563", today), near);
    }
}

TEST(DFeUtil, DocumentNumbersAreCheckedDigitByDigit) {
    const auto today = TDateTime::From({2014, 6, 1});
    EXPECT_FALSE(IsValidImportDocNumber("21412345670", today));
    // The check digit 6 fits the leading 3 under modulus 11, so the number falls on its first
    // digit and not on its last.
    EXPECT_FALSE(IsValidImportDocNumber("31412345676", today));
    EXPECT_FALSE(IsValidExportRegistration("14/7654321-000", today));
    EXPECT_FALSE(IsValidDrawback("141234564", today));
    EXPECT_TRUE(IsValidRecopiNumber("20140601123045123485"));
    EXPECT_FALSE(IsValidRecopiNumber("20140601123045123486"));
    EXPECT_FALSE(IsValidRecopiNumber(""));
}

} // namespace
} // namespace emissor::core::DFeUtil
