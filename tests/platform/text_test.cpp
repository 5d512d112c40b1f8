/*
 * Checks that UTF-8 text is counted, cut and changed in case by character, that lines and integers
 * are parsed strictly, and that stored bytes are told apart as UTF-8 or Windows-1252.
 */
#include "platform/encoding.h"
#include "platform/text.h"

#include <gmock/gmock.h>

namespace emissor::platform {

TEST(Text, SizesAndCaseFollowCharactersNotBytes) {
    // AÇÃO takes 6 bytes but has 4 characters. Positions start at 0, and one past the end gives
    // empty text.
    EXPECT_EQ(CharCount("AÇÃO"), 4u);
    EXPECT_EQ(SubChars("AÇÃO", 1, 2), "ÇÃ");
    EXPECT_EQ(SubChars("AÇÃO", 9), "");
    // The signs × and ÷ lie among the accented letters, 32 apart like a case pair, so a plain
    // offset would turn one into the other.
    EXPECT_EQ(ToUpper("não ÷ ação €"), "NÃO ÷ AÇÃO €");
    EXPECT_EQ(ToLower("NÃO × É"), "não × é");
}

TEST(Text, SplitsLinesOfAnyEndingAndReadsOnlyWholeIntegers) {
    EXPECT_THAT(SplitLines("a\r\n\nb\rc\n"), testing::ElementsAre("a", "", "b", "c"));
    // 2612261730 is above the signed 32-bit maximum of 2147483647, so the result must be wider.
    EXPECT_EQ(ParseInteger(" +2612261730 "), 2612261730);
    for (const auto* text : {"", "+", "+-1", "1.0", "12a", "99999999999999999999"})
        EXPECT_FALSE(ParseInteger(text)) << text;
}

// Windows-1252 leaves five byte values undefined; they too must map to something that maps back.
TEST(Encoding, EveryWindows1252ByteSurvivesTheRoundTrip) {
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte)
        bytes += static_cast<char>(byte);
    EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(bytes)), bytes);
    EXPECT_EQ(Utf8ToWindows1252("ã€✓"), "\xE3\x80?");
}

TEST(Encoding, AStoredFileIsUtf8UnlessItCannotBe) {
    EXPECT_EQ(DecodeStoredText("\xEF\xBB\xBFSão"), "São");
    EXPECT_EQ(DecodeStoredText("S\xE3o"), "São");
    // In order: a cut sequence, an overlong form of two bytes, one of three, a surrogate, and a
    // code point above U+10FFFF.
    for (const auto* bytes : {"\xC3", "\xC0\x80", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80"})
        EXPECT_FALSE(IsValidUtf8(bytes));
}

} // namespace emissor::platform
