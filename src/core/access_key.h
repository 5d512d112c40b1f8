// The 44-digit access key that names an NF-e or an MDF-e: building it, checking it and taking it apart.
#pragma once

#include "core/date_time.h"

#include <optional>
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

/// What a document's layout calls the fields of its key whose names differ between layouts.
struct AccessKeyNames {
    std::string_view date = "dhEmi";
    std::string_view issuer = "CNPJ";
    std::string_view number = "nNF";
    std::string_view code = "cNF";
};

/// A field whose digits are not those that stand at its place in a key.
struct KeyDisagreement {
    std::string field;
    std::string inFields;
    std::string inKey;
};

/// The digits that each field of a document puts in its key, in the key's order.
struct AccessKeyTexts {
    std::string cUF;
    std::string yearMonth;
    std::string issuer;
    std::string model;
    std::string series;
    std::string number;
    std::string emissionForm;
    std::string code;
    std::string checkDigit;
};

/// As BuildAccessKey writes them. The code stands as it is, never as a request for one, save that kZeroNumericCode is
/// the code 0.
AccessKeyTexts KeyTextsOf(const AccessKeyFields& fields, int checkDigit);

/// The first field, in the key's order (cUF, the year and month of issue, the issuer, mod, serie, the number, tpEmis,
/// the code, cDV), whose digits do not stand at their place among the key's 44 digits; nothing when the key is made of
/// them.
std::optional<KeyDisagreement> FirstFieldOutsideKey(std::string_view key, const AccessKeyTexts& texts,
                                                    const AccessKeyNames& names = {});
/// The same for the fields' digits as KeyTextsOf gives them.
std::optional<KeyDisagreement> FirstFieldOutsideKey(std::string_view key, const AccessKeyFields& fields, int checkDigit,
                                                    const AccessKeyNames& names = {});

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
