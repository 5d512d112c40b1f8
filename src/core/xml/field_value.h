// A value on its way to an XML field, and its spelling by kind.
#pragma once

#include "core/currency.h"
#include "core/date_time.h"
#include "core/xml/field_kind.h"

#include <concepts>
#include <string>
#include <string_view>
#include <variant>

namespace emissor::core {

struct FieldText {
    std::string_view text;
    /// No text, no date, midnight, or an optional number that comes to zero.
    bool empty = false;
    /// The value cannot be of the kind, such as letters among digits.
    bool invalid = false;
};

/// Made at the call from whatever the model holds. Like a string view, it does not own a text.
class FieldValue {
public:
    FieldValue(std::string_view text) : value_(text) {}
    FieldValue(const std::string& text) : value_(std::string_view(text)) {}
    FieldValue(const char* text) : value_(std::string_view(text)) {}
    FieldValue(std::integral auto number) : value_(static_cast<std::int64_t>(number)) {}
    FieldValue(double number) : value_(number) {}
    FieldValue(Currency amount) : value_(amount) {}
    FieldValue(TDateTime moment) : value_(moment) {}

    /// As an alert quotes it.
    std::string ToText() const;

    struct Style {
        /// Integers are filled with zeros to this width.
        int width = 0;
        bool zeroIsEmpty = false;
        bool dropZeroDecimals = false;
    };
    /// The result views the value's own text or the buffer, which a writer reuses from field to field.
    FieldText Spell(TXmlFieldKind kind, const Style& style, std::string& buffer) const;

private:
    std::string_view AsText(std::string& buffer) const;
    FieldText AsNumber(int places, const Style& style, std::string& buffer) const;

    std::variant<std::string_view, std::int64_t, double, Currency, TDateTime> value_;
};

} // namespace emissor::core
