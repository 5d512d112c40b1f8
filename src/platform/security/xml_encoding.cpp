#include "platform/security/xml_encoding.h"

#include "platform/encoding.h"
#include "platform/security/libxml.h"
#include "platform/security/xml_document.h"

#include <libxml/encoding.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

namespace emissor::platform {
namespace {

using namespace std::string_view_literals;

enum class Width { Byte, Utf16LE, Utf16BE };

constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

/// An encoding's name without regard to case, hyphens and underscores, as the parser matches it: "utf_8" is "UTF-8".
std::string Normalised(std::string_view name) {
    std::string normal;
    for (const char c : name)
        if (c != '-' && c != '_')
            normal += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return normal;
}

bool NamesUtf8(std::string_view label) {
    return Normalised(label) == "UTF8";
}

/// An encoding whose characters are wider than a byte cannot be that of a declaration written in bytes.
bool NamesWideEncoding(std::string_view label) {
    const std::string normal = Normalised(label);
    return std::ranges::any_of(std::initializer_list<std::string_view>{"UTF16", "UTF32", "UCS2", "UCS4", "ISO10646"},
                               [&](std::string_view wide) { return normal.starts_with(wide); });
}

bool NamesUtf16(std::string_view label, Width width) {
    const std::string normal = Normalised(label);
    return normal == "UTF16" || (width == Width::Utf16LE && normal == "UTF16LE") ||
           (width == Width::Utf16BE && normal == "UTF16BE");
}

/// Where the encoding's name stands in the XML declaration at the start of the text; nothing without a declaration
/// or an encoding in it. Its pseudo-attributes are read in turn, so a name inside another one's value is none. A
/// declaration that cannot be read so is left for the parser to refuse.
std::optional<std::pair<std::size_t, std::size_t>> LabelIn(std::string_view text) {
    constexpr std::string_view kOpening = "<?xml";
    if (!text.starts_with(kOpening) || text.size() <= kOpening.size() || !IsBlank(text[kOpening.size()]))
        return std::nullopt;
    std::size_t at = kOpening.size();
    const auto skipBlanks = [&] {
        while (at < text.size() && IsBlank(text[at]))
            ++at;
    };
    for (;;) {
        skipBlanks();
        const std::size_t name = at;
        while (at < text.size() && ((text[at] >= 'a' && text[at] <= 'z') || (text[at] >= 'A' && text[at] <= 'Z')))
            ++at;
        if (at == name)
            return std::nullopt;
        const std::string_view attribute = text.substr(name, at - name);
        skipBlanks();
        if (at >= text.size() || text[at] != '=')
            return std::nullopt;
        ++at;
        skipBlanks();
        if (at >= text.size() || (text[at] != '"' && text[at] != '\''))
            return std::nullopt;
        const std::size_t value = at + 1;
        const std::size_t end = text.find(text[at], value);
        if (end == std::string_view::npos)
            return std::nullopt;
        if (attribute == "encoding") {
            // The parser takes no other name: " UTF-8" or "UTF 8" would be read under the name made of its letters.
            const std::string_view label = text.substr(value, end - value);
            const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
            const bool named = !label.empty() && isLetter(label.front()) && std::ranges::all_of(label, [&](char c) {
                return isLetter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
            });
            if (!named)
                throw EXmlError(fmt::format("A declaração do XML traz \"{}\", que não é nome de codificação.", label));
            return std::pair{value, end - value};
        }
        at = end + 1;
    }
}

/// Libxml2's conversion of the bytes into UTF-8, or the position of the first byte that it could not convert.
struct Conversion {
    std::string text;
    std::optional<std::size_t> failedAt;
};

Conversion Convert(std::string_view bytes, xmlCharEncodingHandler* handler) {
    const CHandle<xmlBuffer, xmlBufferFree> in(xmlBufferCreate());
    const CHandle<xmlBuffer, xmlBufferFree> out(xmlBufferCreate());
    xmlBufferAdd(in.get(), reinterpret_cast<const xmlChar*>(bytes.data()), static_cast<int>(bytes.size()));
    // The library tells a failure on its own channel too; what the reader is told is said below.
    void* const formerContext = xmlStructuredErrorContext;
    const xmlStructuredErrorFunc formerHandler = xmlStructuredError;
    xmlSetStructuredErrorFunc(nullptr, [](void*, xmlError*) {});
    Conversion conversion;
    while (xmlBufferLength(in.get()) > 0) {
        const int left = xmlBufferLength(in.get());
        if (xmlCharEncInFunc(handler, out.get(), in.get()) < 0 || xmlBufferLength(in.get()) == left) {
            conversion.failedAt = bytes.size() - static_cast<std::size_t>(xmlBufferLength(in.get()));
            break;
        }
    }
    xmlSetStructuredErrorFunc(formerContext, formerHandler);
    conversion.text.assign(reinterpret_cast<const char*>(xmlBufferContent(out.get())),
                           static_cast<std::size_t>(xmlBufferLength(out.get())));
    return conversion;
}

std::string ByteAt(std::string_view bytes, std::size_t at) {
    return at < bytes.size() ? fmt::format("0x{:02X}", static_cast<unsigned char>(bytes[at])) : "o fim do arquivo";
}

/// The position of the first byte that does not begin a character of UTF-8, as strict as the parser is.
std::optional<std::size_t> FirstInvalidUtf8(std::string_view bytes) {
    std::string_view rest = bytes;
    while (!rest.empty()) {
        // Most of a document is ASCII, passed over eight bytes at a time.
        std::size_t ascii = 0;
        for (std::uint64_t word = 0; ascii + sizeof word <= rest.size(); ascii += sizeof word) {
            std::memcpy(&word, rest.data() + ascii, sizeof word);
            if (word & 0x8080808080808080U)
                break;
        }
        while (ascii < rest.size() && !(rest[ascii] & 0x80))
            ++ascii;
        rest.remove_prefix(ascii);
        if (rest.empty())
            break;
        const std::size_t at = bytes.size() - rest.size();
        if (!TakeCodePoint(rest))
            return at;
    }
    return std::nullopt;
}

/// The declaration's encoding, once the text is UTF-8.
void DeclareUtf8(std::string& text) {
    if (const auto label = LabelIn(text);
        label && !NamesUtf8(std::string_view(text).substr(label->first, label->second)))
        text.replace(label->first, label->second, "UTF-8");
}

} // namespace

std::string DecodeXmlFile(std::string_view bytes) {
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw EXmlError("O arquivo é grande demais para ser lido.");
    // The byte-order mark, or the first characters "<?" in sixteen bits, tell how the declaration itself is written.
    Width width = Width::Byte;
    std::string_view mark;
    if (bytes.starts_with(kByteOrderMark)) {
        mark = kByteOrderMark;
    } else if (bytes.starts_with("\xFF\xFE\0\0"sv) || bytes.starts_with("\0\0\xFE\xFF"sv) ||
               bytes.starts_with("\0\0\0<"sv) || bytes.starts_with("<\0\0\0"sv) ||
               bytes.starts_with("\x4C\x6F\xA7\x94"sv)) {
        throw EXmlError("O arquivo está escrito em UCS-4 ou EBCDIC, codificações que não são aceitas.");
    } else if (bytes.starts_with("\xFF\xFE")) {
        mark = bytes.substr(0, 2);
        width = Width::Utf16LE;
    } else if (bytes.starts_with("\xFE\xFF")) {
        mark = bytes.substr(0, 2);
        width = Width::Utf16BE;
    } else if (bytes.starts_with("<\0?\0"sv)) {
        width = Width::Utf16LE;
    } else if (bytes.starts_with("\0<\0?"sv)) {
        width = Width::Utf16BE;
    }
    const std::string_view body = bytes.substr(mark.size());

    std::string text;
    if (width != Width::Byte) {
        const Conversion converted =
            Convert(body, xmlGetCharEncodingHandler(width == Width::Utf16LE ? XML_CHAR_ENCODING_UTF16LE
                                                                            : XML_CHAR_ENCODING_UTF16BE));
        if (converted.failedAt)
            throw EXmlError(fmt::format("O arquivo está em UTF-16 e traz no byte {} uma sequência que não é "
                                        "caractere dessa codificação.",
                                        mark.size() + *converted.failedAt));
        text = converted.text;
        if (const auto label = LabelIn(text);
            label && !NamesUtf16(std::string_view(text).substr(label->first, label->second), width))
            throw EXmlError(fmt::format("O arquivo está escrito em UTF-16 e se declara em {}.",
                                        std::string_view(text).substr(label->first, label->second)));
        DeclareUtf8(text);
        return text;
    }

    const auto label = LabelIn(body);
    const std::string declared(label ? body.substr(label->first, label->second) : std::string_view());
    if (!mark.empty() && label && !NamesUtf8(declared))
        throw EXmlError(
            fmt::format("O arquivo começa pela marca de ordem de bytes de UTF-8 e se declara em {}.", declared));
    if (!label || NamesUtf8(declared)) {
        if (const auto invalid = FirstInvalidUtf8(body))
            throw EXmlError(fmt::format("O arquivo {} traz no byte {} ({}) o que não é caractere de UTF-8.",
                                        label ? "declarado em " + declared
                                              : "sem codificação declarada, portanto "
                                                "em UTF-8,",
                                        mark.size() + *invalid, ByteAt(body, *invalid)));
        text.assign(body);
        return text;
    }
    if (NamesWideEncoding(declared))
        throw EXmlError(fmt::format("O arquivo se declara em {}, mas está escrito em bytes.", declared));
    const CHandle<xmlCharEncodingHandler, xmlCharEncCloseFunc> handler(xmlFindCharEncodingHandler(declared.c_str()));
    if (!handler)
        throw EXmlError(fmt::format("O arquivo se declara na codificação {}, que não é conhecida.", declared));
    const Conversion converted = Convert(body, handler.get());
    if (converted.failedAt)
        throw EXmlError(fmt::format("O arquivo declarado em {} traz no byte {} ({}) o que não é caractere dessa "
                                    "codificação.",
                                    declared, *converted.failedAt, ByteAt(body, *converted.failedAt)));
    text = converted.text;
    DeclareUtf8(text);
    return text;
}

} // namespace emissor::platform
