// One element of an XML text, or the whole text, from which groups, typed fields and attributes are read.
#pragma once

#include "core/currency.h"
#include "core/date_time.h"
#include "core/xml/field_kind.h"

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace emissor::core {

class TagIndex;

using FieldContent = std::variant<std::string, int, double, TDateTime>;

/// Cheap to copy: all groups of a text share it and keep it alive. A group that was not found is false, and whatever
/// is read from it is empty, so `note.Find("total").Find("ICMSTot").ReadCurrency("vNF")` needs no tests in between.
class XmlGroup {
public:
    /// How a text is to be read. A plain text (platform::PlainText) is read as XML reads it: a group or field is a
    /// child of the group that it is asked of, named with its case and read whatever attributes it has, and an
    /// attribute is one of the group's own start tag. A text as written is searched as the rest of this page says, for
    /// answers that each authority spells in its own way.
    enum class Reading { AsWritten, Plain };

    XmlGroup() = default;
    explicit XmlGroup(std::string text, Reading reading = Reading::AsWritten);
    /// A plain text read as Reading::Plain, whose tags its writer told: where each begins, in order, and the index of
    /// its partner (the end tag of a start tag, the start tag of an end tag). So the text is not searched again.
    XmlGroup(std::string plainText, std::vector<std::size_t> tags, std::vector<std::size_t> partners);

    explicit operator bool() const { return !text_.empty(); }
    /// Byte for byte, from the start tag through the end tag.
    std::string_view Text() const { return text_; }
    /// The name in the first tag.
    std::string_view Name() const;
    bool IsPlain() const;

    /// Groups are found at any depth, this one included, by their name with its case. One needs an end tag, and one
    /// nested in another of the same name is not told apart from it.
    XmlGroup Find(std::string_view name) const;
    std::vector<XmlGroup> FindAll(std::string_view name) const;
    /// The elements directly inside this one, in order.
    std::vector<XmlGroup> Children() const;

    /// A field is the first element of that name, in any case and without attributes, at any depth; its tags may hold
    /// blanks before their ">". It reads as empty when it is missing or stands after the stop tag. Every typed read
    /// takes its text as a parser does: entities decoded once, a CDATA section's content as it stands, comments and
    /// processing instructions left out.
    std::string ReadText(std::string_view tag, std::string_view stopTag = {}) const;
    /// Trimmed but not decoded: CDATA sections, comments and entities as they are written.
    std::string_view ReadRaw(std::string_view tag, std::string_view stopTag = {}) const;
    std::string ReadDigits(std::string_view tag, std::string_view stopTag = {}) const;
    /// The number formed by the content's digits; 0 without any, or when it does not fit.
    int ReadInteger(std::string_view tag, std::string_view stopTag = {}) const;
    std::int64_t ReadInt64(std::string_view tag, std::string_view stopTag = {}) const;
    /// 0 when the content is not a number.
    Currency ReadCurrency(std::string_view tag, std::string_view stopTag = {}) const;
    double ReadFloat(std::string_view tag, std::string_view stopTag = {}) const;
    /// A zone offset is ignored. Content that is not a date or time raises EConvertError.
    TDateTime ReadDate(std::string_view tag, std::string_view stopTag = {}) const;
    TDateTime ReadDateTime(std::string_view tag, std::string_view stopTag = {}) const;
    TDateTime ReadTime(std::string_view tag, std::string_view stopTag = {}) const;
    /// For a caller that holds the kind as data. An unknown kind raises EConvertError.
    FieldContent ReadField(TXmlFieldKind kind, std::string_view tag, std::string_view stopTag = {}) const;
    std::string ReadCNPJCPF(std::string_view stopTag = {}) const;

    /// The first attribute of that name in the group, decoded. "Id", "Id=" and "Reference URI=" all serve.
    std::string ReadAttribute(std::string_view name) const;

private:
    friend class TLeitor;

    XmlGroup Slice(std::size_t startTag, std::size_t lastTag, std::size_t endOffset) const;
    /// The next group from the tag `position` on, which is moved past the group's end tag.
    XmlGroup Next(std::size_t& position, std::string_view name, std::string_view endName) const;
    std::size_t FindBareTag(std::string_view name, bool closing, std::size_t first, std::size_t end) const;
    /// In a plain text: the first child start tag of that name from the tag `from` on, or end_.
    std::size_t PlainChild(std::string_view name, std::size_t from) const;
    XmlGroup PlainGroup(std::size_t startTag) const;
    /// The field's text as a parser reads it, trimmed; a view of the text itself when it holds no markup or entity.
    std::string_view ReadValue(std::string_view tag, std::string_view stopTag, std::string& decoded) const;
    TDateTime ReadMoment(TXmlFieldKind kind, std::string_view tag, std::string_view stopTag) const;

    std::shared_ptr<const TagIndex> index_;
    std::string_view text_;
    // The group's tags in the index.
    std::size_t first_ = 0;
    std::size_t end_ = 0;
};

} // namespace emissor::core
