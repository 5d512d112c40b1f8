// The desk's small operations on texts and on the numbers it shows.
#pragma once

#include "core/currency.h"
#include "core/dfe_util.h"

#include <string>
#include <string_view>
#include <vector>

namespace emissor::desk {

using core::DFeUtil::DigitsOnly;

/// An entry of the emitter combo is the distribution centre, a bar and the legal name.
std::string EmitterNameFromComboText(std::string_view entry);

std::string LeftChars(std::string_view text, std::size_t count);
/// Fills before the text (side 'A', "antes") or after it ('D', "depois"). A longer text is cut to the width.
std::string PadText(char fill, char side, std::string_view text, std::size_t width);
std::string RemoveChar(std::string_view text, char character);
/// Appends the pieces, empty ones included.
std::vector<std::string>& SplitText(std::string_view text, char delimiter, std::vector<std::string>& pieces);

/// Whether the tenth and eleventh characters check the first nine. Anything but a digit among those nine is an error.
bool IsValidCPFDigits(std::string_view text);

/// "1.234,56"
std::string FormatAmount(core::Currency amount);
/// "1.234", and the empty text for 0.
std::string FormatNoteNumber(std::int64_t number);

} // namespace emissor::desk
