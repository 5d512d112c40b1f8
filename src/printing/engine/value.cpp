/*
 * Reads one variant as a truth, a number, a text or an order by asking which kind it holds. TextOf
 * is the common ground: Holds and Compare fall back on it for the kinds they don't settle
 * themselves, and NumberOf quotes it in its error.
 */
#include "printing/engine/value.h"

#include "core/dfe_util.h"
#include "platform/text.h"
#include "printing/engine/report_error.h"

#include <fmt/format.h>

namespace emissor::printing {

bool Holds(const Value& value) {
    if (const auto* flag = std::get_if<bool>(&value))
        return *flag;
    if (const auto* number = std::get_if<double>(&value))
        return *number != 0;
    // Null and the zero date are written as an empty text, so they fail here together with blank
    // strings.
    return !platform::TrimmedView(TextOf(value)).empty();
}

double NumberOf(const Value& value) {
    if (const auto* number = std::get_if<double>(&value))
        return *number;
    if (std::holds_alternative<std::monostate>(value))
        return 0;
    throw EReportError(fmt::format("O valor \"{}\" não é um número.", TextOf(value)));
}

std::string TextOf(const Value& value, std::string_view mask) {
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    if (const auto* number = std::get_if<double>(&value))
        return core::DFeUtil::FormatDecimalComma(mask.empty() ? "0.####" : mask, *number);
    if (const auto* flag = std::get_if<bool>(&value))
        return *flag ? "Sim" : "Não";
    const auto* moment = std::get_if<core::TDateTime>(&value);
    if (!moment || moment->IsZero())
        return {};
    // Midnight counts as no time at all, so such a moment is written as a bare date.
    if (mask.empty())
        mask = moment->TimePart().IsZero() ? "dd/mm/yyyy" : "dd/mm/yyyy hh:nn:ss";
    return moment->Format(mask);
}

std::partial_ordering Compare(const Value& a, const Value& b) {
    // The number 10 against the text "9" is compared as text and comes first, since "1" sorts
    // before "9".
    return a.index() == b.index() ? a <=> b : TextOf(a) <=> TextOf(b);
}

} // namespace emissor::printing
