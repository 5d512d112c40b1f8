/*
 * Brings names, documents, amounts and remarks into their printed forms, mostly by choosing
 * between the shared formatting functions and handling blank input before they are called.
 */
#include "printing/documents/printed_text.h"

#include "core/dfe_util.h"
#include "platform/encoding.h"
#include "platform/text.h"

namespace emissor::printing {

using namespace core::DFeUtil;

std::string PlainUpperText(std::string_view text) {
    const std::string capitals = platform::ToUpper(platform::WithoutAccents(text));
    std::string plain;
    for (std::string_view rest = capitals; !rest.empty();) {
        const char32_t c = platform::TakeCodePoint(rest).value_or(U' ');
        // What is still beyond ASCII once the accents are gone leaves a space, but other ASCII
        // signs vanish without one: "A.B" gives "AB".
        if (c > 127)
            plain += ' ';
        else if (c == ' ' || c == '\'' || c == '-' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))
            plain += static_cast<char>(c);
    }
    return plain;
}

int CountOccurrences(std::string_view part, std::string_view text) {
    int count = 0;
    // The search resumes one byte after the last match, so "aa" occurs twice in "aaa". An empty
    // part counts as zero.
    for (auto at = text.find(part); !part.empty() && at != std::string_view::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

std::vector<std::string> SplitText(char delimiter, std::string_view text) {
    return platform::Split(text, delimiter);
}

std::string TrimmedLines(std::string_view remarks) {
    std::string lines;
    if (IsNotBlank(remarks))
        for (const std::string& piece : SplitText(';', remarks))
            lines += platform::Trim(piece) + "\r\n";
    return lines;
}

bool IsCPF(std::string_view document) {
    // Only digits count, so "123.456.789-09" has 11 and passes, while the 14 of a full CNPJ do
    // not.
    return DigitsOnly(document).size() < 12;
}

std::string MaskedDocument(std::string_view document) {
    // Blank is tested first because a text without digits would pass for a CPF.
    return IsBlank(document) ? "" : IsCPF(document) ? FormatCPF(document) : FormatCNPJ(document);
}

std::string MaskedCEP(int cep) {
    return FormatCEP(std::to_string(cep));
}

std::string TwoDecimals(core::Currency amount) {
    return FormatDecimalComma(",0.00", amount);
}

} // namespace emissor::printing
