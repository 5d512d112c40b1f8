#include "sefaz/settings/stored_form.h"

#include <algorithm>

namespace emissor::sefaz {

std::string StoredForm::Text() const {
    std::string text;
    for (const Entry& entry : entries_)
        if (entry.value != entry.omitted)
            text += entry.name + "=" + platform::Join(platform::SplitLines(entry.value), " ") + "\r\n";
    return text;
}

void StoredForm::Load(std::string_view text) const {
    const std::vector<std::string> lines = platform::SplitLines(text);
    for (const Entry& entry : entries_) {
        const std::string start = entry.name + "=";
        const auto line = std::ranges::find_if(lines, [&](const std::string& each) { return each.starts_with(start); });
        if (line != lines.end())
            entry.set(line->substr(start.size()));
        else if (entry.omitted)
            entry.set(*entry.omitted);
    }
}

} // namespace emissor::sefaz
