// Amounts, rates and quantities, held exactly as a count of ten-thousandths.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace emissor::core {

/// A result that does not fit in 64 bits raises std::overflow_error. A floating-point number becomes an amount only
/// through FromDouble, so that no rounding goes unseen.
class Currency {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Currency() = default;
    constexpr Currency(int whole) : scaled_(whole * kScale) {}
    Currency(std::floating_point auto) = delete;
    Currency(std::int64_t) = delete;

    static constexpr Currency FromScaled(std::int64_t tenThousandths) {
        Currency amount;
        amount.scaled_ = tenThousandths;
        return amount;
    }
    /// To the nearest ten-thousandth, halves to even.
    static Currency FromDouble(double value);
    /// Reads "-1234.56": a point, no thousands separator. Further places round, halves to even. Gives nothing for any
    /// other text and for an amount that does not fit.
    static std::optional<Currency> Parse(std::string_view text);

    constexpr std::int64_t Scaled() const { return scaled_; }
    constexpr double ToDouble() const { return static_cast<double>(scaled_) / kScale; }
    /// To 0 to 4 places, halves to even.
    Currency Rounded(int places) const;
    /// With a point and exactly that many places, halves away from zero.
    std::string ToText(int places) const;

    constexpr auto operator<=>(const Currency&) const = default;
    Currency& operator+=(Currency other);
    Currency& operator-=(Currency other);
    Currency operator-() const { return Currency() -= *this; }
    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }

private:
    std::int64_t scaled_ = 0;
};

/// a × b ÷ divisor, worked out exactly and rounded once to 0 to 4 places, halves to even. A tax is
/// `MulDiv(base, rate, 100, 2)`. A zero divisor raises std::domain_error.
Currency MulDiv(Currency a, Currency b, Currency divisor, int places);

std::ostream& operator<<(std::ostream& stream, Currency amount);

} // namespace emissor::core
