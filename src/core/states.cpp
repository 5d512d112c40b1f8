/*
 * Looks up federation units in kStates and works out a unit's offset from UTC at a given moment,
 * summer time included. UTCOffsetForUF takes the standard offset and shortens it by an hour when
 * IsSummerTime agrees. That answer rests on the date functions at the end, where Easter gives
 * Carnival and Carnival can put off the season's end.
 */
#include "core/states.h"

#include <fmt/core.h>

#include <algorithm>

namespace emissor::core {
namespace {

using std::chrono::days;

constexpr int kLastSummerTimeSeason = 2018;

const State* FindState(std::string_view sigla) {
    const auto* state = std::ranges::find(kStates, sigla, &State::sigla);
    return state == std::end(kStates) ? nullptr : state;
}

} // namespace

std::string UFCodeToSigla(int code) {
    if (code == 90 || code == 91)
        return "DF";
    const auto* state = std::ranges::find(kStates, code, &State::code);
    return state == std::end(kStates) ? std::string() : std::string(state->sigla);
}

int UFSiglaToCode(std::string_view sigla) {
    const State* state = FindState(sigla);
    return state ? state->code : 0;
}

bool IsValidUFCode(int code) {
    return !UFCodeToSigla(code).empty();
}

bool IsValidUFSigla(std::string_view sigla) {
    return sigla == "EX" || FindState(sigla);
}

std::string UTCOffsetForUF(std::string_view sigla, TDateTime moment) {
    // Must come before the IsSummerTime call, which looks the sigla up as given and knows no
    // aliases.
    if (sigla.empty() || sigla == "90" || sigla == "91")
        sigla = "DF";
    const State* state = FindState(sigla);
    if (!state)
        return {};
    return fmt::format("-{:02}:00", state->hoursBehindUtc - (IsSummerTime(sigla, moment) ? 1 : 0));
}

bool IsSummerTime(std::string_view sigla, TDateTime moment) {
    const State* state = FindState(sigla);
    const CivilTime civil = moment.Civil();
    // A season goes by the year it starts in: January 2019 belongs to 2018, the last one accepted.
    const int season = civil.month >= 10 ? civil.year : civil.year - 1;
    if (!state || !state->hadSummerTime || season < 1 || season > kLastSummerTimeSeason)
        return false;
    return moment >= StartOfSummerTime(season) && moment <= EndOfSummerTime(season + 1);
}

TDateTime StartOfSummerTime(int year) {
    return ThirdSundayOf(year, 10);
}

TDateTime EndOfSummerTime(int year) {
    const TDateTime sunday = ThirdSundayOf(year, 2);
    // In 2015 the third Sunday, 15 February, fell two days before Carnival Tuesday, so the end
    // moves to the 22nd.
    const bool inCarnival = sunday == CarnivalTuesday(year) - days(2);
    return inCarnival ? sunday + days(7) : sunday;
}

TDateTime ThirdSundayOf(int year, int month) {
    const TDateTime first = TDateTime::From({year, month, 1});
    // The sum needs Sunday to be day 1: a month that opens on a Sunday adds 0 + 14 days and gives
    // the 15th.
    return first + days((8 - first.DayOfWeek()) % 7 + 14);
}

TDateTime CarnivalTuesday(int year) {
    return EasterSunday(year) - days(47);
}

TDateTime EasterSunday(int year) {
    // Gauss's rule.
    const int a = (19 * (year % 19) + 24) % 30;
    const int b = (2 * (year % 4) + 4 * (year % 7) + 6 * a + 5) % 7;
    // For 2015, a is 13 and b is 1, which gives 5 April.
    return TDateTime::From({year, 3, 22}) + days(a + b);
}

} // namespace emissor::core
