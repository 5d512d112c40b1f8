#include "sefaz/nfe/messages/addressed.h"

#include "core/dfe_util.h"
#include "core/identifiers.h"
#include "core/nfe/proc_nfe.h"

namespace emissor::sefaz {
namespace {

void ReadSummary(const core::XmlGroup& group, URetConsNFeDest::TresNFe& summary) {
    summary.NSU = group.ReadAttribute("NSU");
    summary.chNFe = group.ReadText("chNFe");
    summary.CNPJCPF = group.ReadText("CNPJ");
    if (summary.CNPJCPF.empty())
        summary.CNPJCPF = group.ReadText("CPF");
    summary.xNome = group.ReadText("xNome");
    summary.IE = group.ReadText("IE");
    summary.dEmi = group.ReadDate("dEmi");
    summary.tpNF = core::CodeToTipoNFe(group.ReadText("tpNF"));
    summary.vNF = group.ReadFloat("vNF");
    summary.digVal = group.ReadText("digVal");
    summary.dhRecbto = group.ReadDateTime("dhRecbto");
    summary.cSitNFe = core::CodeToAddressedNFeStatus(group.ReadText("cSitNFe"));
    summary.cSitConf = core::CodeToRecipientManifestationStatus(group.ReadText("cSitConf"));
}

} // namespace

bool TConsNFeDest::BuildXml() {
    const std::string cnpj = core::DFeUtil::DigitsOnly(CNPJ);
    OpenRoot("consNFeDest", core::kNFeNamespace);
    WriteEnvironment("IP03");
    WriteServiceName("IP04", "CONSULTAR NFE DEST");
    Gerador.WriteField(core::fkText, "IP05", "CNPJ", 14, 14, 1, cnpj, "CNPJ(MF)");
    if (!core::IsValidCNPJ(cnpj))
        Gerador.AddAlert("IP05", "CNPJ", "CNPJ(MF)", core::kAlertInvalid);
    Gerador.WriteField(core::fkText, "IP06", "indNFe", 1, 1, 1, core::IndicadorNFeToCode(indNFe),
                       "Indicador de NF-e consultada");
    Gerador.WriteField(core::fkText, "IP07", "indEmi", 1, 1, 1, core::IndicadorEmissorToCode(indEmi),
                       "Indicador do Emissor da NF-e");
    Gerador.WriteField(core::fkText, "IP08", "ultNSU", 1, 15, 1, ultNSU.empty() ? std::string("0") : ultNSU,
                       "Último NSU recebido pela Empresa");
    return CloseRoot("consNFeDest");
}

bool TRetConsNFeDest::ParseXml() {
    XML = Leitor.Arquivo();
    return ReadRoot(Leitor, "retConsNFeDest", [this](const core::XmlGroup& root) {
        ReadHeader(root);
        dhResp = root.ReadDateTime("dhResp");
        indCont = core::CodeToIndicadorContinuacao(root.ReadText("indCont"));
        ultNSU = root.ReadText("ultNSU");
        ret.clear();
        for (const core::XmlGroup& group : root.FindAll("ret")) {
            TRetCollectionItem& item = ret.NewItem();
            if (const core::XmlGroup note = group.Find("resNFe"))
                ReadSummary(note, item.resNFe);
            if (const core::XmlGroup cancellation = group.Find("resCanc"))
                ReadSummary(cancellation, item.resCanc);
            if (const core::XmlGroup letter = group.Find("resCCe")) {
                TresCCe& correction = item.resCCe;
                correction.NSU = letter.ReadAttribute("NSU");
                correction.chNFe = letter.ReadText("chNFe");
                correction.dhEvento = letter.ReadDateTime("dhEvento");
                correction.tpEvento = core::CodeToTpEvento(letter.ReadText("tpEvento"));
                correction.nSeqEvento = static_cast<std::uint8_t>(letter.ReadInteger("nSeqEvento"));
                correction.descEvento = letter.ReadText("descEvento");
                correction.xCorrecao = letter.ReadText("xCorrecao");
                correction.tpNF = core::CodeToTipoNFe(letter.ReadText("tpNF"));
                correction.dhRecbto = letter.ReadDateTime("dhRecbto");
            }
        }
        if (ret.empty())
            ret.NewItem();
    });
}

} // namespace emissor::sefaz
