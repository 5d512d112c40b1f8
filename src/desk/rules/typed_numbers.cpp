/*
 * Checks what a clerk typed and answers with the sentence to show, or with an empty text when it
 * is accepted. The refusal is asked first and the number read afterwards, both from the same
 * trimmed text.
 */
#include "desk/rules/typed_numbers.h"

#include "core/access_key.h"
#include "platform/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

namespace emissor::desk {
namespace {

std::string Capitalised(std::string_view text) {
    std::string sentence(text);
    // Only an unaccented small letter is raised: "o Número" becomes "O Número".
    if (!sentence.empty() && sentence.front() >= 'a' && sentence.front() <= 'z')
        sentence.front() = static_cast<char>(sentence.front() - 'a' + 'A');
    return sentence;
}

bool AllDigits(std::string_view text) {
    // Also true of an empty text, so the callers deal with that case first.
    return std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::string TypedNumberRefusal(std::string_view typed, const NumberRange& range) {
    const std::string_view text = platform::TrimmedView(typed);
    if (text.empty())
        return fmt::format("Informe {}.", range.what);
    // Digits alone: a sign, a point or a blank inside is no number that a clerk means here.
    const auto number = AllDigits(text) && text.size() <= 18 ? platform::ParseInteger(text) : std::nullopt;
    // Eighteen digits always fit in 64 bits. A longer text has no number here and gets the same
    // refusal as one out of range.
    if (number && *number >= range.lowest && *number <= range.highest)
        return {};
    return fmt::format("{} deve ser um número de {} a {}; o texto digitado é \"{}\".", Capitalised(range.what),
                       range.lowest, range.highest, text);
}

std::int64_t TypedNumber(std::string_view typed) {
    // An unreadable text gives 0, which cannot be told from a typed 0; hence the refusal must be
    // asked first.
    return platform::ParseInteger(platform::TrimmedView(typed)).value_or(0);
}

std::string TypedAccessKeyRefusal(std::string_view typed) {
    constexpr std::size_t kKeyLength = 44;
    const std::string_view key = platform::TrimmedView(typed);
    if (key.empty())
        return "Informe a chave de acesso.";
    // The size is in bytes, which equals the characters once all are digits; the message counts
    // characters, as the clerk sees them.
    if (key.size() != kKeyLength || !AllDigits(key))
        return fmt::format("Chave de acesso inválida: {}\nUma chave de acesso tem 44 dígitos, sem outros caracteres; a "
                           "digitada tem {} caracteres.",
                           key, platform::CharCount(key));
    int digit = -1;
    // The first 43 digits yield the check digit, which must equal the last one typed. A failed
    // calculation is refused as well.
    if (core::AccessKeyCheckDigit(digit, key.substr(0, kKeyLength - 1)) && digit == key.back() - '0')
        return {};
    return fmt::format("Chave de acesso inválida: {}\nO último dígito não é o dígito verificador dos outros 43.", key);
}

} // namespace emissor::desk
