#include "core/xml/tag_index.h"

#include "core/xml/xml_text.h"

#include <algorithm>
#include <stdexcept>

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

std::size_t TagIndex::AttributesEnd(std::size_t tag) const {
    constexpr auto npos = std::string_view::npos;
    const std::string_view before =
        std::string_view(text_).substr(0, tag + 1 < Count() ? offsets_[tag + 1] : text_.size());
    std::size_t bracket = before.find('>', offsets_[tag]);
    for (std::size_t at = offsets_[tag]; bracket != npos && at < bracket; ++at)
        if (const char quote = before[at]; quote == '"' || quote == '\'') {
            const std::size_t closing = before.find(quote, at + 1);
            // A quote that never closes is stray, and the first ">" ends the tag.
            if (closing == npos)
                break;
            at = closing;
            if (closing > bracket)
                bracket = before.find('>', closing);
        }
    return bracket == npos ? before.size() : bracket + 1;
}

std::size_t TagIndex::TagAt(std::size_t position) const {
    const auto after = std::ranges::upper_bound(offsets_, position);
    return after == offsets_.begin() ? Count() : static_cast<std::size_t>(after - offsets_.begin() - 1);
}

TagIndex::TagIndex(std::string plainText, std::vector<std::size_t> offsets, std::vector<std::size_t> partners)
    : text_(std::move(plainText)), offsets_(std::move(offsets)), partners_(std::move(partners)), plain_(true) {
    if (partners_.size() != offsets_.size())
        throw std::invalid_argument("O texto não é um XML simples.");
    keys_.reserve(offsets_.size());
    const std::string_view all = text_;
    for (const std::size_t at : offsets_) {
        const std::string_view rest = all.substr(at + 1);
        keys_.push_back(rest.starts_with('/') ? ClosingKey(rest.substr(1)) : OpeningKey(rest));
    }
}

TagIndex::TagIndex(std::string text, bool plain) : text_(std::move(text)) {
    const std::string_view all = text_;
    const std::size_t mostTags = std::ranges::count(all, '<');
    keys_.reserve(mostTags);
    offsets_.reserve(mostTags);

    // For each kind of section, whether one that begins can still be expected to end. One that never ends is stray
    // text, and must not hide the rest of the document; nor is the rest searched again for its end at every start.
    bool sectionsEnd[UnparsedSection::kKinds] = {true, true, true};
    for (std::size_t at = all.find('<'); at != std::string_view::npos; at = all.find('<', at + 1)) {
        const std::string_view rest = all.substr(at + 1);
        if (const auto section =
                rest.starts_with('!') || rest.starts_with('?') ? SectionAt(all.substr(at)) : std::nullopt) {
            bool& ends = sectionsEnd[section->kind];
            if (!ends)
                continue;
            const std::size_t end = all.find(section->end, at + section->start.size());
            ends = end != std::string_view::npos;
            if (ends)
                at = end + section->end.size() - 1;
        } else if (!rest.empty() && (rest.front() == '/' || IsNameCharacter(rest.front()))) {
            keys_.push_back(rest.front() == '/' ? ClosingKey(rest.substr(1)) : OpeningKey(rest));
            offsets_.push_back(at);
        }
    }
    if (!plain)
        return;
    plain_ = true;
    // A plain text is well formed: the tags pair as a stack pairs them.
    partners_.resize(keys_.size());
    std::vector<std::size_t> open;
    for (std::size_t tag = 0; tag < keys_.size(); ++tag) {
        if (!IsClosing(tag)) {
            open.push_back(tag);
            continue;
        }
        if (open.empty())
            throw std::invalid_argument("O texto não é um XML simples.");
        partners_[tag] = open.back();
        partners_[open.back()] = tag;
        open.pop_back();
    }
    if (!open.empty())
        throw std::invalid_argument("O texto não é um XML simples.");
}

} // namespace emissor::core
