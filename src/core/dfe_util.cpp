// The text and number routines, and the document-number checks. The masks are in dfe_util_masks.cpp.
#include "core/dfe_util.h"

#include "core/digits.h"
#include "core/errors.h"
#include "core/identifiers.h"
#include "platform/encoding.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <fmt/core.h>

#include <algorithm>

namespace emissor::core::DFeUtil {
namespace {

// With every comma turned into a point, "1234,5" reads as 1234.5, while "1.234,50" becomes
// "1.234.50", which ParseFloat refuses because of its second point.
std::optional<double> ParseWithEitherSeparator(std::string_view text) {
    return ParseFloat(platform::ReplaceAll(text, ",", "."));
}

// Compares two-digit years: when today is in 2015, the digits 14, 15 and 16 pass. Digits missing
// at the position give false.
bool HasRecentYearAt(std::string_view digits, std::size_t position, TDateTime today) {
    const auto year = DigitsAt(digits, position, 2);
    return year && std::abs(*year - today.Civil().year % 100) <= 1;
}

// The last digit must equal the one computed from all digits before it. An empty text gives false.
bool EndsInMod11Digit(std::string_view digits, int firstWeight = 2, int largestWeight = 9) {
    return digits.ends_with(Mod11Digit(digits.substr(0, digits.size() - 1), firstWeight, largestWeight));
}

} // namespace

bool IsBlank(std::string_view text) {
    return platform::TrimmedView(text).empty();
}

bool IsNotBlank(std::string_view text) {
    return !IsBlank(text);
}

std::string DigitsOnly(std::string_view text) {
    return KeepDigits(text);
}

// Keeps the first characters of a longer text, unlike ZeroPadNumber, which keeps the last: 12345
// in three places is "123" here and "345" there. A negative count gives an empty text.
std::string PadLeftWith(std::string_view text, int count, char fill) {
    const std::size_t size = std::max(count, 0);
    // Cutting first ensures that the subtraction below cannot go under zero.
    const std::string kept = platform::SubChars(text, 0, size);
    return std::string(size - platform::CharCount(kept), fill) + kept;
}

// Trimmed before filling, so that outer blanks do not use up places that belong to zeros.
std::string PadLeftZeros(std::string_view text, int count) {
    return PadLeftWith(platform::TrimmedView(text), count, '0');
}

std::string PadIntZeros(std::int64_t number, int count) {
    return PadLeftWith(std::to_string(number), count, '0');
}

int LastPos(std::string_view sought, std::string_view text) {
    // An empty search text would be found at the very end, so it is made to count as not found.
    // The byte position is then turned into a character position: "a" in "banana" is found at 5
    // and gives 6.
    const std::size_t found = sought.empty() ? std::string_view::npos : text.rfind(sought);
    return found == std::string_view::npos ? 0 : static_cast<int>(platform::CharCount(text.substr(0, found))) + 1;
}

double TextToFloat(std::string_view text) {
    const auto number = ParseWithEitherSeparator(text);
    if (!number)
        throw EConvertError(fmt::format("\"{}\" não é um número válido.", text));
    return *number;
}

double TextToFloatDef(std::string_view text, double fallback) {
    return ParseWithEitherSeparator(text).value_or(fallback);
}

std::string EscapeXmlText(std::string_view text) {
    // The two tables are read in parallel: the letter at one index is replaced by the one at the
    // same index, as "Ç" at 4 by "C". An accented letter added here needs its partner at the same
    // place below.
    constexpr std::u32string_view kAccented = U"ÀÁÂÃÇÉÊÍÓÔÕÚÛÜàáâãçéêíóôõúûü";
    constexpr std::string_view kPlain = "AAAACEEIOOOUUUaaaaceeiooouuu";
    static_assert(kAccented.size() == kPlain.size());

    std::string plain;
    while (!text.empty()) {
        // Each pass must take something off the text for the loop to end. Where no code point can
        // be read, a blank goes in.
        const char32_t character = platform::TakeCodePoint(text).value_or(U' ');
        const std::size_t position = kAccented.find(character);
        platform::AppendUtf8(plain, position == std::u32string_view::npos ? character : kPlain[position]);
    }
    return FilterXmlText(true, plain, false);
}

std::string HostFolder() {
    return platform::ExecutableFolder();
}

std::string Mod11Digit(std::string_view digits, int firstWeight, int largestWeight) {
    return std::to_string(Mod11CheckDigit(digits, firstWeight, largestWeight));
}

bool IsValidImportDocNumber(std::string_view text, TDateTime today) {
    const std::string digits = KeepDigits(text);
    // The length is tested first, so that reading the first digit is valid. The year stands right
    // behind that digit.
    return (digits.size() == 11 || digits.size() == 12) && (digits[0] == '2' || digits[0] == '4') &&
           HasRecentYearAt(digits, 1, today) && EndsInMod11Digit(digits);
}

bool IsValidExportRegistration(std::string_view text, TDateTime today) {
    const std::string digits = KeepDigits(text);
    // This number has no check digit to verify; instead, a final "000" is refused.
    return digits.size() == 12 && HasRecentYearAt(digits, 0, today) && !digits.ends_with("000");
}

bool IsValidDrawback(std::string_view text, TDateTime today) {
    std::string digits = KeepDigits(text);
    // The long form spells the year with its century.
    if (digits.size() == 11)
        digits.erase(0, 2);
    // In 2015, "20151234566" is first cut to "151234566". The eight digits before the last weigh
    // 126, which leaves 5 when divided by 11, so the check digit must be 6.
    return digits.size() == 9 && HasRecentYearAt(digits, 0, today) && EndsInMod11Digit(digits);
}

bool IsValidRecopiNumber(std::string_view text) {
    const std::string digits = KeepDigits(text);
    // Two check digits in a row: the 19th covers the 18 before it, and the 20th covers all 19, the
    // first check digit included. The largest weight equals the count of digits covered, so the
    // weights run up from 1 without starting over.
    return digits.size() == 20 && EndsInMod11Digit(digits.substr(0, 19), 1, 18) && EndsInMod11Digit(digits, 1, 19);
}

} // namespace emissor::core::DFeUtil
