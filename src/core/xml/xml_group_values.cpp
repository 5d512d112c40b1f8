// Turning a field's content and an attribute into values.
#include "core/xml/xml_group.h"

#include "core/digits.h"
#include "core/errors.h"
#include "core/xml/tag_index.h"
#include "core/xml/xml_text.h"
#include "platform/text.h"

#include <fmt/core.h>

#include <algorithm>
#include <limits>
#include <optional>

namespace emissor::core {
namespace {

constexpr auto npos = std::string_view::npos;

[[noreturn]] void RaiseInvalidContent(std::string_view tag, std::string_view content) {
    throw EConvertError(
        fmt::format("Tag <{}> com conteúdo inválido. {}", platform::ToUpper(platform::TrimmedView(tag)), content));
}

/// Each part is taken from where the pattern has it, whatever the separators are.
std::optional<TDateTime> ParseMoment(std::string_view content, std::string_view pattern) {
    CivilTime civil;
    const std::pair<std::string_view, int*> parts[] = {{"yyyy", &civil.year}, {"mm", &civil.month},
                                                       {"dd", &civil.day},    {"hh", &civil.hour},
                                                       {"nn", &civil.minute}, {"ss", &civil.second}};
    for (const auto& [letters, part] : parts) {
        const std::size_t position = pattern.find(letters);
        if (position == npos)
            continue;
        const auto number = DigitsAt(content, position, letters.size());
        if (!number)
            return std::nullopt;
        *part = *number;
    }
    return TDateTime::TryFrom(civil);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

/// Whether a moment is written as the layout's type writes it, and nothing more: the pattern's digits and separators,
/// then perhaps the fraction of a second and the zone ("Z", "-03:00"). A parser of the layout reads no other text as
/// this moment, so a document read plainly takes none other either.
bool IsLayoutMoment(std::string_view content, std::string_view pattern) {
    if (content.size() < pattern.size())
        return false;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const char letter = pattern[at];
        const bool digitPlace =
            letter == 'y' || letter == 'm' || letter == 'd' || letter == 'h' || letter == 'n' || letter == 's';
        if (digitPlace ? !IsDigit(content[at]) : content[at] != letter)
            return false;
    }
    std::string_view rest = content.substr(pattern.size());
    if (pattern.ends_with("ss") && rest.starts_with('.')) {
        std::size_t digits = 1;
        while (digits < rest.size() && IsDigit(rest[digits]))
            ++digits;
        if (digits == 1)
            return false;
        rest.remove_prefix(digits);
    }
    if (rest.empty() || rest == "Z")
        return true;
    return rest.size() == 6 && (rest[0] == '+' || rest[0] == '-') && IsDigit(rest[1]) && IsDigit(rest[2]) &&
           rest[3] == ':' && IsDigit(rest[4]) && IsDigit(rest[5]);
}

/// An integer as a parser of the layout reads one: a sign perhaps, then digits only.
std::optional<std::int64_t> PlainInteger(std::string_view content) {
    const std::string_view digits = content.starts_with('-') || content.starts_with('+') ? content.substr(1) : content;
    if (digits.empty() || !std::ranges::all_of(digits, IsDigit))
        return std::nullopt;
    const auto number = platform::ParseInteger(digits);
    if (!number)
        return std::nullopt;
    return content.starts_with('-') ? -*number : *number;
}

/// The quoted value that follows an attribute's name, if an equals sign and quotes do follow it.
std::optional<std::string_view> ValueAfterName(std::string_view rest) {
    rest = platform::TrimmedView(rest);
    if (!rest.starts_with('='))
        return std::nullopt;
    rest = platform::TrimmedView(rest.substr(1));
    if (!rest.starts_with('"') && !rest.starts_with('\''))
        return std::nullopt;
    const std::size_t end = rest.find(rest.front(), 1);
    return end == npos ? std::string_view() : rest.substr(1, end - 1);
}

/// Whether the position stands inside a quoted value of the start tag that begins at `tag`.
bool InQuotedValue(std::string_view text, std::size_t tag, std::size_t position) {
    char quote = 0;
    for (std::size_t at = tag; at < position; ++at)
        if (quote == 0 && (text[at] == '"' || text[at] == '\''))
            quote = text[at];
        else if (text[at] == quote)
            quote = 0;
    return quote != 0;
}

/// Whether the text before an attribute's colon ends in the prefix "xmlns", standing alone.
bool IsNamespaceDeclaration(std::string_view beforeColon) {
    constexpr std::string_view kPrefix = "xmlns";
    return beforeColon.ends_with(kPrefix) &&
           (beforeColon.size() == kPrefix.size() || IsXmlSpace(beforeColon[beforeColon.size() - kPrefix.size() - 1]));
}

/// The text of an element in a plain text, the text of the elements inside it included, as the parser gives it.
std::string PlainContentText(std::string_view content) {
    std::string text;
    for (std::size_t open; (open = content.find('<')) != npos;) {
        text += content.substr(0, open);
        const std::size_t close = content.find('>', open);
        content.remove_prefix(close == npos ? content.size() : close + 1);
    }
    text += content;
    return UnescapeXmlText(text);
}

/// An attribute of a start tag in a plain text, where every value stands in double quotes and holds none.
std::optional<std::string> PlainAttribute(std::string_view startTag, std::string_view name) {
    const std::string sought = fmt::format(" {}=\"", name);
    const std::size_t at = startTag.find(sought);
    if (at == npos)
        return std::nullopt;
    const std::size_t value = at + sought.size();
    const std::size_t end = startTag.find('"', value);
    return end == npos ? std::nullopt : std::optional(UnescapeXmlText(startTag.substr(value, end - value)));
}

} // namespace

std::string_view XmlGroup::ReadValue(std::string_view tag, std::string_view stopTag, std::string& decoded) const {
    const std::string_view content = ReadRaw(tag, stopTag);
    if (content.find('<') == npos && content.find('&') == npos)
        return content;
    decoded = platform::Trim(IsPlain() ? PlainContentText(content) : ContentText(content));
    return decoded;
}

std::string XmlGroup::ReadText(std::string_view tag, std::string_view stopTag) const {
    std::string decoded;
    return std::string(ReadValue(tag, stopTag, decoded));
}

std::string XmlGroup::ReadDigits(std::string_view tag, std::string_view stopTag) const {
    return ReadText(tag, stopTag);
}

int XmlGroup::ReadInteger(std::string_view tag, std::string_view stopTag) const {
    const std::int64_t number = ReadInt64(tag, stopTag);
    const bool fits = number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
    if (!fits && IsPlain()) {
        std::string decoded;
        RaiseInvalidContent(tag, ReadValue(tag, stopTag, decoded));
    }
    return fits ? static_cast<int>(number) : 0;
}

std::int64_t XmlGroup::ReadInt64(std::string_view tag, std::string_view stopTag) const {
    std::string decoded;
    const std::string_view content = ReadValue(tag, stopTag, decoded);
    if (!IsPlain() || content.empty())
        return platform::ParseInteger(KeepDigits(content)).value_or(0);
    // A document read plainly holds what every parser reads: "2x92" is no 292 there.
    const auto number = PlainInteger(content);
    if (!number)
        RaiseInvalidContent(tag, content);
    return *number;
}

Currency XmlGroup::ReadCurrency(std::string_view tag, std::string_view stopTag) const {
    std::string decoded;
    const std::string_view content = ReadValue(tag, stopTag, decoded);
    const auto amount = Currency::Parse(content);
    if (!amount && IsPlain() && !content.empty())
        RaiseInvalidContent(tag, content);
    return amount.value_or(0);
}

double XmlGroup::ReadFloat(std::string_view tag, std::string_view stopTag) const {
    std::string decoded;
    const std::string_view content = ReadValue(tag, stopTag, decoded);
    const auto number = ParseFloat(content);
    if (!number && IsPlain() && !content.empty())
        RaiseInvalidContent(tag, content);
    return number.value_or(0);
}

TDateTime XmlGroup::ReadDate(std::string_view tag, std::string_view stopTag) const {
    return ReadMoment(fkDate, tag, stopTag);
}

TDateTime XmlGroup::ReadDateTime(std::string_view tag, std::string_view stopTag) const {
    return ReadMoment(fkDateTime, tag, stopTag);
}

TDateTime XmlGroup::ReadTime(std::string_view tag, std::string_view stopTag) const {
    return ReadMoment(fkTime, tag, stopTag);
}

FieldContent XmlGroup::ReadField(TXmlFieldKind kind, std::string_view tag, std::string_view stopTag) const {
    if (kind == fkText)
        return ReadText(tag, stopTag);
    if (kind == fkDigits)
        return ReadDigits(tag, stopTag);
    if (kind == fkInteger)
        return ReadInteger(tag, stopTag);
    if (DecimalPlaces(kind) > 0)
        return ReadFloat(tag, stopTag);
    if (!DateTimePattern(kind).empty())
        return ReadMoment(kind, tag, stopTag);
    std::string decoded;
    RaiseInvalidContent(tag, ReadValue(tag, stopTag, decoded));
}

std::string XmlGroup::ReadCNPJCPF(std::string_view stopTag) const {
    std::string cnpj = ReadText("CNPJ", stopTag);
    return cnpj.empty() ? ReadText("CPF", stopTag) : cnpj;
}

std::string XmlGroup::ReadAttribute(std::string_view name) const {
    name = platform::TrimmedView(name);
    if (name.ends_with('='))
        name.remove_suffix(1);
    if (name.empty() || !index_)
        return {};
    if (IsPlain())
        return first_ == end_ ? std::string()
                              : PlainAttribute(std::string_view(index_->Text())
                                                   .substr(index_->Offset(first_),
                                                           index_->TagEnd(first_) - index_->Offset(first_)),
                                               name)
                                    .value_or("");
    // Only start tags hold attributes: a name and quotes in the text, a comment or a CDATA section are none.
    const std::size_t groupStart = text_.data() - index_->Text().data();
    for (std::size_t at = text_.find(name); at != npos; at = text_.find(name, at + 1)) {
        const std::size_t tag = index_->TagAt(groupStart + at);
        if (tag < first_ || tag >= end_ || index_->IsClosing(tag) || groupStart + at >= index_->AttributesEnd(tag) ||
            InQuotedValue(index_->Text(), index_->Offset(tag), groupStart + at))
            continue;
        // A prefix of "xmlns" declares a namespace, which is no attribute.
        const bool wholeName = at > 0 && (IsXmlSpace(text_[at - 1]) || text_[at - 1] == '<' ||
                                          (text_[at - 1] == ':' && !IsNamespaceDeclaration(text_.substr(0, at - 1))));
        if (const auto value = wholeName ? ValueAfterName(text_.substr(at + name.size())) : std::nullopt)
            return UnescapeXmlText(*value);
    }
    return {};
}

TDateTime XmlGroup::ReadMoment(TXmlFieldKind kind, std::string_view tag, std::string_view stopTag) const {
    std::string decoded;
    const std::string_view content = ReadValue(tag, stopTag, decoded);
    if (content.empty())
        return {};
    const auto moment = ParseMoment(content, DateTimePattern(kind));
    if (!moment || (IsPlain() && !IsLayoutMoment(content, DateTimePattern(kind))))
        RaiseInvalidContent(tag, content);
    return *moment;
}

} // namespace emissor::core
