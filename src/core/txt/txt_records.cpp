/*
 * Keeps a document's TXT records in the order their groups were entered and fills them field by
 * field. Enter parses the group's layout lines into new records, Fill then writes values into
 * them, and ToText joins the result. A group has to be entered before it is filled, and again for
 * each repetition, because latest_ remembers only its newest span.
 */
#include "core/txt/txt_records.h"

#include "platform/text.h"

#include <algorithm>

namespace emissor::core {
namespace {

/// Layouts are held in upper case, but a segment such as "N10g" ends in a small letter.
std::string SegmentName(std::string_view held) {
    std::string name = platform::Trim(held);
    // "N10G" becomes "N10g", while two-letter names such as "ZA" keep their capitals.
    if (name.size() > 2 && name != "NOTA FISCAL" && name.back() >= 'A' && name.back() <= 'Z')
        name.back() += 'a' - 'A';
    return name;
}

/// The format has no escapes: a bar or a line break would shift every later field.
std::string WithoutSeparators(std::string_view value) {
    // Replaced as a pair first, so that a CR LF leaves one space and not two.
    std::string text = platform::ReplaceAll(value, "\r\n", " ");
    std::ranges::replace_if(
        text, [](char c) { return c == '|' || c == '\r' || c == '\n'; }, ' ');
    return text;
}

} // namespace

// The label is compared exactly, so the group must be spelled as in the layout, in upper case.
void TxtRecords::Enter(const std::string& group, const std::vector<std::string>& layout) {
    const std::string label = '<' + group + '>';
    const std::size_t first = records_.size();
    for (const std::string_view line : layout)
        if (line.starts_with(label))
            records_.push_back(ParseLine(line.substr(label.size())));
    // Set even if no line matched: the span is then empty, and Fill does nothing instead of
    // reaching an older copy.
    latest_[group] = {first, records_.size()};
}

void TxtRecords::Fill(const std::string& group, std::string_view tag, std::string_view value) {
    const auto span = latest_.find(group);
    if (span == latest_.end())
        return;
    const std::string name = platform::ToUpper(tag);
    for (std::size_t i = span->second.first; i < span->second.end; ++i) {
        auto& items = records_[i].items;
        // A filled item no longer matches, so a second value for the same tag does not replace the
        // first. Records of the group that share the tag are each filled.
        const auto field = std::ranges::find_if(
            items, [&](const Item& item) { return item.state == Item::State::unfilled && item.text == name; });
        if (field != items.end())
            *field = {Item::State::filled, WithoutSeparators(value)};
    }
}

std::string TxtRecords::ToText(std::string_view identifier) const {
    std::string text;
    for (const Record& record : records_) {
        if (WasLeftUnfilled(record))
            continue;
        text += record.segment;
        for (const Item& item : record.items) {
            // Written for unfilled fields too, which keeps later ones in position.
            text += '|';
            if (item.state == Item::State::identifier)
                text += WithoutSeparators(identifier);
            else if (item.state != Item::State::unfilled)
                text += item.text;
        }
        text += "\r\n";
    }
    return text;
}

TxtRecords::Record TxtRecords::ParseLine(std::string_view line) {
    const std::vector<std::string> pieces = platform::Split(line, '|');
    Record record{.segment = SegmentName(pieces.front())};
    for (auto piece = pieces.begin() + 1; piece != pieces.end(); ++piece) {
        if (piece->ends_with(kTxtPlaceholderMark))
            record.items.push_back(
                {Item::State::unfilled, piece->substr(0, piece->size() - kTxtPlaceholderMark.size())});
        else
            record.items.push_back(
                {*piece == kTxtIdentifierMarker ? Item::State::identifier : Item::State::literal, *piece});
    }
    return record;
}

bool TxtRecords::WasLeftUnfilled(const Record& record) {
    const auto has = [&](Item::State state) {
        return std::ranges::find(record.items, state, &Item::state) != record.items.end();
    };
    // An empty value still counts as filled. A record without fields, such as "W", stays.
    return has(Item::State::unfilled) && !has(Item::State::filled);
}

} // namespace emissor::core
