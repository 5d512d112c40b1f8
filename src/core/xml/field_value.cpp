/*
 * Spells a value held as text, integer, double, Currency or TDateTime the way a field kind asks.
 * Spell sends text and digits to AsText, numbers to AsNumber and moments to TDateTime::Format, and
 * reports whether the result is empty or invalid. The returned text is a view into either the
 * caller's buffer or the held text, so both must outlive it.
 */
#include "core/xml/field_value.h"

#include "core/digits.h"
#include "platform/text.h"

namespace emissor::core {
namespace {

/// Digits, with or without a minus sign before them and a point among them.
bool IsPlainDecimal(std::string_view text) {
    if (text.starts_with('-'))
        text.remove_prefix(1);
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    return !whole.empty() && IsAllDigits(whole) &&
           (point == std::string_view::npos || IsAllDigits(text.substr(point + 1)));
}

std::string_view WithoutLeadingZeros(std::string_view decimal) {
    // "007.50" becomes "7.50", but "0.5" keeps its zero because a point follows.
    while (decimal.size() > 1 && decimal[0] == '0' && IsDigit(decimal[1]))
        decimal.remove_prefix(1);
    return decimal;
}

void DropZeroDecimals(std::string& decimal) {
    // Only an all-zero fraction goes: "10.00" gives "10", while "10.50" and "100" stay.
    const std::size_t last = decimal.find_last_not_of('0');
    if (last != std::string::npos && decimal[last] == '.')
        decimal.resize(last);
}

} // namespace

std::string FieldValue::ToText() const {
    if (const auto* text = std::get_if<std::string_view>(&value_))
        return std::string(*text);
    if (const auto* integer = std::get_if<std::int64_t>(&value_))
        return std::to_string(*integer);
    if (const auto* number = std::get_if<double>(&value_))
        return ShortestDecimal(*number);
    if (const auto* moment = std::get_if<TDateTime>(&value_))
        return moment->Format(moment->TimePart().IsZero() ? "dd/mm/yyyy" : "dd/mm/yyyy hh:nn:ss");

    std::string amount = std::get<Currency>(value_).ToText(4);
    // The point stops the trimming: "10.0000" becomes "10." here and "10" in the next step.
    amount.resize(amount.find_last_not_of('0') + 1);
    DropZeroDecimals(amount);
    return amount;
}

FieldText FieldValue::Spell(TXmlFieldKind kind, const Style& style, std::string& buffer) const {
    if (kind == fkText || kind == fkDigits) {
        const std::string_view text = AsText(buffer);
        return {.text = text, .empty = text.empty(), .invalid = kind == fkDigits && !IsAllDigits(text)};
    }
    if (kind == fkInteger || DecimalPlaces(kind) > 0)
        return AsNumber(DecimalPlaces(kind), style, buffer);
    if (DateTimePattern(kind).empty())
        return {};

    const auto* moment = std::get_if<TDateTime>(&value_);
    // Text is not parsed as a date; it comes back as it stands, marked invalid.
    if (!moment)
        return {.text = AsText(buffer), .invalid = true};
    buffer = moment->Format(DateTimePattern(kind));
    // Midnight counts as empty for a time alone, but not for a date with a time.
    const bool timeAlone = kind == fkTime || kind == fkTimeCompact;
    return {.text = buffer, .empty = timeAlone ? moment->TimePart().IsZero() : !moment->HasDate()};
}

std::string_view FieldValue::AsText(std::string& buffer) const {
    if (const auto* text = std::get_if<std::string_view>(&value_))
        return platform::TrimmedView(*text);
    return buffer = ToText();
}

FieldText FieldValue::AsNumber(int places, const Style& style, std::string& buffer) const {
    const std::string_view given = AsText(buffer);
    // Text that is no number is returned for the caller to show; blank text is merely empty.
    if (!IsPlainDecimal(given))
        return {.text = given, .empty = given.empty(), .invalid = !given.empty()};
    // Held text has not reached the buffer yet; for other types AsText has already written it
    // there.
    if (std::holds_alternative<std::string_view>(value_))
        buffer = WithoutLeadingZeros(given);

    SetDecimalPlaces(buffer, places);
    const bool zero = buffer.find_first_not_of("0.") == std::string::npos;
    if (style.dropZeroDecimals)
        DropZeroDecimals(buffer);
    // With a width of 3, "7" becomes "007"; negative numbers are not padded.
    if (places == 0 && std::ssize(buffer) < style.width && !buffer.starts_with('-'))
        buffer.insert(0, style.width - buffer.size(), '0');
    return {.text = buffer, .empty = zero && style.zeroIsEmpty};
}

} // namespace emissor::core
