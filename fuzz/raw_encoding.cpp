/*
 * Turns UTF-8 text into the other bytes it may arrive in, and brings such bytes back to UTF-8. On
 * the way in, Undressed removes the mark, decodes, and only then rewrites the label. On the way
 * out, Dressed draws a weighted Form and combines Labelled, which edits the declaration, with a
 * converter of the characters. The converters go through CodePoints, whose strictness decides what
 * counts as UTF-8; text that it refuses leaves them with no characters at all, so Dressed should
 * be given what Undressed returns. The caller's generator is the only state that changes.
 */
#include "raw_encoding.h"

#include <fmt/format.h>

#include <array>
#include <optional>

namespace emissor::fuzz {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

// The container must not be empty, since the size less one would wrap round. The result refers
// into the container, which has to outlive its use.
template <typename Container>
const auto& OneOf(std::mt19937_64& random, const Container& choices) {
    return choices[std::uniform_int_distribution<std::size_t>(0, std::size(choices) - 1)(random)];
}

bool Chance(std::mt19937_64& random, double probability) {
    return std::bernoulli_distribution(probability)(random);
}

// U+00E9 takes the second branch: 0xE9 >> 6 is 3, giving C3, and the low six bits 0x29 give A9.
// Nothing is checked here, so callers must pass no surrogate and nothing above U+10FFFF.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

/// The code points of strict UTF-8; nothing at the first sequence that is not.
std::optional<std::u32string> CodePoints(std::string_view text) {
    std::u32string points;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // Zero marks a byte that cannot lead: a continuation byte, C0 and C1, which could begin
        // only overlong forms, and F5 upwards, which would pass U+10FFFF.
        const std::size_t length = lead < 0x80                   ? 1
                                   : lead >= 0xC2 && lead < 0xE0 ? 2
                                   : lead >= 0xE0 && lead < 0xF0 ? 3
                                   : lead >= 0xF0 && lead < 0xF5 ? 4
                                                                 : 0;
        // Checked before the inner loop, which reads up to length - 1 bytes further on.
        if (length == 0 || at + length > text.size())
            return std::nullopt;
        // The shift leaves the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
        // four.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t index = 1; index < length; ++index) {
            const auto next = static_cast<unsigned char>(text[at + index]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by length, the least code that needs that many bytes. E0 80 AF decodes to 0x2F,
        // below 0x800, and is refused as overlong.
        constexpr std::array<char32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
            return std::nullopt;
        points += code;
        at += length;
    }
    return points;
}

// Cannot fail, as each byte is the code point of the same value. The cast through unsigned char
// matters: where char is signed, E9 would otherwise widen to a huge code.
std::string FromLatin1(std::string_view bytes) {
    std::string text;
    for (const char c : bytes)
        AppendUtf8(text, static_cast<unsigned char>(c));
    return text;
}

/// A lone or misplaced surrogate stands as U+FFFD.
std::string FromUtf16(std::string_view bytes, bool bigEndian) {
    const auto unit = [&](std::size_t at) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[at]), second = static_cast<unsigned char>(bytes[at + 1]);
        return bigEndian ? (first << 8) | second : (second << 8) | first;
    };
    std::string text;
    // An odd byte at the end is dropped, as no whole unit is left.
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        char32_t code = unit(at);
        // The size is tested before the second unit is read. D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200, which is U+1F600. A high surrogate without its partner is replaced alone,
        // and the next unit is read on its own.
        if (code >= 0xD800 && code < 0xDC00 && at + 3 < bytes.size() && unit(at + 2) >= 0xDC00 &&
            unit(at + 2) < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (unit(at + 2) - 0xDC00);
            at += 2;
        } else if (code >= 0xD800 && code < 0xE000) {
            code = 0xFFFD;
        }
        AppendUtf8(text, code);
    }
    return text;
}

/// Where the declaration's label stands between its quotes, when the text begins with a declaration that has one.
struct Label {
    // Offset of the first character after the opening quote; the size is zero for an empty label.
    std::size_t begin = 0;
    std::size_t size = 0;
};

// Position of the closing "?>", or npos. The blank required after "<?xml" keeps out other
// instructions such as "<?xml-stylesheet". The text must start at the declaration, so a mark has
// to be gone by then.
std::size_t DeclarationEnd(std::string_view text) {
    if (!text.starts_with("<?xml") || text.size() < 6 || std::string_view(" \t\r\n").find(text[5]) == std::string::npos)
        return std::string_view::npos;
    return text.find("?>");
}

std::optional<Label> LabelOf(std::string_view text) {
    const std::size_t end = DeclarationEnd(text);
    if (end == std::string_view::npos)
        return std::nullopt;
    std::size_t at = text.substr(0, end).find("encoding");
    if (at == std::string_view::npos)
        return std::nullopt;
    at = text.find_first_of("\"'", at);
    if (at == std::string_view::npos || at > end)
        return std::nullopt;
    // The closing quote must be of the same kind as the opening one and stand inside the
    // declaration. In <?xml version="1.0" encoding="UTF-8"?> the result is begin 30, size 5.
    const std::size_t close = text.find(text[at], at + 1);
    if (close == std::string_view::npos || close > end)
        return std::nullopt;
    return Label{at + 1, close - at - 1};
}

/// The text under that label, with a declaration added when it has none; without one when the label is empty.
std::string Labelled(std::string text, std::string_view label) {
    if (const std::optional<Label> found = LabelOf(text)) {
        if (!label.empty())
            return text.replace(found->begin, found->size, label);
        // From the blank before "encoding" to the closing quote.
        const std::size_t from = text.rfind("encoding", found->begin);
        // With begin 30 and size 5, "encoding" is at 20 and the blank before it at 19, so 17
        // characters go and <?xml version="1.0"?> remains.
        const std::size_t blank = text.find_last_not_of(" \t\r\n", from - 1) + 1;
        return text.erase(blank, found->begin + found->size + 1 - blank);
    }
    if (label.empty())
        return text;
    if (const std::size_t end = DeclarationEnd(text); end != std::string::npos) {
        // XML fixes the order version, encoding, standalone, so the label goes in before
        // standalone when that is present.
        const std::size_t standalone = text.substr(0, end).find(" standalone");
        return text.insert(standalone == std::string::npos ? end : standalone, fmt::format(" encoding=\"{}\"", label));
    }
    return fmt::format("<?xml version=\"1.0\" encoding=\"{}\"?>", label) + text;
}

/// Characters that the encoding lacks as references, which a parser reads as the same character in a value.
std::string OneByteEach(std::string_view text, char32_t limit) {
    std::string bytes;
    // With limit 0x100 "é" becomes the byte E9; with 0x80 it becomes &#233;.
    for (const char32_t code : CodePoints(text).value_or(std::u32string()))
        bytes += code < limit ? std::string(1, static_cast<char>(code)) : fmt::format("&#{};", static_cast<int>(code));
    return bytes;
}

std::string ToUtf16(std::string_view text, bool bigEndian) {
    std::string bytes(bigEndian ? kUtf16BigMark : kUtf16LittleMark);
    const auto add = [&](char32_t unit) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    };
    for (const char32_t code : CodePoints(text).value_or(std::u32string())) {
        if (code < 0x10000) {
            add(code);
        } else {
            // The reverse of the pairing in FromUtf16: U+1F600 leaves 0xF600, whose upper bits
            // 0x3D and lower ten bits 0x200 make D83D DE00.
            add(0xD800 + ((code - 0x10000) >> 10));
            add(0xDC00 + ((code - 0x10000) & 0x3FF));
        }
    }
    return bytes;
}

constexpr std::array<std::string_view, 4> kUtf8Labels = {"UTF-8", "utf-8", "Utf-8", "UTF8"};
// The last two differ from Latin-1 only in bytes 80 to 9F.
constexpr std::array<std::string_view, 6> kLatin1Labels = {"ISO-8859-1", "iso-8859-1",   "latin1",
                                                           "ISO_8859-1", "windows-1252", "CP1252"};
// Labels of encodings that read some of the same bytes as other characters, and of none at all.
constexpr std::array<std::string_view, 3> kOtherLabels = {"ISO-8859-15", "IBM850", "KOI8-R"};
constexpr std::array<std::string_view, 4> kUnknownLabels = {"x-desconhecida", "UTF-9", "ISO-8859-99", " UTF-8"};

// A form is drawn only if kForms lists it, and takes effect only through its case in Dressed.
enum class Form {
    utf8Label,
    utf8Mark,
    latin1,
    utf16,
    ascii,
    latin1AsUtf8,
    utf8AsLatin1,
    otherEncoding,
    unknown,
    mark16
};

struct Weighted {
    Form form;
    int weight;
};

// The faithful forms come first, and weigh about twice the others: most dressed documents can still be recorded.
constexpr std::array<Weighted, 10> kForms = {{{Form::utf8Label, 3},
                                              {Form::utf8Mark, 3},
                                              {Form::latin1, 4},
                                              {Form::utf16, 2},
                                              {Form::ascii, 1},
                                              {Form::latin1AsUtf8, 2},
                                              {Form::utf8AsLatin1, 2},
                                              {Form::otherEncoding, 1},
                                              {Form::unknown, 1},
                                              {Form::mark16, 1}}};

// The weights add up to 20, so the draw is 0 to 19. A draw of 7 drops to 4, then to 1, which is
// below latin1's 4; draws 6 to 9 thus pick latin1.
Form PickForm(std::mt19937_64& random) {
    int total = 0;
    for (const Weighted& form : kForms)
        total += form.weight;
    int left = std::uniform_int_distribution<int>(0, total - 1)(random);
    for (const Weighted& form : kForms) {
        if (left < form.weight)
            return form.form;
        left -= form.weight;
    }
    return Form::utf8Label;
}

} // namespace

std::string Undressed(std::string_view bytes) {
    std::string text;
    // The mark alone decides here; the label is not consulted.
    if (bytes.starts_with(kUtf16LittleMark) || bytes.starts_with(kUtf16BigMark))
        text = FromUtf16(bytes.substr(2), bytes.starts_with(kUtf16BigMark));
    else if (bytes.starts_with(kUtf8Mark))
        text = std::string(bytes.substr(kUtf8Mark.size()));
    else
        text = std::string(bytes);
    // One bad sequence makes the whole text Latin-1, so a valid C3 A9 elsewhere in it becomes two
    // characters.
    if (!CodePoints(text))
        text = FromLatin1(text);
    // Done last, because the label can be found only once the text is in single ASCII bytes.
    if (const std::optional<Label> label = LabelOf(text))
        text.replace(label->begin, label->size, "UTF-8");
    return text;
}

std::string Dressed(std::string_view text, std::mt19937_64& random) {
    const std::string plain(text);
    switch (PickForm(random)) {
    case Form::utf8Label:
        return Labelled(plain, Chance(random, 0.8) ? OneOf(random, kUtf8Labels) : "");
    case Form::utf8Mark: {
        // After the mark a parser reads UTF-8 whatever the label says.
        const std::array<std::string_view, 4> labels = {"UTF-8", "", "ISO-8859-1", "utf-8"};
        return std::string(kUtf8Mark) + Labelled(plain, OneOf(random, labels));
    }
    case Form::latin1:
        return Labelled(OneByteEach(plain, 0x100), OneOf(random, kLatin1Labels));
    case Form::utf16: {
        const std::array<std::string_view, 4> labels = {"UTF-16", "utf-16", "", "UTF-8"};
        // Labelled must run before the conversion, since its searches would not match two-byte
        // units.
        return ToUtf16(Labelled(plain, OneOf(random, labels)), Chance(random, 0.5));
    }
    case Form::ascii: {
        const std::array<std::string_view, 2> labels = {"US-ASCII", "ASCII"};
        const std::string label(OneOf(random, labels));
        // Both branches give the same bytes when the text is all ASCII; otherwise the second
        // leaves raw UTF-8 under an ASCII label.
        return Chance(random, 0.6) ? Labelled(OneByteEach(plain, 0x80), label) : Labelled(plain, label);
    }
    case Form::latin1AsUtf8:
        // "é" becomes a lone E9, which is not UTF-8 before an ASCII letter.
        return OneByteEach(Labelled(plain, Chance(random, 0.5) ? "UTF-8" : ""), 0x100);
    case Form::utf8AsLatin1:
        // Here "é" stays C3 A9, which a parser that follows the label reads as "Ã©".
        return Labelled(plain, OneOf(random, kLatin1Labels));
    case Form::otherEncoding:
        return Labelled(OneByteEach(plain, 0x100), OneOf(random, kOtherLabels));
    case Form::unknown:
        return Labelled(plain, OneOf(random, kUnknownLabels));
    case Form::mark16:
        // The text stays in UTF-8 behind a UTF-16 mark, so its bytes pair up wrongly: after FF FE,
        // "<?" reads as the single unit 3F3C.
        return std::string(Chance(random, 0.5) ? kUtf16LittleMark : kUtf16BigMark) + plain;
    }
    return plain;
}

} // namespace emissor::fuzz
