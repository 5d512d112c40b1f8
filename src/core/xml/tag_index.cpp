#include "core/xml/tag_index.h"

#include <algorithm>

namespace emissor::core {
namespace {

/// Letters, digits and what else a name may hold before its colon.
constexpr bool IsNameCharacter(unsigned char c) {
    return c >= 'A' || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

} // namespace

TagIndex::Key TagIndex::OpeningKey(std::string_view name) {
    constexpr unsigned kLowerCaseBit = 0x20;
    Key hash = 0;
    for (const unsigned char c : name) {
        if (!IsNameCharacter(c))
            break;
        hash = hash * 31 + (c | kLowerCaseBit);
    }
    return hash << 1;
}

TagIndex::TagIndex(std::string text) : text_(std::move(text)) {
    const std::string_view all = text_;
    const std::size_t mostTags = std::ranges::count(all, '<');
    keys_.reserve(mostTags);
    offsets_.reserve(mostTags);

    bool commentsEnd = true;
    for (std::size_t at = all.find('<'); at != std::string_view::npos; at = all.find('<', at + 1)) {
        const std::string_view rest = all.substr(at + 1);
        if (commentsEnd && rest.starts_with("!--")) {
            // One that never ends is stray text, and must not hide the rest of the document.
            const std::size_t end = all.find("-->", at);
            commentsEnd = end != std::string_view::npos;
            if (commentsEnd)
                at = end;
        } else if (!rest.empty() && (rest.front() == '/' || IsNameCharacter(rest.front()))) {
            keys_.push_back(rest.front() == '/' ? ClosingKey(rest.substr(1)) : OpeningKey(rest));
            offsets_.push_back(at);
        }
    }
}

} // namespace emissor::core
