#include "sefaz/nfe/messages/distribution.h"

#include "core/dfe_util.h"
#include "core/nfe/proc_nfe.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace emissor::sefaz {
namespace {

/// Fifteen digits; a text that is not a number counts as 0.
std::string NsuText(std::string_view text) {
    const auto number = platform::ParseInteger(platform::TrimmedView(text));
    return fmt::format("{:015}", number.value_or(0));
}

std::string TaxIdIn(const core::XmlGroup& group) {
    const std::string cnpj = group.ReadText("CNPJ");
    return cnpj.empty() ? group.ReadText("CPF") : cnpj;
}

} // namespace

bool TDistDFeInt::BuildXml() {
    OpenRoot("distDFeInt", core::kNFeNamespace);
    WriteEnvironment("A03");
    Gerador.WriteField(core::fkInteger, "A04", "cUFAutor", 2, 2, 1, cUFAutor, "***");
    const std::string digits = core::DFeUtil::DigitsOnly(CNPJCPF);
    if (digits.size() == 14 || digits.size() == 11)
        Gerador.WriteCNPJCPFField("A05", "A06", digits);
    else
        Gerador.AddAlert("A05-A06", "CNPJ-CPF", "CNPJ/CPF", core::kAlertMissing);
    if (!platform::TrimmedView(NSU).empty()) {
        Gerador.WriteGroupTag("consNSU");
        Gerador.WriteField(core::fkText, "A10", "NSU", 1, 15, 1, NsuText(NSU), "NSU específico");
        Gerador.WriteGroupTag("/consNSU");
    } else {
        Gerador.WriteGroupTag("distNSU");
        Gerador.WriteField(core::fkText, "A08", "ultNSU", 1, 15, 1, NsuText(ultNSU),
                           "Último NSU recebido pela Empresa");
        Gerador.WriteGroupTag("/distNSU");
    }
    return CloseRoot("distDFeInt");
}

bool TRetDistDFeInt::ParseXml() {
    XML = Leitor.Arquivo();
    return ReadRoot(Leitor, "retDistDFeInt", [this](const core::XmlGroup& root) {
        ReadHeader(root);
        dhResp = root.ReadDateTime("dhResp");
        ultNSU = root.ReadText("ultNSU");
        maxNSU = root.ReadText("maxNSU");
        docZip.clear();
        for (const core::XmlGroup& group : root.FindAll("docZip")) {
            TdocZipCollectionItem& item = docZip.NewItem();
            item.NSU = group.ReadAttribute("NSU");
            item.schema = group.ReadAttribute("schema");
            const std::string_view text = group.Text();
            item.InfZip = text.substr(text.find('>') + 1, text.rfind('<') - text.find('>') - 1);
            if (const core::XmlGroup note = group.Find("resNFe")) {
                URetDistDFeInt::TresNFe& summary = item.resNFe;
                summary.chNFe = note.ReadText("chNFe");
                summary.CNPJCPF = TaxIdIn(note);
                summary.xNome = note.ReadText("xNome");
                summary.IE = note.ReadText("IE");
                summary.dhEmi = note.ReadDateTime("dhEmi");
                summary.tpNF = core::CodeToTipoNFe(note.ReadText("tpNF"));
                summary.vNF = note.ReadFloat("vNF");
                summary.digVal = note.ReadText("digVal");
                summary.dhRecbto = note.ReadDateTime("dhRecbto");
                summary.nProt = note.ReadText("nProt");
                summary.cSitNFe = core::CodeToAddressedNFeStatus(note.ReadText("cSitNFe"));
            }
            if (const core::XmlGroup event = group.Find("resEvento")) {
                TresEvento& summary = item.resEvento;
                summary.cOrgao = event.ReadInteger("cOrgao");
                summary.CNPJCPF = TaxIdIn(event);
                summary.chNFe = event.ReadText("chNFe");
                summary.dhEvento = event.ReadDateTime("dhEvento");
                summary.tpEvento = core::CodeToTpEvento(event.ReadText("tpEvento"));
                summary.nSeqEvento = static_cast<std::uint8_t>(event.ReadInteger("nSeqEvento"));
                summary.xEvento = event.ReadText("xEvento");
                summary.dhRecbto = event.ReadDateTime("dhRecbto");
                summary.nProt = event.ReadText("nProt");
            }
        }
        if (docZip.empty())
            docZip.NewItem();
    });
}

} // namespace emissor::sefaz
