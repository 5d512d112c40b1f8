#include "core/currency.h"
#include "core/date_time.h"

#include <gtest/gtest.h>

namespace emissor::core {

TEST(Currency, ReadsAndWritesExactly) {
    const struct {
        const char* text;
        int places;
        const char* written;
    } cases[] = {{"1234.5", 2, "1234.50"}, {"-0.004", 2, "0.00"},
                 {"-2.675", 2, "-2.68"},   {"0.00015", 4, "0.0002"},
                 {"0.00025", 4, "0.0002"}, {"9.5", 0, "10"},
                 {".5", 6, "0.500000"},    {"922337203685477.5807", 4, "922337203685477.5807"}};
    for (const auto& [text, places, written] : cases)
        EXPECT_EQ(Currency::Parse(text).value().ToText(places), written);
    for (const auto* text :
         {"", "-", ".", "1,5", "1.2.3", "1e3", "922337203685478", "99999999999999999999999999999999999999999"})
        EXPECT_FALSE(Currency::Parse(text)) << text;
}

TEST(Currency, ArithmeticRoundsOnceWithHalvesToEvenAndNeverWraps) {
    EXPECT_EQ(MulDiv(Currency::FromDouble(10.25), 18, 100, 2), Currency::FromDouble(1.84));
    EXPECT_EQ(MulDiv(Currency::FromDouble(-10.75), 18, 100, 2), Currency::FromDouble(-1.94));
    EXPECT_EQ(Currency::FromDouble(0.125).Rounded(2), Currency::FromDouble(0.12));
    EXPECT_THROW(Currency::FromDouble(9e14) + Currency::FromDouble(9e14), std::overflow_error);
    EXPECT_THROW(MulDiv(1, 1, 0, 2), std::domain_error);
}

TEST(DateTime, CountsDaysFromTheEpochAndRefusesDatesThatDoNotExist) {
    const auto moment = TDateTime::From({2016, 2, 29, 18, 0, 0});
    EXPECT_EQ(moment.ToDays(), 42429.75);
    EXPECT_EQ(TDateTime::FromDays(42429.75), moment);
    EXPECT_EQ(moment.Format("dd/mm/yyyy hh:nn:ss yymm"), "29/02/2016 18:00:00 1602");
    EXPECT_EQ(moment.DayOfWeek(), 2);
    EXPECT_FALSE(moment.TimePart().HasDate());
    EXPECT_FALSE(TDateTime::TryFrom({2015, 2, 29}));
    EXPECT_FALSE(TDateTime::TryFrom({2015, 1, 1, 24}));
}

} // namespace emissor::core
