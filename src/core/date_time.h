// Dates and times of day without a time zone, counted from 30 December 1899, which stands for "no date".
#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace emissor::core {

struct CivilTime {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

/// Held in whole seconds, the finest unit of any fiscal layout, so that equal moments compare equal.
class TDateTime {
public:
    constexpr TDateTime() = default;

    /// As in `TDateTime::From({2015, 3, 9, 14, 30})`, or `From({.hour = 14})` for a time alone. Raises
    /// std::invalid_argument for a date or time that does not exist.
    static TDateTime From(const CivilTime& civil);
    static std::optional<TDateTime> TryFrom(const CivilTime& civil);
    /// From a count of days whose fraction is the time of day.
    static TDateTime FromDays(double days);
    /// The machine's local time.
    static TDateTime Now();

    CivilTime Civil() const;
    double ToDays() const;
    /// 1 for Sunday to 7 for Saturday.
    int DayOfWeek() const;

    bool IsZero() const { return seconds_ == 0; }
    bool HasDate() const { return !DatePart().IsZero(); }
    TDateTime DatePart() const;
    TDateTime TimePart() const { return TDateTime(seconds_ - DatePart().seconds_); }
    /// This date at the other value's time of day.
    TDateTime At(TDateTime time) const { return TDateTime(DatePart().seconds_ + time.TimePart().seconds_); }

    /// Replaces yyyy, yy, mm (month), dd, hh, nn (minutes) and ss; every other character stands as written.
    std::string Format(std::string_view pattern) const;

    constexpr auto operator<=>(const TDateTime&) const = default;
    TDateTime operator+(std::chrono::seconds span) const { return TDateTime(seconds_ + span.count()); }
    TDateTime operator-(std::chrono::seconds span) const { return TDateTime(seconds_ - span.count()); }
    std::chrono::seconds operator-(TDateTime other) const { return std::chrono::seconds(seconds_ - other.seconds_); }

private:
    constexpr explicit TDateTime(std::int64_t seconds) : seconds_(seconds) {}

    std::int64_t seconds_ = 0;
};

/// Whoever needs the time takes one of these, by default `TDateTime::Now`.
using Clock = std::function<TDateTime()>;

std::ostream& operator<<(std::ostream& stream, TDateTime moment);

} // namespace emissor::core
