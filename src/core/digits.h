// Numbers as texts of digits: cleaning, filling, reading and rounding them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace emissor::core {

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string KeepDigits(std::string_view text);
/// True for the empty text too.
bool IsAllDigits(std::string_view text);

/// A longer number keeps only its last digits.
std::string ZeroPadNumber(std::int64_t number, int width);
/// The trimmed text. When adjusting, a number of one or two digits is filled to three: "7" becomes "007".
std::string PadAddressNumber(bool adjust, std::string_view text);

/// The number in `count` digits from the 0-based position; nothing when one of them is missing or is no digit.
std::optional<int> DigitsAt(std::string_view text, std::size_t position, std::size_t count);
/// Reads "-1234.56" or "1e3", with a point. Gives nothing for any other text.
std::optional<double> ParseFloat(std::string_view text);

/// The fewest digits that read back as the same number, never with an exponent.
std::string ShortestDecimal(double number);
/// Brings "-1234.567" to exactly that many places, halves away from zero. A zero loses its sign.
void SetDecimalPlaces(std::string& decimal, int places);

} // namespace emissor::core
