// Settings as a text of "Name=value" lines, from which they can be restored.
#pragma once

#include "platform/text.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace emissor::sefaz {

/// Lists properties, which it reads and writes in place. One that equals its `omitted` value is left out of the text,
/// and takes that value again when a text without it is loaded. Secrets are never listed.
class StoredForm {
public:
    template <typename Value>
    void Field(std::string name, Value& field, std::optional<std::type_identity_t<Value>> omitted = std::nullopt) {
        Property<Value>(
            std::move(name), field, [&field](Value value) { field = std::move(value); }, std::move(omitted));
    }

    template <typename Value>
    void Property(std::string name, const Value& current, std::type_identity_t<std::function<void(Value)>> set,
                  std::optional<std::type_identity_t<Value>> omitted = std::nullopt) {
        Entry entry{std::move(name), ToText(current), omitted ? std::optional(ToText(*omitted)) : std::nullopt, {}};
        entry.set = [set](const std::string& text) {
            if constexpr (std::is_same_v<Value, std::string>)
                set(text);
            else if (const auto number = platform::ParseInteger(text))
                set(static_cast<Value>(*number));
        };
        entries_.push_back(std::move(entry));
    }

    std::string Text() const;
    /// Lines of other names are ignored.
    void Load(std::string_view text) const;

private:
    struct Entry {
        std::string name;
        std::string value;
        std::optional<std::string> omitted;
        std::function<void(const std::string&)> set;
    };

    template <typename Value>
    static std::string ToText(const Value& value) {
        if constexpr (std::is_same_v<Value, std::string>)
            return value;
        else
            return std::to_string(static_cast<std::int64_t>(value));
    }

    std::vector<Entry> entries_;
};

} // namespace emissor::sefaz
