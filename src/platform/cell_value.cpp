#include "platform/cell_value.h"

#include "platform/text.h"

#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace emissor::platform {
namespace {

using namespace std::chrono;

constexpr sys_days kDayZero = 1899y / December / 30;
constexpr double kSecondsPerDay = 86400;
constexpr double kDaysToYear10000 = 2958466;

bool IsMoment(FieldKind kind) {
    return kind == FieldKind::Date || kind == FieldKind::Time || kind == FieldKind::DateTime;
}

[[noreturn]] void Refuse(std::string_view text, std::string_view expected) {
    throw EDataSetError(fmt::format("'{}' não é {}", text, expected));
}

std::string MomentToText(double dayCount, FieldKind kind) {
    if (!(std::abs(dayCount) < kDaysToYear10000))
        Refuse(fmt::to_string(dayCount), "uma data válida");
    const auto moment = kDayZero + seconds(std::llround(dayCount * kSecondsPerDay));
    const year_month_day date(floor<days>(moment));
    const hh_mm_ss time(moment - floor<days>(moment));
    const auto dateText =
        fmt::format("{:04}-{:02}-{:02}", int(date.year()), unsigned(date.month()), unsigned(date.day()));
    const auto timeText =
        fmt::format("{:02}:{:02}:{:02}", time.hours().count(), time.minutes().count(), time.seconds().count());
    return kind == FieldKind::Date ? dateText : kind == FieldKind::Time ? timeText : dateText + " " + timeText;
}

double MomentFromText(const std::string& text, FieldKind kind) {
    unsigned y = 1899, m = 12, d = 30, hour = 0, minute = 0, second = 0;
    const int read = kind == FieldKind::Time
                         ? std::sscanf(text.c_str(), "%2u:%2u:%2u", &hour, &minute, &second)
                         : std::sscanf(text.c_str(), "%4u-%2u-%2u %2u:%2u:%2u", &y, &m, &d, &hour, &minute, &second);
    const year_month_day date(year(static_cast<int>(y)), month{m}, day{d});
    if ((read != 3 && read != 6) || !date.ok() || hour > 23 || minute > 59 || second > 59)
        Refuse(text, "uma data válida");
    return static_cast<double>((sys_days(date) - kDayZero).count()) +
           (hour * 3600 + minute * 60 + second) / kSecondsPerDay;
}

} // namespace

std::string CellToText(const CellValue& value, FieldKind kind) {
    if (const auto* text = std::get_if<std::string_view>(&value))
        return std::string(*text);
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return std::to_string(*integer);
    if (const auto* real = std::get_if<double>(&value))
        return IsMoment(kind) ? MomentToText(*real, kind) : fmt::to_string(*real);
    return {};
}

std::int64_t CellToInteger(const CellValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return *integer;
    if (const auto* real = std::get_if<double>(&value)) {
        if (!(std::abs(*real) < 0x1p63))
            Refuse(fmt::to_string(*real), "um número inteiro válido");
        return std::llrint(*real);
    }
    const auto* text = std::get_if<std::string_view>(&value);
    if (!text || TrimmedView(*text).empty())
        return 0;
    const auto parsed = ParseInteger(*text);
    if (!parsed)
        Refuse(*text, "um número inteiro válido");
    return *parsed;
}

double CellToFloat(const CellValue& value, FieldKind kind) {
    if (const auto* real = std::get_if<double>(&value))
        return *real;
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return static_cast<double>(*integer);
    const auto* stored = std::get_if<std::string_view>(&value);
    const std::string_view text = stored ? TrimmedView(*stored) : "";
    if (text.empty())
        return 0;
    if (IsMoment(kind))
        return MomentFromText(std::string(text), kind);
    double parsed = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), parsed);
    if (error != std::errc() || end != text.end() || !std::isfinite(parsed))
        Refuse(text, "um número válido");
    return parsed;
}

} // namespace emissor::platform
