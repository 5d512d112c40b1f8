#include "sefaz/nfe/messages/dpec.h"

#include "core/dfe_util.h"
#include "core/identifiers.h"
#include "core/nfe/proc_nfe.h"
#include "core/states.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace emissor::sefaz {
namespace {

using core::fkDec2;
using core::fkInteger;
using core::fkText;
using core::DFeUtil::DigitsOnly;

bool IsAllDigits(std::string_view text) {
    return !text.empty() && DigitsOnly(text).size() == text.size();
}

} // namespace

bool TEnvDPEC::BuildXml() {
    TideDec& declarant = infDPEC.IdeDec;
    declarant.CNPJ = DigitsOnly(declarant.CNPJ);
    declarant.IE = DigitsOnly(declarant.IE);

    Gerador.ArquivoFormatoXML.clear();
    Gerador.WriteGroupTag(fmt::format(R"(envDPEC versao="{}" xmlns="{}")", Versao, core::kNFeNamespace));
    Gerador.WriteGroupTag(fmt::format(R"(infDPEC Id="DPEC{}")", DigitsOnly(infDPEC.ID)));
    Gerador.WriteGroupTag("ideDec");
    Gerador.WriteField(fkInteger, "AP06", "cUF", 2, 2, 1, declarant.cUF, "Código do UF (Unidade da Federação)");
    if (!core::IsValidUFCode(declarant.cUF))
        Gerador.AddAlert("AP06", "cUF", "Código do UF (Unidade da Federação)", core::kAlertInvalid);
    Gerador.WriteField(fkText, "AP07", "tpAmb", 1, 1, 1, core::TipoAmbienteToCode(declarant.tpAmb),
                       "Identificação do Ambiente");
    Gerador.WriteField(fkText, "AP08", "verProc", 1, 20, 1, declarant.verProc, "Versão do Processo de emissão da NF-e");
    Gerador.WriteField(fkText, "AP09", "CNPJ", 14, 14, 1, declarant.CNPJ, "CNPJ(MF)");
    if (!core::IsValidCNPJ(declarant.CNPJ))
        Gerador.AddAlert("AP09", "CNPJ", "CNPJ(MF)", core::kAlertInvalid);
    Gerador.WriteField(fkText, "AP10", "IE", 2, 14, 1, declarant.IE, "Inscrição Estadual");
    if (Opcoes.ValidarInscricao && !declarant.IE.empty() &&
        !core::IsValidStateRegistration(declarant.IE, core::UFCodeToSigla(declarant.cUF)))
        Gerador.AddAlert("AP10", "IE", "Inscrição Estadual", core::kAlertInvalid);
    Gerador.WriteGroupTag("/ideDec");
    for (TresNFeCollectionItem& note : infDPEC.resNFe) {
        note.chNFe = DigitsOnly(note.chNFe);
        Gerador.WriteGroupTag("resNFe");
        Gerador.WriteField(fkText, "AP12", "chNFe", 44, 44, 1, note.chNFe, "Chave da NFe");
        Gerador.WriteCNPJCPFField("AP13", "AP14", note.CNPJCPF);
        Gerador.WriteField(fkText, "AP15", "UF", 2, 2, 1, note.UF, "Sigla da UF");
        Gerador.WriteField(fkDec2, "AP16", "vNF", 1, 15, 1, note.vNF, "Valor Total da NF-e");
        Gerador.WriteField(fkDec2, "AP17", "vICMS", 1, 15, 1, note.vICMS, "Valor do ICMS");
        Gerador.WriteField(fkDec2, "AP18", "vST", 1, 15, 1, note.vST, "Valor TOTAL Icms substituição Tributária");
        Gerador.WriteGroupTag("/resNFe");
    }
    Gerador.WriteGroupTag("/infDPEC");
    Gerador.WriteGroupTag("/envDPEC");
    return Gerador.ListaDeAlertas.empty();
}

bool TConsDPEC::BuildXml() {
    Gerador.ArquivoFormatoXML.clear();
    Gerador.WriteGroupTag(fmt::format(R"(consDPEC versao="{}" xmlns="{}")", Versao, core::kNFeNamespace));
    WriteEnvironment("BP03");
    Gerador.WriteField(fkText, "BP04", "verAplic", 1, 20, 1, verAplic, "Versão do aplicativo");
    const bool byKey = !platform::TrimmedView(chNFe).empty();
    const bool byNumber = !platform::TrimmedView(nRegDPEC).empty();
    if (byKey) {
        Gerador.WriteField(fkText, "BP05", "chNFe", 44, 44, 1, chNFe, "Chave da NFe");
        if (!IsAllDigits(chNFe))
            Gerador.AddAlert("BP05", "chNFe", "Chave da NFe", core::kAlertInvalid);
    }
    if (byNumber) {
        Gerador.WriteField(fkText, "BP06", "nRegDPEC", 15, 15, 1, nRegDPEC, "Número de registro do DPEC");
        if (!IsAllDigits(nRegDPEC))
            Gerador.AddAlert("BP06", "nRegDPEC", "Número de registro do DPEC", core::kAlertInvalid);
    }
    Gerador.WriteGroupTag("/consDPEC");
    if (byKey && byNumber)
        Gerador.AddAlert("BP05/BP06", "chNFe/nRegDPEC", "Chave da NFe/Número de registro do DPEC",
                         "Somente um campo deve ser preenchido");
    return Gerador.ListaDeAlertas.empty();
}

bool TRetDPEC::ParseXml() {
    const core::XmlGroup& text = Leitor.Document();
    const core::XmlGroup registration = text.Find("infDPECReg");
    // A query's answer gives its own status, and the registration that it found inside.
    const core::XmlGroup query = text.Find("retConsDPEC");
    if (!registration && !query)
        return false;
    try {
        const core::XmlGroup& heading = query ? query : registration;
        versao = (query ? query : text.Find("retDPEC")).ReadAttribute("versao");
        Id = registration.ReadAttribute("Id");
        tpAmb = core::CodeToTipoAmbiente(heading.ReadText("tpAmb"));
        verAplic = heading.ReadText("verAplic");
        cStat = heading.ReadInteger("cStat");
        xMotivo = heading.ReadText("xMotivo");
        if (cStat == 124 || cStat == 125) {
            dhRegDPEC = registration.ReadDateTime("dhRegDPEC");
            nRegDPEC = registration.ReadText("nRegDPEC");
            chNFE = registration.ReadText("chNFe");
            Chaves.clear();
            for (const core::XmlGroup& note : registration.FindAll("resNFe"))
                Chaves.push_back(note.ReadText("chNFe"));
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace emissor::sefaz
