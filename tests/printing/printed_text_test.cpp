// The text forms of the auxiliary documents.
#include "printing/documents/printed_text.h"

#include <gmock/gmock.h>

namespace emissor::printing {
namespace {

using testing::ElementsAre;

TEST(PrintedText, CountsOverlappingHitsAndSplitsKeepingEmptyPieces) {
    const struct {
        std::string_view part;
        std::string_view text;
        int count;
    } counts[] = {
        {";", "a;b;c", 2}, {"aa", "aaaa", 3}, {";", "", 0}, {"", "abc", 0}, {"x", "abc", 0}, {"ab", "ab", 1},
    };
    for (const auto& [part, text, count] : counts)
        EXPECT_EQ(CountOccurrences(part, text), count) << part << " in " << text;

    EXPECT_THAT(SplitText(';', ";a;;b;"), ElementsAre("", "a", "", "b", ""));
    EXPECT_THAT(SplitText(';', "sem"), ElementsAre("sem"));
    for (const std::string_view text : {"a;b", ";", "a;;", ""})
        EXPECT_EQ(SplitText(';', text).size(), static_cast<std::size_t>(CountOccurrences(";", text) + 1)) << text;
}

TEST(PrintedText, CityNamesBecomePlainCapitals) {
    EXPECT_EQ(PlainUpperText("São José d'Ávila (Sul)"), "SAO JOSE D'AVILA SUL");
    EXPECT_EQ(PlainUpperText("Açu-Ñandú 2, ÿ"), "ACU-NANDU 2 Y");
}

} // namespace
} // namespace emissor::printing
