/*
 * Filters, pads, reads and rounds numbers as decimal text, independently of the locale. Readers
 * return an empty optional for a text they refuse, so that callers choose between an error and a
 * default. Rounding works on the written digits: ShortestDecimal gives the text of a double, and
 * SetDecimalPlaces cuts it and carries with AddOneToLastPlace.
 */
#include "core/digits.h"

#include "platform/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace emissor::core {
namespace {

// Adds to the magnitude, leaving the sign alone, which is why negative halves move away from zero.
// Nines turn to zero and carry leftwards across the point; when all were nines, a 1 goes in front:
// "9.99" becomes "10.00" and "-9.9" becomes "-10.0".
void AddOneToLastPlace(std::string& decimal) {
    const std::size_t first = decimal.starts_with('-') ? 1 : 0;
    for (std::size_t i = decimal.size(); i-- > first;) {
        if (decimal[i] == '9') {
            decimal[i] = '0';
        } else if (decimal[i] != '.') {
            ++decimal[i];
            return;
        }
    }
    decimal.insert(first, 1, '1');
}

} // namespace

std::string KeepDigits(std::string_view text) {
    std::string digits;
    digits.reserve(text.size());
    std::ranges::copy_if(text, std::back_inserter(digits), IsDigit);
    return digits;
}

bool IsAllDigits(std::string_view text) {
    return std::ranges::all_of(text, IsDigit);
}

std::string ZeroPadNumber(std::int64_t number, int width) {
    const std::size_t size = std::max(width, 0);
    const std::string digits = std::to_string(number);
    return digits.size() < size ? std::string(size - digits.size(), '0') + digits : digits.substr(digits.size() - size);
}

std::string PadAddressNumber(bool adjust, std::string_view text) {
    std::string number = platform::Trim(text);
    // Only pure digits are filled, so "5A" stays as it is, and an empty text does not become
    // "000".
    if (adjust && !number.empty() && number.size() < 3 && IsAllDigits(number))
        number.insert(0, 3 - number.size(), '0');
    return number;
}

std::optional<int> DigitsAt(std::string_view text, std::size_t position, std::size_t count) {
    // The position is checked first, so that the subtraction cannot wrap around.
    if (position > text.size() || count > text.size() - position)
        return std::nullopt;
    const std::string_view digits = text.substr(position, count);
    int number = 0;
    // from_chars alone would accept a minus sign and stop quietly at a letter. It also reports an
    // empty range and a number too large for int, and both give nothing.
    if (!IsAllDigits(digits) || std::from_chars(digits.begin(), digits.end(), number).ec != std::errc())
        return std::nullopt;
    return number;
}

std::optional<double> ParseFloat(std::string_view text) {
    text = platform::TrimmedView(text);
    // from_chars does not accept a leading plus sign.
    if (text.starts_with('+'))
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    double number = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
    // The whole text must be used up, which refuses "12kg". "inf" and "nan" do parse, so they need
    // their own test.
    if (error != std::errc() || end != text.end() || !std::isfinite(number))
        return std::nullopt;
    return number;
}

std::string ShortestDecimal(double number) {
    char buffer[400]; // The smallest double has 324 places.
    return {buffer, std::to_chars(std::begin(buffer), std::end(buffer), number, std::chars_format::fixed).ptr};
}

void SetDecimalPlaces(std::string& decimal, int places) {
    std::size_t point = decimal.find('.');
    if (point == std::string::npos) {
        point = decimal.size();
        decimal += '.';
    }
    const std::size_t end = point + 1 + places;
    // Must be read before the resize cuts that digit off. For "-1234.567" and two places, end is
    // 8, the digit there is 7, and "-1234.56" becomes "-1234.57".
    const bool roundsUp = end < decimal.size() && decimal[end] >= '5';
    // With zero places the point itself goes too; otherwise missing places are filled with zeros.
    decimal.resize(places > 0 ? end : point, '0');
    if (roundsUp)
        AddOneToLastPlace(decimal);
    // Comes after rounding, because only then is it known whether anything but zeros remains:
    // "-0.004" ends as "0.00", "-0.006" as "-0.01".
    if (decimal.starts_with('-') && decimal.find_first_not_of("-0.") == std::string::npos)
        decimal.erase(0, 1);
}

} // namespace emissor::core
