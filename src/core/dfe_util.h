// Masks, number texts and document-number checks that the fiscal layers share.
#pragma once

#include "core/currency.h"
#include "core/date_time.h"
#include "core/xml/xml_text.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace emissor::core::DFeUtil {

bool IsBlank(std::string_view text);
bool IsNotBlank(std::string_view text);
bool IsZero(auto number) {
    return number == 0;
}
bool IsNotZero(auto number) {
    return !IsZero(number);
}
template <typename Value>
Value ChooseIf(bool flag, Value a, Value b) {
    return ChooseVariant(flag, a, b);
}

std::string DigitsOnly(std::string_view text);
/// All three cut a longer text on the right.
std::string PadLeftWith(std::string_view text, int count, char fill);
std::string PadLeftZeros(std::string_view text, int count);
std::string PadIntZeros(std::int64_t number, int count);

using core::PosFrom;
/// Counts characters from 1; 0 means not found.
int LastPos(std::string_view sought, std::string_view text);

/// Takes a point or a comma as the decimal separator, and no thousands separator. Raises EConvertError.
double TextToFloat(std::string_view text);
double TextToFloatDef(std::string_view text, double fallback);

/// With the mask ",0.00", 1234.5 gives "1.234,50". In a mask "0" is a digit, "#" a digit that is left out when it is a
/// needless zero, "." the decimal separator, and a "," anywhere asks for thousands. Text around them stands as written.
std::string FormatDecimalComma(std::string_view mask, double number);
std::string FormatDecimalComma(std::string_view mask, Currency amount);
inline std::string FormatDecimalComma(std::string_view mask, int number) {
    return FormatDecimalComma(mask, Currency(number));
}

/// A short input gives a shortened mask, not an error. A CEP of zeros gives nine blanks.
std::string FormatCEP(std::string_view text);
std::string FormatCNPJ(std::string_view text);
std::string FormatCPF(std::string_view text);
std::string FormatCNPJOrCPF(std::string_view text);
std::string FormatPhone(std::string_view text);
/// "000.001.234".
std::string FormatDocNumber(std::string_view text);

/// "dd/mm/yyyy", and "dd/mm/yyyy hh:nn:ss" unless it is midnight. No date, or a text in another form, gives none.
std::string XmlDateToLocal(std::string_view text);
std::string XmlDateToLocal(TDateTime moment);
std::string XmlDateTimeToLocal(std::string_view text);
std::string XmlDateTimeToLocal(TDateTime moment);

/// Escapes, trims, collapses blanks and takes the accents off the letters of Portuguese. Other characters pass.
std::string EscapeXmlText(std::string_view text);

/// The running executable's, with its trailing separator. Inside the plug-in this is the host's.
std::string HostFolder();

/// Nothing here reads the process locale, so there is nothing to prepare.
inline void PrepareCommaSettings() {}

std::string Mod11Digit(std::string_view digits, int firstWeight = 2, int largestWeight = 9);

/// Separators are ignored. The year in the number must be last year, this year or next year.
bool IsValidImportDocNumber(std::string_view text, TDateTime today = TDateTime::Now());
bool IsValidExportRegistration(std::string_view text, TDateTime today = TDateTime::Now());
bool IsValidDrawback(std::string_view text, TDateTime today = TDateTime::Now());
bool IsValidRecopiNumber(std::string_view text);

} // namespace emissor::core::DFeUtil
