/*
 * Does fixed-point arithmetic on counts of ten-thousandths. Sums and products are worked out in
 * 128 bits and narrowed to 64 at the end, where an amount that does not fit raises an error; Parse
 * returns nothing instead. Exact division rounds halves to even through one helper, while ToText
 * rounds by itself, away from zero.
 */
#include "core/currency.h"

#include "platform/text.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>

namespace emissor::core {
namespace {

using Wide = __int128;

bool Fits(Wide scaled) {
    return scaled >= std::numeric_limits<std::int64_t>::min() && scaled <= std::numeric_limits<std::int64_t>::max();
}

[[noreturn]] void OutOfRange() {
    throw std::overflow_error("Valor fora do intervalo permitido.");
}

Currency Narrow(Wide scaled) {
    if (!Fits(scaled))
        OutOfRange();
    return Currency::FromScaled(static_cast<std::int64_t>(scaled));
}

/// The ten-thousandths in one unit of the last place.
std::int64_t Step(int places) {
    constexpr std::int64_t kSteps[] = {10000, 1000, 100, 10, 1};
    return kSteps[std::clamp(places, 0, 4)];
}

Wide DivideHalfToEven(Wide dividend, Wide divisor) {
    const bool negative = (dividend < 0) != (divisor < 0);
    dividend = dividend < 0 ? -dividend : dividend;
    divisor = divisor < 0 ? -divisor : divisor;
    Wide quotient = dividend / divisor;
    const Wide twiceRest = dividend % divisor * 2;
    if (twiceRest > divisor || (twiceRest == divisor && quotient % 2 == 1))
        ++quotient;
    return negative ? -quotient : quotient;
}

} // namespace

Currency Currency::FromDouble(double value) {
    const double scaled = std::nearbyint(value * kScale);
    // The test is negated so that NaN, for which < is false, is refused too.
    if (!(std::fabs(scaled) < 0x1p63))
        OutOfRange();
    return FromScaled(static_cast<std::int64_t>(scaled));
}

std::optional<Currency> Currency::Parse(std::string_view text) {
    text = platform::TrimmedView(text);
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    if (text.empty() || text == ".")
        return std::nullopt;

    Wide digits = 0;
    Wide divisor = 1;
    bool afterPoint = false;
    for (const char c : text) {
        // After the point the whole part stays as it was: it is judged once, where the point stands.
        if (c == '.' && !afterPoint) {
            afterPoint = true;
            if (!Fits(digits))
                return std::nullopt;
        } else if (c < '0' || c > '9' || (!afterPoint && !Fits(digits))) {
            return std::nullopt;
        } else if (divisor < 100'000'000'000'000) {
            digits = digits * 10 + (c - '0');
            divisor *= afterPoint ? 10 : 1;
        }
    }
    // With four places or fewer the value is exact, and needs no division.
    const Wide signedDigits = negative ? -digits : digits;
    // "1.5" leaves 15 over 10 and becomes 15 × 1000 = 15000; "0.00005" leaves 5 over 100000, which
    // is half a ten-thousandth, and rounds to 0.
    const Wide scaled =
        kScale % divisor == 0 ? signedDigits * (kScale / divisor) : DivideHalfToEven(signedDigits * kScale, divisor);
    return Fits(scaled) ? std::optional(Narrow(scaled)) : std::nullopt;
}

Currency Currency::Rounded(int places) const {
    return Narrow(DivideHalfToEven(scaled_, Step(places)) * Step(places));
}

std::string Currency::ToText(int places) const {
    const std::uint64_t step = Step(places);
    // Negating as unsigned also works for the lowest 64-bit value, whose magnitude does not fit
    // the signed type.
    const std::uint64_t magnitude = scaled_ < 0 ? 0 - static_cast<std::uint64_t>(scaled_) : scaled_;
    // For 0.125 to 2 places this is (1250 + 50) / 100 × 100 = 1300, shown as "0.13", where Rounded
    // gives 0.12.
    const std::uint64_t rounded = (magnitude + step / 2) / step * step;
    std::string text =
        fmt::format("{}{}.{:04}", scaled_ < 0 && rounded != 0 ? "-" : "", rounded / kScale, rounded % kScale);
    // The text has four decimals at this point; with 0 places the point goes too, and "3.0000"
    // becomes "3".
    text.resize(places > 0 ? text.size() - 4 + places : text.size() - 5, '0');
    return text;
}

Currency& Currency::operator+=(Currency other) {
    return *this = Narrow(Wide(scaled_) + other.scaled_);
}

Currency& Currency::operator-=(Currency other) {
    return *this = Narrow(Wide(scaled_) - other.scaled_);
}

Currency MulDiv(Currency a, Currency b, Currency divisor, int places) {
    if (divisor == 0)
        throw std::domain_error("Divisão por zero.");
    // The step goes into the divisor so that rounding happens once: 0.25 × 10 ÷ 100 to 2 places is
    // 250000000 / 100000000 = 2.5, which gives 2 steps of 100, or 0.02.
    return Narrow(DivideHalfToEven(Wide(a.Scaled()) * b.Scaled(), Wide(divisor.Scaled()) * Step(places)) *
                  Step(places));
}

std::ostream& operator<<(std::ostream& stream, Currency amount) {
    return stream << amount.ToText(4);
}

} // namespace emissor::core
