/*
 * Builds access keys from a document's fields, compares a key with such fields, and reads or
 * validates the parts of an existing key. Both builders settle the numeric code, form the tail
 * that differs between layouts and leave the rest to AssembleKey, which adds the check digit. The
 * comparison goes the other way: KeyTextsOf writes each field as the key would hold it, and
 * FirstFieldOutsideKey walks the key by the widths of the places. Functions that take a number out
 * of a key share DigitsOfKey, which throws when the digits are not there.
 */
#include "core/access_key.h"

#include "core/digits.h"
#include "core/errors.h"
#include "core/identifiers.h"
#include "core/states.h"

#include <fmt/core.h>

#include <random>

namespace emissor::core {
namespace {

// Everything before the check digit: 2 + 4 + 14 + 2 + 3 + 9 + 1 + 8 = 43. The older layout reaches
// the same length with a nine-digit code and no emission form.
constexpr std::size_t kBodyDigits = 43;

int ResolveNumericCode(const AccessKeyFields& fields, int largestRandom) {
    // One generator for each thread, seeded at its first use, so threads need no lock.
    thread_local std::mt19937 generator{std::random_device()()};
    // The default cNF asks for a random code, so building twice from the same fields can give two
    // keys. CNFFromAccessKey reads back the code that was drawn.
    if (fields.cNF == kRandomNumericCode)
        return std::uniform_int_distribution(1, largestRandom)(generator);
    return fields.cNF == kDerivedNumericCode ? DeriveNumericCode(fields.number) : fields.cNF;
}

/// The tail is what follows the document's number, up to the check digit.
bool AssembleKey(std::string& key, const AccessKeyFields& fields, const std::string& tail) {
    std::string issuer = KeepDigits(fields.issuerCNPJ);
    issuer.resize(14, '0');
    // Nothing is cut to fit: the shortened key would be that of another document.
    const std::string body = fmt::format("{:02}{}{}{:02}{:03}{:09}{}", fields.cUF, fields.emissionDate.Format("yymm"),
                                         issuer, fields.model, fields.series, fields.number, tail);
    int digit = 0;
    // The format widths are minimums, so series 1000 takes four digits and makes the body 44 long,
    // which AccessKeyCheckDigit refuses. A minus sign fails IsAllDigits.
    const bool fits = IsAllDigits(body) && AccessKeyCheckDigit(digit, body);
    key = fits ? fmt::format("NFe{}{}", body, digit) : std::string();
    return fits;
}

int DigitsOfKey(std::string_view key, std::size_t position, std::size_t count) {
    const auto number = DigitsAt(key, position, count);
    if (!number)
        throw EConvertError(fmt::format("\"{}\" não é uma chave de acesso válida.", key));
    return *number;
}

} // namespace

AccessKeyTexts KeyTextsOf(const AccessKeyFields& fields, int checkDigit) {
    // Treated as in AssembleKey, so that a built key and these texts agree: an issuer of 11 digits
    // gets three zeros on its right.
    std::string issuer = KeepDigits(fields.issuerCNPJ);
    issuer.resize(14, '0');
    const int code = fields.cNF == kZeroNumericCode ? 0 : fields.cNF;
    // A number too long for its place keeps its digits, and agrees with no key.
    return {.cUF = fmt::format("{:02}", fields.cUF),
            .yearMonth = fields.emissionDate.Format("yymm"),
            .issuer = std::move(issuer),
            .model = fmt::format("{:02}", fields.model),
            .series = fmt::format("{:03}", fields.series),
            .number = fmt::format("{:09}", fields.number),
            .emissionForm = std::to_string(fields.emissionForm),
            .code = fmt::format("{:08}", code),
            .checkDigit = std::to_string(checkDigit)};
}

std::optional<KeyDisagreement> FirstFieldOutsideKey(std::string_view key, const AccessKeyTexts& texts,
                                                    const AccessKeyNames& names) {
    const struct {
        std::string_view name;
        std::size_t width;
        const std::string& digits;
    } places[] = {
        {"cUF", 2, texts.cUF},
        {names.date, 4, texts.yearMonth},
        {names.issuer, 14, texts.issuer},
        {"mod", 2, texts.model},
        {"serie", 3, texts.series},
        {names.number, 9, texts.number},
        {"tpEmis", 1, texts.emissionForm},
        {names.code, 8, texts.code},
        {"cDV", 1, texts.checkDigit},
    };
    const std::string digits = KeepDigits(key);
    std::size_t at = 0;
    for (const auto& place : places) {
        // The guard keeps substr from throwing on a short key. With 43 digits the places up to the
        // code are read normally, and cDV, at offset 43, finds an empty text and is reported.
        const std::string inKey = at < digits.size() ? digits.substr(at, place.width) : std::string();
        if (inKey != place.digits)
            return KeyDisagreement{std::string(place.name), place.digits, inKey};
        at += place.width;
    }
    // Digits are left over after the last place. For a key of 46 digits this reports cDV with the
    // last three, the check digit and the two extra ones.
    if (at != digits.size())
        return KeyDisagreement{"cDV", texts.checkDigit, digits.substr(at - 1)};
    return std::nullopt;
}

std::optional<KeyDisagreement> FirstFieldOutsideKey(std::string_view key, const AccessKeyFields& fields, int checkDigit,
                                                    const AccessKeyNames& names) {
    return FirstFieldOutsideKey(key, KeyTextsOf(fields, checkDigit), names);
}

bool BuildAccessKey(std::string& key, const AccessKeyFields& fields) {
    // The upper limit keeps a random code within the eight digits of its place; kZeroNumericCode
    // is settled here, before the other requests are looked at.
    const int code = fields.cNF == kZeroNumericCode ? 0 : ResolveNumericCode(fields, 99'999'998);
    return AssembleKey(key, fields, std::to_string(fields.emissionForm) + ZeroPadNumber(code, 8));
}

bool BuildAccessKeyPre200(std::string& key, const AccessKeyFields& fields) {
    return AssembleKey(key, fields, ZeroPadNumber(ResolveNumericCode(fields, 999'999'998), 9));
}

// Ten copies of the digits give even a one-digit number the nine characters that a round reads.
// Each round weights the first nine by 2 to 10 and puts the sum modulo 11 in front, so the next
// round works on that result. For number 1 the first sum is 54, which puts "10" in front; the
// second is 51, which puts "7" before that. The first eight digits at the end are the code.
int DeriveNumericCode(int number) {
    const std::string digits = KeepDigits(std::to_string(number));
    std::string text;
    for (int copy = 0; copy < 10; ++copy)
        text += digits;
    for (int round = 0; round < 9; ++round) {
        int sum = 0;
        for (int i = 0; i < 9; ++i)
            sum += (text[i] - '0') * (i + 2);
        text.insert(0, std::to_string(sum % 11));
    }
    return DigitsOfKey(text, 0, 8);
}

bool AccessKeyCheckDigit(int& digit, std::string_view text) {
    const std::string digits = KeepDigits(text);
    // The digit is set even when the result is false: a longer text gives that of its first 43
    // digits, a shorter one gives 0.
    digit = digits.size() < kBodyDigits ? 0 : Mod11CheckDigit(std::string_view(digits).substr(0, kBodyDigits));
    return digits.size() == kBodyDigits;
}

int CNFFromAccessKey(std::string_view key, double layoutVersion) {
    // The code ends right before the check digit, so it starts at 35 with eight digits and at 34
    // with nine. A wrong layout version would take the emission form into the code or drop the
    // code's first digit.
    const std::size_t count = layoutVersion >= 2 ? 8 : 9;
    return DigitsOfKey(KeepDigits(key), kBodyDigits - count, count);
}

int CheckDigitFromAccessKey(std::string_view key) {
    return DigitsOfKey(key, key.size() - 1, 1);
}

bool IsValidAccessKey(std::string_view text) {
    // A key as the layout writes it, digits alone, is judged as it stands.
    const bool plain = IsAllDigits(text);
    // Declared outside the expression because the view below may point into it.
    const std::string digits = plain ? std::string() : KeepDigits(text);
    const std::string_view key = plain ? text : std::string_view(digits);
    // The length comes first, as the later tests read fixed places. By then the key holds digits
    // alone, so DigitsOfKey finds its two and does not throw.
    return key.size() == kBodyDigits + 1 && Mod11CheckDigit(key.substr(0, kBodyDigits)) == key.back() - '0' &&
           IsValidUFCode(DigitsOfKey(key, 0, 2)) && IsValidYearMonth(key.substr(2, 4)) &&
           IsValidCNPJ(key.substr(6, 14));
}

bool IsValidYearMonth(std::string_view text) {
    // A text too short to hold a month gives 0, which the range test rejects just as it does
    // "2400" or "2413".
    const int month = DigitsAt(text, 2, 2).value_or(0);
    return text.size() == 4 && IsAllDigits(text) && month >= 1 && month <= 12;
}

} // namespace emissor::core
