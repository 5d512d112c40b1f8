// Numbers, identifiers and dates as they are shown and printed in Brazil.
#include "core/dfe_util.h"

#include "core/digits.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>

namespace emissor::core::DFeUtil {
namespace {

constexpr auto npos = std::string_view::npos;

/// Each "#" takes the next character of the text, while it lasts.
std::string Masked(std::string_view text, std::string_view mask) {
    std::string masked;
    std::size_t taken = 0;
    // Only "#" uses up text, and the other mask characters are written even after the text has run
    // out: "123" under "###.###.###-##" gives "123..-". Text beyond the last "#" is dropped.
    for (const char c : mask)
        masked += c == '#' ? platform::SubChars(text, taken++, 1) : std::string(1, c);
    return masked;
}

// Takes the digits without a sign, since a "-" would be counted as a digit when filling and
// grouping.
std::string WholePart(std::string digits, std::string_view mask, bool thousands) {
    // Places from the first "0" on must be filled, commas not counted: "#,##0" asks for one digit
    // and "000" for three. A mask without "0" asks for none.
    const std::string_view fromFirstZero = mask.substr(std::min(mask.find('0'), mask.size()));
    const std::size_t least = fromFirstZero.size() - std::ranges::count(fromFirstZero, ',');
    // A lone zero counts as no digit at all, so "#" leaves it out, while a mask with "0" puts it
    // back by the filling below.
    if (digits == "0")
        digits.clear();
    if (digits.size() < least)
        digits.insert(0, least - digits.size(), '0');
    // Works from the right, so an inserted point does not shift the places still to come:
    // "1234567" becomes "1234.567", then "1.234.567". Stopping at 0 keeps "123" from getting a
    // point in front.
    if (thousands)
        for (auto at = std::ssize(digits) - 3; at > 0; at -= 3)
            digits.insert(at, 1, '.');
    return digits;
}

std::string FractionPart(std::string digits, std::string_view mask) {
    // Zeros are dropped only behind the last "0" of the mask: "50" gives ",5" under "0#" but ",50"
    // under "00". When no digit is left, the comma goes too.
    const std::size_t least = mask.rfind('0') == npos ? 0 : mask.rfind('0') + 1;
    while (digits.size() > least && digits.back() == '0')
        digits.pop_back();
    return digits.empty() ? digits : ',' + digits;
}

std::string FormatDecimal(std::string_view mask, std::string decimal) {
    const std::size_t first = mask.find_first_of("#0,.");
    // A mask without any placeholder adds nothing: 1234.5 gives "1234,5".
    if (first == npos)
        return platform::ReplaceAll(decimal, ".", ",");
    const std::size_t end = mask.find_last_of("#0,.") + 1;
    const std::string_view pattern = mask.substr(first, end - first);
    const std::size_t point = pattern.find('.');
    const std::string_view fraction = point == npos ? std::string_view() : pattern.substr(point + 1);

    // Rounding comes before the sign is read, because a small negative may round to zero and lose
    // its sign: -0.004 under "0.00" gives "0,00".
    SetDecimalPlaces(decimal, static_cast<int>(fraction.size()));
    const bool negative = decimal.starts_with('-');
    const std::vector<std::string> parts = platform::Split(decimal.substr(negative ? 1 : 0), '.');

    // The sign goes before the mask's leading text, so -1.5 under "R$ 0.00" gives "-R$ 1,50".
    std::string text = negative ? "-" : "";
    text += mask.substr(0, first);
    text += WholePart(parts.front(), pattern.substr(0, point), platform::Contains(pattern, ","));
    // Without decimal places the split yields a single part, and parts.back() would be the whole
    // number again.
    if (!fraction.empty())
        text += FractionPart(parts.back(), fraction);
    text += mask.substr(end);
    return text;
}

/// Reads "d/m/yyyy", with or without "h:n" or "h:n:s" behind it. No date for any other text.
TDateTime ParseLocalMoment(std::string_view text) {
    const std::vector<std::string> halves = platform::Split(platform::TrimmedView(text), ' ');
    std::vector<std::string> parts = platform::Split(halves.front(), '/');
    if (halves.size() > 2 || parts.size() != 3)
        return {};
    if (halves.size() == 2)
        std::ranges::copy(platform::Split(halves.back(), ':'), std::back_inserter(parts));
    if (parts.size() > 6)
        return {};
    // Times not given count as zero: "9/3/2015 14:30" becomes the parts 9, 3, 2015, 14, 30, 0.
    parts.resize(6, "0");
    // -1 marks a part that is empty or not all digits. It lies outside every range of TryFrom,
    // which then gives nothing, and so no date comes out.
    const auto number = [&](int i) { return DigitsAt(parts[i], 0, parts[i].size()).value_or(-1); };
    return TDateTime::TryFrom({number(2), number(1), number(0), number(3), number(4), number(5)}).value_or(TDateTime());
}

} // namespace

std::string FormatDecimalComma(std::string_view mask, double number) {
    // Infinity and NaN have no digits to round or group, so their text is returned without the
    // mask. Other numbers are rounded from their shortest decimal text: 1.005 under "0.00" gives
    // "1,01", although the stored double lies slightly below 1.005.
    return std::isfinite(number) ? FormatDecimal(mask, ShortestDecimal(number)) : ShortestDecimal(number);
}

std::string FormatDecimalComma(std::string_view mask, Currency amount) {
    return FormatDecimal(mask, amount.ToText(4));
}

std::string FormatCEP(std::string_view text) {
    // A text without digits becomes eight zeros as well, and so gives the blanks. "1310100" gives
    // "01310-100".
    const std::string digits = PadLeftZeros(KeepDigits(text), 8);
    return digits == "00000000" ? std::string(9, ' ') : Masked(digits, "#####-###");
}

std::string FormatCNPJ(std::string_view text) {
    // Without this test an empty text would give the bare separators of the mask.
    return text.empty() ? std::string() : Masked(KeepDigits(text), "##.###.###/####-##");
}

std::string FormatCPF(std::string_view text) {
    return text.empty() ? std::string() : Masked(KeepDigits(text), "###.###.###-##");
}

std::string FormatCNPJOrCPF(std::string_view text) {
    const std::string digits = KeepDigits(text);
    return digits.size() == 14 ? FormatCNPJ(digits) : FormatCPF(digits);
}

std::string FormatPhone(std::string_view text) {
    const std::string given = KeepDigits(text);
    if (given.empty())
        return {};
    // Going through a number drops leading zeros, so "01133334444" and "1133334444" print alike.
    const std::string digits = std::to_string(platform::ParseInteger(given).value_or(0));
    // Must come before the choice by length: 8001234567 has ten digits and would otherwise print
    // as "(80)0123-4567" instead of "0800-123-4567".
    if (digits.starts_with("800"))
        return Masked(digits, "0###-###-####");
    switch (digits.size()) {
    case 8:
        return Masked(digits, "(  )####-####");
    case 9:
        return Masked(digits, digits.starts_with('9') ? "(  )#####-####" : "(0#)####-####");
    case 12:
        return Masked(digits, "(####)####-####");
    case 13:
        return Masked(digits, "(####)#####-####");
    default:
        // Filling to 12 tells ten digits from eleven by the zeros in front: 1133334444 gets two
        // and prints as "(11)3333-4444", while 11988887777 gets one and prints as
        // "(11)98888-7777".
        const std::string padded = PadLeftZeros(digits, 12);
        return padded.starts_with("00") ? Masked(padded.substr(2), "(##)####-####")
                                        : Masked(padded.substr(1), "(##)#####-####");
    }
}

std::string FormatDocNumber(std::string_view text) {
    return Masked(PadLeftZeros(text, 9), "###.###.###");
}

std::string XmlDateToLocal(std::string_view text) {
    return XmlDateToLocal(ParseLocalMoment(text));
}

std::string XmlDateToLocal(TDateTime moment) {
    // Dropping the time selects the short form below, and turns a time without a date into no
    // date, hence an empty text.
    return XmlDateTimeToLocal(moment.DatePart());
}

std::string XmlDateTimeToLocal(std::string_view text) {
    return XmlDateTimeToLocal(ParseLocalMoment(text));
}

std::string XmlDateTimeToLocal(TDateTime moment) {
    if (moment.IsZero())
        return {};
    return moment.Format(moment.TimePart().IsZero() ? "dd/mm/yyyy" : "dd/mm/yyyy hh:nn:ss");
}

} // namespace emissor::core::DFeUtil
