#include "core/nfe/reading/groups.h"

#include "core/errors.h"
#include "platform/text.h"

#include <fmt/format.h>

#include <utility>

namespace emissor::core::reading {

int ToInteger(std::string_view name, std::string_view text) {
    const auto number = platform::ParseInteger(text);
    if (!number || !std::in_range<int>(*number))
        throw EConvertError(fmt::format("'{}' não é um número inteiro válido para {}.", text, name));
    return static_cast<int>(*number);
}

XmlGroup TaxForm(const XmlGroup& taxGroup) {
    if (!taxGroup.IsPlain())
        return taxGroup;
    const std::vector<XmlGroup> forms = taxGroup.Children();
    return forms.empty() ? XmlGroup() : forms.front();
}

} // namespace emissor::core::reading
