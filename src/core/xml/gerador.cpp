/*
 * Appends tags and fields to one XML text and, when a TXT layout is loaded, passes values to TXT
 * records as well. A field is spelled, filtered and tested before it is written, and a value that
 * fails a test leaves an alert while writing goes on. Group tags set the state that later calls
 * lean on: IDNivel for TXT values, OpenTagPath for alerts and NestingLevel for indentation. Groups
 * must therefore be opened and closed in document order, with LoadTxtLayout before the first and
 * FinishTxt after the last.
 */
#include "core/xml/gerador.h"

#include "core/digits.h"
#include "core/identifiers.h"
#include "core/xml/xml_text.h"
#include "platform/files.h"
#include "platform/text.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

namespace emissor::core {
namespace {

using platform::TrimmedView;

void AppendTag(std::string& text, std::string_view tag) {
    text += '<';
    text += tag;
    text += '>';
}

/// A value of one character never counts as too short.
std::string_view SizeAlert(std::string_view text, int minimum, int limit) {
    const auto size = static_cast<std::ptrdiff_t>(platform::CharCount(text));
    if (size > limit)
        return kAlertTooLong;
    return size >= 2 && size < minimum ? kAlertTooShort : std::string_view();
}

} // namespace

void TGerador::WriteGroupTag(std::string_view tag, std::string_view id, bool indent) {
    EnterTxtGroup(id);
    // An attribute is a TXT value too: the tag det nItem="1" fills nItem with 1. This must follow
    // EnterTxtGroup, which sets the group that receives the value.
    if (!LayoutArquivoTXT.empty() && (platform::Contains(tag, "=\"") || platform::Contains(tag, "= \"")))
        FillTxtField(TextBetween(tag, " ", "="), UnescapeXmlText(TextBetween(tag, "\"", "\"")));
    if (!IsInTagList(tag, PathSkipList))
        TrackPath(tag);

    // A closing tag steps back before its line and an opening tag steps in after it, so both stand
    // at the same depth: at level 1, ide is written at 1 and raises the level to 2, and /ide
    // returns to 1 first.
    const bool closing = tag.starts_with('/');
    if (indent && closing)
        --Opcoes.NestingLevel;
    if (IsInTagList(tag, IndentCorrectionList))
        --Opcoes.NestingLevel;
    StartLine();
    AppendTag(ArquivoFormatoXML, tag);
    EndLine();
    if (indent && !closing)
        ++Opcoes.NestingLevel;
}

// The spelled text may be a view of spelled_, so that buffer must stay untouched until the end.
// Sizes are tested on the text before filtering, which also goes to the TXT, while the XML takes
// the filtered one.
void TGerador::WriteField(TXmlFieldKind kind, std::string_view id, std::string_view tag, int minimum, int maximum,
                          int occurrence, const FieldValue& value, std::string_view description) {
    id = TrimmedView(id);
    tag = TrimmedView(tag);
    const bool mandatory = occurrence == 1;
    // Equal bounds mean a fixed size: the integer 7 with bounds 3 and 3 is spelled 007, with 1 and
    // 3 it stays 7. An optional zero counts as no value, a mandatory one is written.
    const FieldValue::Style style{.width = minimum == maximum ? maximum : 0,
                                  .zeroIsEmpty = occurrence == 0,
                                  .dropZeroDecimals = Opcoes.SuprimirDecimais};
    const FieldText field = value.Spell(kind, style, spelled_);
    filtered_.clear();
    if (!field.empty)
        AppendFilteredXmlText(filtered_, Opcoes.RetirarEspacos, field.text, Opcoes.RetirarAcentos);
    // The schemas refuse an empty element, so a value that the filter leaves nothing of counts as no value.
    const bool empty = field.empty || (filtered_.empty() && !field.text.empty());

    if (field.invalid)
        AddAlert(id, tag, description, kAlertInvalid);
    // A minimum of 0 lets a mandatory element be empty without an alert, which the empty CNPJ for
    // a party abroad relies on.
    if (empty) {
        if (mandatory && minimum > 0)
            AddAlert(id, tag, description, kAlertMissing);
    } else if (const auto alert = SizeAlert(field.text, minimum, DecimalPlaces(kind) > 0 ? maximum + 1 : maximum);
               !alert.empty()) {
        AddAlert(id, tag, description, fmt::format("{} [{}]", alert, value.ToText()));
    }
    if (Opcoes.SomenteValidar)
        return;

    // An empty optional value is still passed on to the TXT, though the XML leaves its element
    // out.
    FillTxtField(tag, empty ? std::string_view() : field.text);
    if (!empty || mandatory)
        WriteElement(tag, filtered_);
}

void TGerador::WriteCNPJCPFField(std::string_view cnpjId, std::string_view cpfId, std::string_view value, int country) {
    if (country != kBrazilCountryCode) {
        WriteField(fkText, cnpjId, "CNPJ", 0, 0, 1, "");
        return;
    }
    // Only the digits count, so points and dashes do not matter: 11 make a CPF and 14 a CNPJ. Any
    // other count writes no element and leaves an alert that names both ids.
    const std::string digits = KeepDigits(value);
    if (digits.size() == 11) {
        WriteField(fkText, cpfId, "CPF", 11, 11, 1, digits);
        if (!IsValidCPF(digits))
            AddAlert(cpfId, "CPF", "CPF", kAlertInvalid);
    } else if (digits.size() == 14) {
        WriteField(fkText, cnpjId, "CNPJ", 14, 14, 1, digits);
        if (!IsValidCNPJ(digits))
            AddAlert(cnpjId, "CNPJ", "CNPJ", kAlertInvalid);
    } else {
        AddAlert(fmt::format("{}-{}", cnpjId, cpfId), "CNPJ-CPF", "CNPJ/CPF", kAlertMissing);
    }
}

void TGerador::WriteCNPJField(std::string_view id, std::string_view value, int country, bool mandatory) {
    if (country != kBrazilCountryCode) {
        WriteField(fkText, id, "CNPJ", 0, 0, 1, "");
        return;
    }
    const std::string digits = KeepDigits(value);
    WriteField(fkDigits, id, "CNPJ", 14, 14, mandatory ? 1 : 0, digits, "CNPJ(MF)");
    // Looks at the value as given, not at its digits: an optional "abc" has no digits and writes
    // no element, but it is still checked instead of passing as absent.
    const bool rightlyAbsent = !mandatory && TrimmedView(value).empty();
    if (!rightlyAbsent && !IsValidCNPJ(digits))
        AddAlert(id, "CNPJ", "CNPJ(MF)", kAlertInvalid);
}

void TGerador::AddAlert(std::string_view id, std::string_view tag, std::string_view description,
                        std::string_view message) {
    if (TrimmedView(message).empty())
        return;
    const std::pair<std::string_view, std::string_view> replacements[] = {{"%TAGNIVEL%", OpenTagPath},
                                                                          {"%TAG%", tag},
                                                                          {"%ID%", id},
                                                                          {"%MSG%", message},
                                                                          {"%DESCRICAO%", TrimmedView(description)}};
    std::string line = Opcoes.FormatoAlerta;
    for (const auto& [marker, text] : replacements)
        line = platform::ReplaceAll(line, marker, text);
    ListaDeAlertas.push_back(std::move(line));
}

bool TGerador::WriteToFile(std::string_view path, bool txt) const {
    const std::string& text = txt ? ArquivoFormatoTXT : ArquivoFormatoXML;
    platform::WriteFileWhole(path, text + "\r\n");
    return true;
}

void TGerador::LoadTxtLayout(std::string_view layout) {
    LayoutArquivoTXT = platform::SplitLines(layout);
    ArquivoFormatoTXT.clear();
    txtRecords_ = {};
}

void TGerador::EnterTxtGroup(std::string_view id) {
    IDNivel = platform::ToUpper(id);
    if (!LayoutArquivoTXT.empty() && !IDNivel.empty())
        txtRecords_.Enter(IDNivel, LayoutArquivoTXT);
}

void TGerador::FillTxtField(std::string_view tag, std::string_view value) {
    if (!LayoutArquivoTXT.empty())
        txtRecords_.Fill(IDNivel, tag, value);
}

void TGerador::FinishTxt(std::string_view identifier) {
    // The exchange empties the records, so a further document starts afresh while its text is
    // added after the earlier ones.
    if (!LayoutArquivoTXT.empty())
        ArquivoFormatoTXT += std::exchange(txtRecords_, {}).ToText(identifier);
}

void TGerador::TrackPath(std::string_view tag) {
    if (!tag.starts_with('/')) {
        AppendTag(OpenTagPath, tag);
    } else if (tag.starts_with("/det")) {
        // An item's opening tag carries its number, so its closing tag cannot be matched by name.
        const std::size_t item = OpenTagPath.find("<det");
        OpenTagPath.resize(item == std::string::npos ? 0 : item);
    } else {
        std::string opening(tag);
        opening.front() = '<';
        opening += '>';
        if (const std::size_t found = OpenTagPath.find(opening); found != std::string::npos)
            OpenTagPath.erase(found, opening.size());
    }
}

void TGerador::WriteElement(std::string_view tag, std::string_view content) {
    std::string& xml = ArquivoFormatoXML;
    StartLine();
    xml += '<';
    xml += tag;
    if (content.empty() && Opcoes.TagVaziaNoFormatoResumido) {
        xml += '/';
    } else {
        xml += '>';
        xml += content;
        xml += "</";
        xml += tag;
    }
    xml += '>';
    EndLine();
}

void TGerador::StartLine() {
    // The level can fall below zero, and a negative count would become a huge size in append. At
    // level 2 with a width of 3, the line starts with 6 blanks.
    if (Opcoes.IdentarXML)
        ArquivoFormatoXML.append(std::max(Opcoes.TamanhoIdentacao * Opcoes.NestingLevel, 0), ' ');
}

void TGerador::EndLine() {
    if (Opcoes.IdentarXML)
        ArquivoFormatoXML += "\r\n";
}

} // namespace emissor::core
