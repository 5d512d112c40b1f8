// The 44-digit access key that names an NF-e or an MDF-e: building it, checking it and taking it apart.
#pragma once

#include "core/date_time.h"

#include <string>
#include <string_view>

namespace emissor::core {

/// What may stand for the numeric code in place of the code itself.
inline constexpr int kRandomNumericCode = 0;
inline constexpr int kDerivedNumericCode = -1;
inline constexpr int kZeroNumericCode = -2;

struct AccessKeyFields {
    int cUF = 0;
    int cNF = kRandomNumericCode;
    int model = 0;
    int series = 0;
    int number = 0;
    int emissionForm = 1;
    TDateTime emissionDate;
    /// Its digits, cut or filled on the right with zeros to 14.
    std::string_view issuerCNPJ;
};

/// "NFe" and the 44 digits. False, with an empty key, when a field does not fit its place.
bool BuildAccessKey(std::string& key, const AccessKeyFields& fields);
/// Below layout 2.00 the key has no emission form, and its numeric code takes nine digits.
bool BuildAccessKeyPre200(std::string& key, const AccessKeyFields& fields);

/// The same number always gives the same code, of up to eight digits.
int DeriveNumericCode(int number);

/// The check digit of the text's first 43 digits. True only when it holds exactly 43.
bool AccessKeyCheckDigit(int& digit, std::string_view text);

/// Both raise EConvertError when the key has no digits there.
int CNFFromAccessKey(std::string_view key, double layoutVersion);
int CheckDigitFromAccessKey(std::string_view key);

/// Whatever is not a digit, such as the prefix, is ignored: a valid key is not for that reason fit to name a file.
bool IsValidAccessKey(std::string_view text);
/// "yymm".
bool IsValidYearMonth(std::string_view text);

} // namespace emissor::core
