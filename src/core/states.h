// The federation units: their siglas, IBGE codes and offsets from UTC.
#pragma once

#include "core/date_time.h"

#include <string>
#include <string_view>

namespace emissor::core {

struct State {
    std::string_view sigla;
    int code;
    /// Hours behind UTC in standard time.
    int hoursBehindUtc = 3;
    bool hadSummerTime = false;
};

/// In the order of the states' names.
inline constexpr State kStates[] = {{"AC", 12, 5},       {"AL", 27},    {"AP", 16},          {"AM", 13, 4},
                                    {"BA", 29},          {"CE", 23},    {"DF", 53, 3, true}, {"ES", 32, 3, true},
                                    {"GO", 52, 3, true}, {"MA", 21},    {"MT", 51, 4, true}, {"MS", 50, 4, true},
                                    {"MG", 31, 3, true}, {"PA", 15},    {"PB", 25},          {"PR", 41, 3, true},
                                    {"PE", 26},          {"PI", 22},    {"RJ", 33, 3, true}, {"RN", 24},
                                    {"RS", 43, 3, true}, {"RO", 11, 4}, {"RR", 14, 4},       {"SC", 42, 3, true},
                                    {"SP", 35, 3, true}, {"SE", 28},    {"TO", 17}};

/// The national authorities, 90 and 91, read as "DF". An unknown code gives the empty text.
std::string UFCodeToSigla(int code);
/// Siglas are upper case. An unknown one, and "EX" (abroad), give 0.
int UFSiglaToCode(std::string_view sigla);
bool IsValidUFCode(int code);
/// "EX" is valid.
bool IsValidUFSigla(std::string_view sigla);

/// Such as "-03:00". "90", "91" and the empty text count as "DF"; any other text that is no state gives none.
std::string UTCOffsetForUF(std::string_view sigla, TDateTime moment);

/// The last season ended in February 2019.
bool IsSummerTime(std::string_view sigla, TDateTime moment);
TDateTime StartOfSummerTime(int year);
TDateTime EndOfSummerTime(int year);
TDateTime ThirdSundayOf(int year, int month);
TDateTime CarnivalTuesday(int year);
TDateTime EasterSunday(int year);

} // namespace emissor::core
