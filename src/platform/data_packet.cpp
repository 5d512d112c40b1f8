#include "platform/data_packet.h"

#include "platform/c_handle.h"
#include "platform/encoding.h"

#include <fmt/format.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>

namespace emissor::platform {
namespace {

// In the order of FieldKind.
constexpr std::array<std::string_view, 6> kKindNames = {"text", "integer", "float", "date", "time", "datetime"};

bool FitsInXml(std::string_view text) {
    while (!text.empty()) {
        const char32_t c = TakeCodePoint(text).value_or(0);
        if ((c < ' ' && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF)
            return false;
    }
    return true;
}

void AppendEscaped(std::string& xml, std::string_view text) {
    for (const char c : text) {
        if (c == '<' || c == '>' || c == '&' || c == '"' || c == '\r')
            xml += fmt::format("&#{};", int{c});
        else
            xml += c;
    }
}

void AppendCell(std::string& xml, const DataSet::Row& row, int field) {
    const std::string text = row.AsString(field);
    if (row.IsNull(field)) {
        xml += "<null/>";
    } else if (FitsInXml(text)) {
        xml += "<v>";
        AppendEscaped(xml, text);
        xml += "</v>";
    } else {
        xml += "<hex>";
        for (const unsigned char byte : text)
            xml += fmt::format("{:02x}", byte);
        xml += "</hex>";
    }
}

void Require(bool condition) {
    if (!condition)
        throw EDataSetError("Pacote de dados inválido");
}

std::string FromHex(std::string_view digits) {
    Require(digits.size() % 2 == 0);
    std::string bytes;
    for (; !digits.empty(); digits.remove_prefix(2)) {
        unsigned char byte = 0;
        Require(std::from_chars(digits.data(), digits.data() + 2, byte, 16).ptr == digits.data() + 2);
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

/// Walks the elements one by one, so that a long list is never held as a tree.
class PacketCursor {
public:
    explicit PacketCursor(std::string_view packet) {
        Require(packet.size() <= INT_MAX);
        reader_.reset(xmlReaderForMemory(packet.data(), static_cast<int>(packet.size()), nullptr, nullptr,
                                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
        Require(reader_ != nullptr);
        NextElement();
    }

    bool AtEnd() const { return atEnd_; }
    bool At(int depth, std::string_view name) const {
        return !atEnd_ && xmlTextReaderDepth(reader_.get()) == depth &&
               View(xmlTextReaderConstName(reader_.get())) == name;
    }

    void NextElement() {
        while (Step() && xmlTextReaderNodeType(reader_.get()) != XML_READER_TYPE_ELEMENT) {
        }
    }

    std::string Attribute(const char* name) {
        Require(xmlTextReaderMoveToAttribute(reader_.get(), BAD_CAST name) == 1);
        std::string value(View(xmlTextReaderConstValue(reader_.get())));
        xmlTextReaderMoveToElement(reader_.get());
        return value;
    }

    std::string Text() {
        std::string text;
        if (!xmlTextReaderIsEmptyElement(reader_.get()))
            while (Step() && xmlTextReaderHasValue(reader_.get()) == 1)
                text += View(xmlTextReaderConstValue(reader_.get()));
        return text;
    }

private:
    static std::string_view View(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : ""; }

    bool Step() {
        const int result = xmlTextReaderRead(reader_.get());
        Require(result >= 0 && xmlTextReaderNodeType(reader_.get()) != XML_READER_TYPE_DOCUMENT_TYPE);
        atEnd_ = result == 0;
        return !atEnd_;
    }

    CHandle<xmlTextReader, xmlFreeTextReader> reader_;
    bool atEnd_ = false;
};

std::vector<Field> ReadFields(PacketCursor& cursor) {
    std::vector<Field> fields;
    for (; cursor.At(1, "field"); cursor.NextElement()) {
        const auto kind = std::ranges::find(kKindNames, cursor.Attribute("kind"));
        Require(kind != kKindNames.end());
        fields.push_back({cursor.Attribute("name"), static_cast<FieldKind>(kind - kKindNames.begin())});
    }
    Require(!fields.empty());
    return fields;
}

} // namespace

std::string WriteDataPacket(const DataSet& data) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<table>\n";
    for (const Field& field : data.Fields()) {
        xml += "<field name=\"";
        AppendEscaped(xml, field.name);
        xml += fmt::format("\" kind=\"{}\"/>\n", kKindNames[static_cast<std::size_t>(field.kind)]);
    }
    for (const DataSet::Row row : data) {
        xml += "<row>";
        for (int field = 0; field < std::ssize(data.Fields()); ++field)
            AppendCell(xml, row, field);
        xml += "</row>\n";
    }
    return xml + "</table>\n";
}

DataSet ReadDataPacket(std::string_view packet) {
    PacketCursor cursor(packet);
    Require(cursor.At(0, "table"));
    cursor.NextElement();
    DataSet data(ReadFields(cursor));
    while (!cursor.AtEnd()) {
        Require(cursor.At(1, "row"));
        cursor.NextElement();
        const int position = data.Append();
        for (int field = 0; field < std::ssize(data.Fields()); ++field, cursor.NextElement()) {
            if (cursor.At(2, "v"))
                data.Set(position, field, cursor.Text());
            else if (cursor.At(2, "hex"))
                data.Set(position, field, FromHex(cursor.Text()));
            else
                Require(cursor.At(2, "null"));
        }
    }
    return data;
}

} // namespace emissor::platform
