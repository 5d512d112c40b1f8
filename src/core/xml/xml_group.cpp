// Finding groups and fields. Their conversion to values is in xml_group_values.cpp.
#include "core/xml/xml_group.h"

#include "core/xml/tag_index.h"
#include "platform/text.h"

#include <algorithm>

namespace emissor::core {
namespace {

/// What follows the sought name in a tag, best match first.
enum class Form { bare, withAttributes, prefix, other };

// The name must match in case and be followed at once by a bracket, a blank or a colon: when det
// is sought, detPag is other.
Form FormOf(std::string_view fromName, std::string_view name) {
    if (fromName.size() <= name.size() || !fromName.starts_with(name))
        return Form::other;
    const char next = fromName[name.size()];
    if (next == '>')
        return Form::bare;
    if (IsXmlSpace(next))
        return Form::withAttributes;
    return next == ':' ? Form::prefix : Form::other;
}

struct Match {
    std::size_t tag;
    Form form = Form::other;
};

/// The first tag of the best form; the search stops early at a form that is good enough.
Match BestMatch(const TagIndex& index, TagIndex::Key key, std::string_view name, std::size_t first, std::size_t end,
                Form goodEnough) {
    // Starts as no match, with the tag equal to end. A lower form is better and a tie keeps the
    // earlier tag: with bare as the goal, a det with attributes is held until a bare det turns up
    // or the range ends.
    Match best{end};
    for (std::size_t tag = first; best.form > goodEnough && (tag = index.Find(key, tag, end)) < end; ++tag)
        if (const Form form = FormOf(index.FromName(tag), name); form < best.form)
            best = {tag, form};
    return best;
}

/// A ">" inside an attribute's value neither ends the start tag nor makes it close itself.
std::size_t StartTagEnd(const TagIndex& index, std::size_t tag) {
    return index.IsClosing(tag) ? index.TagEnd(tag) : index.AttributesEnd(tag);
}

bool ClosesItself(const TagIndex& index, std::size_t tag) {
    // StartTagEnd is one past the closing bracket, so two back is the character just before the
    // bracket.
    return index.Text()[StartTagEnd(index, tag) - 2] == '/';
}

} // namespace

// The index owns the text and is shared by the groups sliced from it, so their views stay valid as
// long as one of them lives.
XmlGroup::XmlGroup(std::string text, Reading reading)
    : index_(std::make_shared<const TagIndex>(std::move(text), reading == Reading::Plain)), text_(index_->Text()),
      end_(index_->Count()) {}

XmlGroup::XmlGroup(std::string plainText, std::vector<std::size_t> tags, std::vector<std::size_t> partners)
    : index_(std::make_shared<const TagIndex>(std::move(plainText), std::move(tags), std::move(partners))),
      text_(index_->Text()), end_(index_->Count()) {}

bool XmlGroup::IsPlain() const {
    return index_ && index_->IsPlain();
}

// Finds a direct child and returns its start tag, or end_ when there is none. The search must
// begin at a child's start tag or at the group's end tag, because it moves on by jumping to
// partners.
std::size_t XmlGroup::PlainChild(std::string_view name, std::size_t from) const {
    if (first_ == end_)
        return end_;
    const std::size_t groupEnd = index_->Partner(first_);
    // The key tells most other names apart without a look at the text.
    const TagIndex::Key key = TagIndex::OpeningKey(name);
    // Goes from sibling to sibling without entering them. In the tags a, b, /b, c, /c, /a,
    // numbered 0 to 5, the walk inside a starts at 1 and jumps from b past its partner 2 to c at
    // 3.
    for (std::size_t tag = from; tag < groupEnd; tag = index_->Partner(tag) + 1) {
        if (index_->KeyOf(tag) != key)
            continue;
        const std::string_view fromName = index_->FromName(tag);
        if (fromName.starts_with(name) && fromName.size() > name.size() &&
            (fromName[name.size()] == '>' || fromName[name.size()] == ' '))
            return tag;
    }
    return end_;
}

XmlGroup XmlGroup::PlainGroup(std::size_t startTag) const {
    const std::size_t endTag = index_->Partner(startTag);
    return Slice(startTag, endTag, index_->TagEnd(endTag));
}

std::string_view XmlGroup::Name() const {
    if (first_ == end_)
        return {};
    const std::string_view fromName = index_->FromName(first_);
    // A colon does not end the name, so a prefix stays part of it.
    return fromName.substr(0, fromName.find_first_of(" \t\r\n/><"));
}

XmlGroup XmlGroup::Find(std::string_view name) const {
    if (IsPlain()) {
        const std::size_t child = PlainChild(name, first_ + 1);
        return child == end_ ? XmlGroup() : PlainGroup(child);
    }
    // This search starts at the group's own tag and reaches any depth, unlike the plain case,
    // which sees direct children only. The group itself can be the result.
    std::size_t position = first_;
    return Next(position, name, name);
}

std::vector<XmlGroup> XmlGroup::FindAll(std::string_view name) const {
    std::vector<XmlGroup> groups;
    if (IsPlain()) {
        for (std::size_t child = PlainChild(name, first_ + 1); child != end_;
             child = PlainChild(name, index_->Partner(child) + 1))
            groups.push_back(PlainGroup(child));
        return groups;
    }
    std::size_t position = first_;
    while (XmlGroup group = Next(position, name, name))
        groups.push_back(std::move(group));
    return groups;
}

std::vector<XmlGroup> XmlGroup::Children() const {
    std::vector<XmlGroup> children;
    // In a plain text, each child's end tag is known: what lies inside it need not be walked.
    if (IsPlain()) {
        if (first_ == end_)
            return children;
        for (std::size_t tag = first_ + 1; tag < index_->Partner(first_); tag = index_->Partner(tag) + 1)
            children.push_back(PlainGroup(tag));
        return children;
    }
    std::size_t depth = 0;
    std::size_t start = 0;
    // In the tags g, a, b, /b, /a, /g, depth rises to 2 at b and is 0 again at /a, which completes
    // the child a; /g at depth 0 ends the walk. A self-closing child leaves depth at 0 and is
    // complete at once.
    for (std::size_t tag = first_ + 1; tag < end_; ++tag) {
        if (index_->IsClosing(tag)) {
            if (depth == 0)
                break;
            --depth;
        } else {
            if (depth == 0)
                start = tag;
            if (!ClosesItself(*index_, tag))
                ++depth;
        }
        if (depth == 0)
            children.push_back(Slice(start, tag, StartTagEnd(*index_, tag)));
    }
    return children;
}

std::string_view XmlGroup::ReadRaw(std::string_view tag, std::string_view stopTag) const {
    tag = platform::TrimmedView(tag);
    if (IsPlain()) {
        const std::size_t field = PlainChild(tag, first_ + 1);
        // A field counts only ahead of the first stop tag. An absent stop tag gives end_, which is
        // never below the field.
        if (field == end_ || (!stopTag.empty() && PlainChild(platform::TrimmedView(stopTag), first_ + 1) < field))
            return {};
        const std::size_t content = index_->TagEnd(field);
        return platform::TrimmedView(
            std::string_view(index_->Text()).substr(content, index_->Offset(index_->Partner(field)) - content));
    }
    // Only tags without attributes count here, while the plain case above accepts attributes too.
    const std::size_t start = FindBareTag(tag, false, first_, end_);
    if (start == end_)
        return {};
    if (!stopTag.empty() && FindBareTag(platform::TrimmedView(stopTag), false, first_, start) < start)
        return {};
    const std::size_t end = FindBareTag(tag, true, start, end_);
    if (end == end_)
        return {};
    const std::size_t content = index_->TagEnd(start);
    return platform::TrimmedView(std::string_view(index_->Text()).substr(content, index_->Offset(end) - content));
}

XmlGroup XmlGroup::Slice(std::size_t startTag, std::size_t lastTag, std::size_t endOffset) const {
    XmlGroup group;
    group.index_ = index_;
    // Cutting the end first lets endOffset be a position in the whole text: a slice from 20 to 50
    // keeps 30 characters.
    group.text_ = std::string_view(index_->Text()).substr(0, endOffset).substr(index_->Offset(startTag));
    group.first_ = startTag;
    group.end_ = lastTag + 1;
    return group;
}

XmlGroup XmlGroup::Next(std::size_t& position, std::string_view name, std::string_view endName) const {
    if (position >= end_)
        return {};
    const std::size_t from = position;
    // The end tag is sought first, and the start tag only in front of it. The position moves past
    // the end tag even if no start tag fits; without an end tag it becomes end_, and later calls
    // find nothing.
    const Match end = BestMatch(*index_, TagIndex::ClosingKey(endName), endName, from, end_, Form::withAttributes);
    position = std::min(end.tag + 1, end_);
    if (end.form == Form::other)
        return {};
    const Match start = BestMatch(*index_, TagIndex::OpeningKey(name), name, from, end.tag, Form::bare);
    if (start.form == Form::other)
        return {};
    // The 3 covers the two characters before the name and the colon after it: for the end name ds,
    // the slice ends 5 characters after the end tag's offset.
    const std::size_t pastColon = index_->Offset(end.tag) + endName.size() + 3;
    return Slice(start.tag, end.tag, end.form == Form::prefix ? pastColon : index_->TagEnd(end.tag));
}

std::size_t XmlGroup::FindBareTag(std::string_view name, bool closing, std::size_t first, std::size_t end) const {
    const TagIndex::Key key = closing ? TagIndex::ClosingKey(name) : TagIndex::OpeningKey(name);
    for (std::size_t tag = first; tag < end && (tag = index_->Find(key, tag, end)) < end; ++tag) {
        const std::string_view fromName = index_->FromName(tag);
        // Blanks may stand before the tag's ">", as the parser reads "</vNF >"; attributes may not.
        const std::size_t bracket = fromName.find_first_not_of(" \t\r\n", name.size());
        // A key stops at the colon, so ide:x shares the key of ide, and the bracket test sets it
        // aside.
        if (bracket != std::string_view::npos && fromName[bracket] == '>' &&
            platform::EqualsNoCase(fromName.substr(0, name.size()), name))
            return tag;
    }
    return end;
}

} // namespace emissor::core
