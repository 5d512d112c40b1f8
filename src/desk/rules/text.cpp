/*
 * Cuts, pads, splits and formats texts for the desk. Widths are counted in characters rather than
 * bytes, so that accented names keep their place in a column.
 */
#include "desk/rules/text.h"

#include "core/digits.h"
#include "core/errors.h"
#include "core/identifiers.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace emissor::desk {

std::string EmitterNameFromComboText(std::string_view entry) {
    const std::size_t bar = entry.find('|');
    // "3|LOJA LTDA" gives "LOJA LTDA"; an entry without a bar is taken whole.
    return platform::Trim(bar == entry.npos ? entry : entry.substr(bar + 1));
}

std::string LeftChars(std::string_view text, std::size_t count) {
    return platform::SubChars(text, 0, count);
}

std::string PadText(char fill, char side, std::string_view text, std::size_t width) {
    const std::string kept = LeftChars(text, width);
    // The text is cut first, so the subtraction cannot fall below zero and wrap round.
    const std::string filling(width - platform::CharCount(kept), fill);
    // '0', 'A', "42" and 5 give "00042". Any other side adds no filling, though the cut still
    // holds.
    return side == 'A' ? filling + kept : side == 'D' ? kept + filling : kept;
}

std::string RemoveChar(std::string_view text, char character) {
    std::string rest(text);
    std::erase(rest, character);
    return rest;
}

std::vector<std::string>& SplitText(std::string_view text, char delimiter, std::vector<std::string>& pieces) {
    for (std::string& piece : platform::Split(text, delimiter))
        pieces.push_back(std::move(piece));
    return pieces;
}

bool IsValidCPFDigits(std::string_view text) {
    // A short text is simply not valid; it never reaches the digit test that raises.
    if (platform::CharCount(text) <= 10)
        return false;
    std::string digits = LeftChars(text, 9);
    if (!core::IsAllDigits(digits))
        throw core::EConvertError(fmt::format("'{}' não é um número inteiro válido", digits));
    // The second pass runs over ten digits, the first check digit among them.
    for (int checkDigit = 0; checkDigit < 2; ++checkDigit)
        digits += std::to_string(core::Mod11CheckDigit(digits, 2, 11));
    return text.starts_with(digits);
}

std::string FormatAmount(core::Currency amount) {
    return core::DFeUtil::FormatDecimalComma("#,###,###,##0.00", amount);
}

std::string FormatNoteNumber(std::int64_t number) {
    return core::DFeUtil::FormatDecimalComma("###,###,###", static_cast<double>(number));
}

} // namespace emissor::desk
