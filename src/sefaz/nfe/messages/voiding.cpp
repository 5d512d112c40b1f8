/*
 * Writes the request that voids a range of note numbers and reads its answer, fresh or stored
 * together with the request. BuildXml first composes the Id from the same values that it then
 * writes as fields, and reports bad values as alerts while still writing them. ParseXml takes most
 * fields from the answer, but the Id and the justification from the request when the text holds
 * it.
 */
#include "sefaz/nfe/messages/voiding.h"

#include "core/dfe_util.h"
#include "core/identifiers.h"
#include "core/nfe/proc_nfe.h"
#include "core/states.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace emissor::sefaz {
namespace {

using core::fkInteger;
using core::fkText;

/// A number that is too long keeps its first digits, as the layout's Id has room for no more.
std::string Digits(std::int64_t number, std::size_t width) {
    // With width 3, 7 becomes "007" and 12345 becomes "123".
    return fmt::format("{:0{}}", number, width).substr(0, width);
}

} // namespace

// Tabs and line breaks count as blanks. A blank is added only after a letter, so leading ones
// vanish and runs shrink to one: "  a \t b " gives "a b".
std::string NormalisedJustification(std::string_view text) {
    std::string normal;
    for (const char letter : platform::WithoutAccents(text)) {
        const bool blank = letter == ' ' || letter == '\t' || letter == '\r' || letter == '\n';
        if (!blank)
            normal += letter;
        else if (!normal.empty() && normal.back() != ' ')
            normal += ' ';
    }
    // One removal is enough, since the loop never leaves two blanks in a row.
    if (!normal.empty() && normal.back() == ' ')
        normal.pop_back();
    return normal;
}

bool TinutNFe::BuildXml() {
    // "ID" (2), state (2), year (2), CNPJ (14), model (2), series (3) and the two numbers (9 each)
    // make 43.
    constexpr std::size_t kIdSize = 43;
    const std::string cnpj = core::DFeUtil::DigitsOnly(CNPJ);
    // Both 2024 and 24 give 24.
    const int year = ano % 100;
    id_ = "ID" + Digits(cUF, 2) + Digits(year, 2) + cnpj + Digits(modelo, 2) + Digits(serie, 3) + Digits(nNFIni, 9) +
          Digits(nNFFin, 9);

    OpenRoot("inutNFe", core::kNFeNamespace);
    Gerador.WriteGroupTag(fmt::format(R"(infInut Id="{}")", id_));
    // The other parts have a fixed width, so the Id falls short only when the CNPJ has fewer than
    // 14 digits.
    if (id_.size() < kIdSize)
        Gerador.AddAlert("DP04", "ID", "", "ID de inutilização inválido");
    WriteEnvironment("DP05");
    WriteServiceName("DP06", "INUTILIZAR");
    Gerador.WriteField(fkInteger, "DP07", "cUF", 2, 2, 1, cUF, "Código do UF (Unidade da Federação)");
    if (!core::IsValidUFCode(cUF))
        Gerador.AddAlert("DP07", "cUF", "Código do UF (Unidade da Federação)", core::kAlertInvalid);
    Gerador.WriteField(fkInteger, "DP08", "ano", 2, 2, 1, year, "Ano");
    Gerador.WriteField(fkText, "DP09", "CNPJ", 14, 14, 1, cnpj, "CNPJ(MF)");
    if (!core::IsValidCNPJ(cnpj))
        Gerador.AddAlert("DP09", "CNPJ", "CNPJ(MF)", core::kAlertInvalid);
    Gerador.WriteField(fkInteger, "DP10", "mod", 2, 2, 1, modelo, "Modelo");
    Gerador.WriteField(fkInteger, "DP11", "serie", 1, 3, 1, serie, "Série do Documento Fiscal");
    Gerador.WriteField(fkInteger, "DP12", "nNFIni", 1, 9, 1, nNFIni, "Numero inicial");
    Gerador.WriteField(fkInteger, "DP13", "nNFFin", 1, 9, 1, nNFFin, "Numero final");
    // Equal numbers pass, which is how a single number is voided.
    if (nNFFin < nNFIni)
        Gerador.AddAlert("DP13", "nNFFin", "Numero final", "O numero final não pode ser menor que o inicial");
    // The limits of 15 and 255 are given for the normalised text, so blanks that were squeezed out
    // do not help to reach the minimum.
    Gerador.WriteField(fkText, "CP14", "xJust", 15, 255, 1, NormalisedJustification(xJust), "Justificativa");
    Gerador.WriteGroupTag("/infInut");
    return CloseRoot("inutNFe");
}

bool TRetInutNFe::ParseXml() {
    const core::XmlGroup text = Leitor.Document();
    // Only a text that holds the request has this Id; with a bare answer the member keeps the
    // value it had.
    if (const core::XmlGroup request = text.Find("inutNFe"))
        if (const core::XmlGroup data = request.Find("infInut"))
            Id = data.ReadAttribute("Id");
    // Without a retInutNFe element, infInut itself is read as the root.
    const std::string_view root = text.Find("retInutNFe") ? "retInutNFe" : "infInut";
    return ReadRoot(Leitor, root, [&](const core::XmlGroup& answer) {
        ReadHeader(answer);
        ano = answer.ReadInteger("ano");
        CNPJ = answer.ReadText("CNPJ");
        Modelo = answer.ReadInteger("mod");
        Serie = answer.ReadInteger("serie");
        nNFIni = answer.ReadInteger("nNFIni");
        nNFFin = answer.ReadInteger("nNFFin");
        dhRecbto = answer.ReadDateTime("dhRecbto");
        nProt = answer.ReadText("nProt");
        // Searched from the top of the text and not within the answer, so that the request's
        // infInut can be reached.
        if (const core::XmlGroup request = text.Find("infInut"))
            xJust = request.ReadText("xJust");
    });
}

} // namespace emissor::sefaz
