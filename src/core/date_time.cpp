/*
 * Turns calendar fields, day counts and the local clock into one count of seconds from kEpoch, and
 * that count back into fields, days and text. TryFrom does the checked conversion that From and
 * Now rely on, while FromDays checks its own range and never builds a calendar date. On the way
 * back DayOf finds the calendar day and TimePart what is left of it. Moments before the epoch are
 * negative counts.
 */
#include "core/date_time.h"

#include "platform/time.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>

namespace emissor::core {
namespace {

namespace chrono = std::chrono;
constexpr chrono::sys_days kEpoch = chrono::year(1899) / 12 / 30;
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr const char* kInvalid = "Data ou hora inválida.";

// Flooring instead of truncating keeps moments before the epoch on their own day: -1 second falls
// on 29 December 1899, and TimePart then gives 86399, which is 23:59:59.
chrono::sys_days DayOf(std::int64_t seconds) {
    return kEpoch + chrono::floor<chrono::days>(chrono::seconds(seconds));
}

bool Within(int value, int least, int most) {
    return value >= least && value <= most;
}

} // namespace

std::optional<TDateTime> TDateTime::TryFrom(const CivilTime& civil) {
    // The ranges come before the chrono types, whose month and day hold only small unsigned values
    // and could turn a wild number into a plausible one.
    if (!Within(civil.year, 1, 9999) || !Within(civil.month, 1, 12) || !Within(civil.day, 1, 31) ||
        !Within(civil.hour, 0, 23) || !Within(civil.minute, 0, 59) || !Within(civil.second, 0, 59))
        return std::nullopt;
    const auto date = chrono::year(civil.year) / civil.month / civil.day;
    // Catches the day that its month lacks, such as 31 April or 29 February 2015.
    if (!date.ok())
        return std::nullopt;
    // 1 January 1900 at 06:00 is 2 days and 21600 seconds after the epoch, so 194400.
    return TDateTime((chrono::sys_days(date) - kEpoch).count() * kSecondsPerDay + civil.hour * 3600 +
                     civil.minute * 60 + civil.second);
}

TDateTime TDateTime::From(const CivilTime& civil) {
    if (const auto moment = TryFrom(civil))
        return *moment;
    throw std::invalid_argument(kInvalid);
}

TDateTime TDateTime::FromDays(double days) {
    constexpr double kYear1 = -693593;
    constexpr double kYear10000 = 2958466;
    // Negated so that NaN, for which both comparisons are false, is refused too.
    if (!(days >= kYear1 && days < kYear10000))
        throw std::invalid_argument(kInvalid);
    // Rounding to the nearest second undoes the inexact division in ToDays. -1.25 becomes -108000,
    // which reads as 28 December 1899 at 18:00.
    return TDateTime(std::llround(days * kSecondsPerDay));
}

TDateTime TDateTime::Now() {
    const std::tm now = platform::LocalTimeNow();
    // std::tm counts years from 1900 and months from 0, and its seconds may reach 60, which From
    // would refuse.
    return From({now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min, std::min(now.tm_sec, 59)});
}

CivilTime TDateTime::Civil() const {
    const chrono::year_month_day date(DayOf(seconds_));
    const int time = static_cast<int>(TimePart().seconds_);
    return {.year = static_cast<int>(date.year()),
            .month = static_cast<int>(static_cast<unsigned>(date.month())),
            .day = static_cast<int>(static_cast<unsigned>(date.day())),
            .hour = time / 3600,
            .minute = time / 60 % 60,
            .second = time % 60};
}

double TDateTime::ToDays() const {
    return static_cast<double>(seconds_) / kSecondsPerDay;
}

int TDateTime::DayOfWeek() const {
    // The encoding starts at 0 for Sunday; the epoch day, a Saturday, gives 7.
    return static_cast<int>(chrono::weekday(DayOf(seconds_)).c_encoding()) + 1;
}

TDateTime TDateTime::DatePart() const {
    return TDateTime((DayOf(seconds_) - kEpoch).count() * kSecondsPerDay);
}

std::string TDateTime::Format(std::string_view pattern) const {
    const CivilTime civil = Civil();
    // The first match wins, so "yyyy" must stand before "yy", or a four-digit year would come out
    // as two two-digit ones.
    const std::pair<std::string_view, int> fields[] = {
        {"yyyy", civil.year}, {"yy", civil.year % 100}, {"mm", civil.month}, {"dd", civil.day},
        {"hh", civil.hour},   {"nn", civil.minute},     {"ss", civil.second}};
    std::string text;
    while (!pattern.empty()) {
        const auto field = std::ranges::find_if(fields, [&](const auto& f) { return pattern.starts_with(f.first); });
        if (field == std::end(fields)) {
            text += pattern.front();
            pattern.remove_prefix(1);
        } else {
            // The field's own length is the width to fill with zeros: month 3 under "mm" gives
            // "03".
            text += fmt::format("{:0{}}", field->second, field->first.size());
            pattern.remove_prefix(field->first.size());
        }
    }
    return text;
}

std::ostream& operator<<(std::ostream& stream, TDateTime moment) {
    return stream << moment.Format("yyyy-mm-dd hh:nn:ss");
}

} // namespace emissor::core
