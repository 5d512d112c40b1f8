#include "core/nfe/nfe_reader.h"

#include "core/digits.h"
#include "core/errors.h"
#include "core/nfe/reading/groups.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace emissor::core {
namespace {

using namespace reading;

/// Says what is wrong with a text in which no identifier was found.
void RequireIdentifier(std::string_view text) {
    constexpr auto npos = std::string_view::npos;
    const auto missing = [](std::string_view what) {
        return std::runtime_error(fmt::format("Não encontrei inicio do URI: {}", what));
    };
    const char quote = platform::Contains(text, "Id=\"") ? '"' : '\'';
    const std::size_t name = text.find("Id=", 5);
    if (name == npos)
        throw missing("Id=");
    const std::size_t opening = text.find(quote, name);
    if (opening == npos)
        throw missing("aspas inicial");
    if (text.find(quote, opening + 1) == npos)
        throw missing("aspas final");
}

void ReadInfNFe(const XmlGroup& note, std::string_view wholeText, TInfNFe& infNFe) {
    const std::string id = note.ReadAttribute("Id");
    if (id.empty())
        RequireIdentifier(wholeText);
    // A note that was cut short would otherwise pass for one with fewer items and no totals.
    if (!note)
        throw std::runtime_error("O texto não contém uma NF-e completa.");

    const std::string versionText = note.ReadAttribute("versao");
    const auto version = ParseFloat(versionText);
    if (!version)
        throw EConvertError(fmt::format("Versão da NF-e inválida: '{}'.", versionText));
    infNFe.SetVersao(*version);
    infNFe.ID = platform::ReplaceAll(platform::ToUpper(id), "NFE", "");
}

/// In a plain text, the note (NFe) and its protocol stand where the layout puts them: the root, or inside nfeProc.
struct PlainParts {
    XmlGroup note;
    XmlGroup protocol;
};

PlainParts PlainPartsOf(const XmlGroup& document) {
    if (document.Name() == "nfeProc")
        return {document.Find("NFe"), document.Find("protNFe")};
    return {document.Name() == "NFe" ? document : XmlGroup(), {}};
}

void ReadSignature(const XmlGroup& document, TSignature& signature) {
    signature.URI = document.Find("Reference").ReadAttribute("URI");
    signature.DigestValue = document.ReadText("DigestValue");
    signature.SignatureValue = document.ReadText("SignatureValue");
    signature.X509Certificate = document.ReadText("X509Certificate");
}

} // namespace

bool TNFeR::ParseXml() {
    const XmlGroup& document = Leitor.Document();
    const bool plain = document.IsPlain();
    const PlainParts parts = plain ? PlainPartsOf(document) : PlainParts{};
    const XmlGroup note = plain ? parts.note.Find("infNFe") : document.Find("infNFe");
    ReadInfNFe(note, document.Text(), NFe.infNFe);
    ReadIdentification(note, NFe);
    ReadParties(note, NFe);
    ReadItems(note, NFe);
    ReadTotalsAndBilling(note, NFe);
    ReadTransport(note, NFe.Transp);
    ReadClosingGroups(note, NFe);
    if (plain)
        ReadPlainSignature(parts.note, NFe.signature);
    else
        ReadSignature(document, NFe.signature);
    const XmlGroup protocol = plain ? parts.protocol : document.Find("protNFe");
    if (const XmlGroup fields = plain ? protocol.Find("infProt") : protocol;
        fields && IsNoteProtocolStatus(ReadStatus(fields)))
        NFe.procNFe.ReadProtocol(fields);
    return true;
}

} // namespace emissor::core
