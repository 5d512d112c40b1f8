// The data sets that say how a note is presented: its situation, its protocol, its observations and the print options.
#include "core/dfe_util.h"
#include "core/nfe/nfe.h"
#include "platform/text.h"
#include "printing/danfe/danfe_report_data.h"
#include "printing/documents/cells.h"
#include "printing/documents/printed_text.h"
#include "sefaz/key_helpers.h"

#include <fmt/core.h>

namespace emissor::printing {
namespace {

using namespace core;
using namespace core::DFeUtil;
using sefaz::TDANFEPrinter;

constexpr char kCancelled[] = "NFe Cancelada";
constexpr char kDenied[] = "NFe denegada pelo Fisco";
constexpr char kNotAuthorised[] = "NFe sem Autorização de Uso da SEFAZ";
constexpr char kKeyCaption[] = "CHAVE DE ACESSO";
constexpr char kMessageBreak[] = "\n\r";

bool HasProtocol(const TNFe& note) {
    return IsNotBlank(note.procNFe.nProt);
}

// The printer's flag is enough by itself and then holds for each note it prints, whatever the
// note's own status.
bool IsCancelled(const TNFe& note, const TDANFEPrinter& printer) {
    const int status = note.procNFe.cStat;
    return printer.NFeCancelada || status == 101 || status == 151 || status == 155;
}

bool IsDenied(const TNFe& note) {
    const int status = note.procNFe.cStat;
    return status == 110 || status == 301 || status == 302;
}

// These forms carry a contingency code in place of a protocol, and FillParametros prints no
// consultation notice for them.
bool IsOnSecurityForm(const TIde& ide) {
    return ide.tpEmis == teContingencia || ide.tpEmis == teFSDA;
}

// Offline issue is left out on purpose of the contingency texts; every other form that is not
// teNormal counts, including the teSVC ones.
bool IsInContingency(const TIde& ide) {
    return ide.tpEmis != teNormal && ide.tpEmis != teOffLine;
}

// Lines add up here, unlike in production. A denied note in contingency gets three: no fiscal
// value, contingency, denied. A cancellation is merged into the contingency line and keeps the
// denial out.
std::string HomologationMessage(const TNFe& note, const TDANFEPrinter& printer) {
    std::vector<std::string> lines = {"NFe sem Valor Fiscal - HOMOLOGAÇÃO"};
    const bool cancelled = IsCancelled(note, printer);
    if (IsInContingency(note.Ide))
        lines.emplace_back(cancelled ? "NFe em Contingência - CANCELADA" : "NFe em Contingência");
    else if (cancelled)
        lines.emplace_back(kCancelled);
    if (!cancelled && IsDenied(note))
        lines.emplace_back(kDenied);
    return platform::Join(lines, kMessageBreak);
}

// The first match wins: cancelled, then denied, then lack of authorisation.
std::string ProductionMessage(const TNFe& note, const TDANFEPrinter& printer) {
    if (IsCancelled(note, printer))
        return kCancelled;
    if (IsDenied(note))
        return kDenied;
    const TTipoEmissao form = note.Ide.tpEmis;
    // These forms leave before the protocol check, so they never show the warning that
    // authorisation is missing.
    if (IsOnSecurityForm(note.Ide) || form == teSVCAN || form == teSVCRS || form == teSVCSP)
        return {};
    // A protocol from either the note or the printer's settings is enough.
    if (!HasProtocol(note) && IsBlank(printer.ProtocoloNFe))
        return kNotAuthorised;
    return note.Ide.tpImp == tiSimplificado ? "EMISSÃO NORMAL" : "";
}

std::string SituationMessage(const TNFe& note, const TDANFEPrinter& printer) {
    const std::string message =
        note.Ide.tpAmb == taHomologacao ? HomologationMessage(note, printer) : ProductionMessage(note, printer);
    // The trailing break keeps MarcaDaguaMSG, which FillParametros appends, off the last line.
    // Without a message no break is added.
    return message.empty() ? "" : message + kMessageBreak;
}

/// What stands under the access key.
struct ProtocolBlock {
    // Unset for offline and DPEC notes.
    std::optional<std::string> keyCaption;
    std::optional<std::string> caption;
    // The protocol or, on a security form, the formatted contingency code.
    std::optional<std::string> value;
    // The unformatted code behind value, filled only for a security form.
    std::string contingencyCode;
};

ProtocolBlock ProtocolBlockOf(const TNFe& note, const TDANFEPrinter& printer) {
    if (IsOnSecurityForm(note.Ide)) {
        const std::string code = sefaz::NotaUtil::BuildContingencyCode(note);
        return {kKeyCaption, "DADOS DA NF-E", sefaz::NotaUtil::FormatContingencyCode(code), code};
    }
    // The separating space is there even when both parts are empty, so the later branches ask
    // HasProtocol rather than test this string.
    const std::string protocol = note.procNFe.nProt + " " + XmlDateTimeToLocal(note.procNFe.dhRecbto);
    if (note.Ide.tpEmis == teOffLine)
        return {.value = protocol};

    // Cancellation is tested before denial, the same precedence as in the situation messages.
    const char* caption = IsCancelled(note, printer) ? "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"
                          : IsDenied(note)           ? "PROTOCOLO DE DENEGAÇÃO DE USO"
                                                     : "PROTOCOLO DE AUTORIZAÇÃO DE USO";
    // The printer's text outlives the note that it was set for, so a note's own protocol always comes first.
    const auto given = OnlyIf(IsNotBlank(printer.ProtocoloNFe), printer.ProtocoloNFe);
    // Falls back in order: the note's protocol, the printer's text, then the notice that there is
    // no authorisation.
    if (note.Ide.tpEmis != teDPEC)
        return {kKeyCaption, caption, HasProtocol(note) ? protocol : given.value_or(kNotAuthorised)};
    if (HasProtocol(note))
        return {.caption = caption, .value = protocol};
    // A DPEC note without a protocol shows the printer's text as its registration number, or no
    // value if that text is blank.
    return {.caption = "NÚMERO DE REGISTRO DPEC", .value = given};
}

// The switch comes first, so a custom text is ignored while the stub summary is off. A custom text
// otherwise replaces the generated one whole.
std::string StubSummary(const TNFe& note, const TDANFEPrinter& printer) {
    if (!printer.ExibirResumoCanhoto)
        return {};
    if (IsNotBlank(printer.ExibirResumoCanhoto_Texto))
        return printer.ExibirResumoCanhoto_Texto;
    return fmt::format("Emissão: {}  Dest/Reme: {}  Valor Total: {}", XmlDateToLocal(note.Ide.dEmi), note.Dest.xNome,
                       TwoDecimals(note.Total.ICMSTot.vNF));
}

// Each named remark ends in a semicolon, which FillInformacoesAdicionais later turns into a line
// break. A remark "A" with text "1" and the free text "b" give "A: 1;b".
std::string Remarks(const TobsContCollection& named, const std::string& free) {
    std::string text;
    for (const TobsContCollectionItem& remark : named)
        text += fmt::format("{}: {};", remark.xCampo, remark.xTexto);
    return text + free;
}

std::string ContingencyDeclaration(const TIde& ide) {
    if (!IsInContingency(ide))
        return {};
    if (ide.tpEmis != teDPEC)
        return "DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS";
    // The semicolons split this into three lines in the OBS field. An absent start date or reason
    // shows as a single space after its label.
    return fmt::format("DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO BRASIL;"
                       "DATA/HORA INÍCIO: {};MOTIVO CONTINGÊNCIA: {}",
                       ide.dhCont.IsZero() ? " " : XmlDateTimeToLocal(ide.dhCont),
                       IsBlank(ide.xJust) ? " " : ide.xJust);
}

} // namespace

void TDANFEReportData::FillParametros() {
    const ProtocolBlock block = ProtocolBlockOf(*NFe, DANFE);
    // Decides both Imagem and LogoCarregado, so LogoBytes is called only when a logo is set.
    const bool hasLogo = IsNotBlank(DANFE.Logo);
    // Without a linked component, Installation supplies the default portal host.
    const std::string notice =
        fmt::format("Consulta de autenticidade no portal nacional da NF-e\r{}/portal ou no site da Sefaz autorizadora",
                    Installation().portalHost);
    // QrCodeCarregado stays unset because frxReportBeforePrint draws the code straight into the
    // picture object. Contingencia_Descricao and Contingencia_Valor carry the protocol too, not
    // only contingency data.
    cdsParametros = OneRow({
        Memo("ResumoCanhoto", StubSummary(*NFe, DANFE)),
        Memo("Mensagem0", SituationMessage(*NFe, DANFE) + MarcaDaguaMSG),
        Text("Imagem", 256, OnlyIf(hasLogo, DANFE.Logo)),
        Text("Sistema", 60, SystemName()),
        Text("Usuario", 60, UserSuffix()),
        Text("Fax", 60, DANFE.Fax.empty() ? "" : " - FAX " + DANFE.Fax),
        Text("Site", 60, DANFE.Site),
        Text("Email", 60, DANFE.Email),
        Text("Desconto", 60, DANFE.ImprimirDescPorc ? "%" : "VALOR"),
        Text("TotalLiquido", 20, DANFE.ImprimirTotalLiquido ? "LÍQUIDO" : "TOTAL"),
        Text("ChaveAcesso_Descricao", 90, block.keyCaption),
        Text("Contingencia_ID", 36, block.contingencyCode),
        Text("Contingencia_Descricao", 60, block.caption),
        Text("Contingencia_Valor", 60, block.value),
        Integer("LinhasPorPagina", DANFE.ProdutosPorPagina),
        Text("LogoExpandido", 1, DANFE.ExpandirLogoMarca ? "1" : "0"),
        Text("DESCR_CST", 30, std::nullopt),
        Text("ConsultaAutenticidade", 300, IsOnSecurityForm(NFe->Ide) ? "" : notice),
        Integer("Casas_qCom", DANFE.CasasDecimais._qCom()),
        Integer("Casas_vUnCom", DANFE.CasasDecimais._vUnCom()),
        Text("Mask_qCom", 20, DANFE.CasasDecimais._Mask_qCom),
        Text("Mask_vUnCom", 20, DANFE.CasasDecimais._Mask_vUnCom),
        Memo("LogoCarregado", hasLogo ? std::optional(LogoBytes()) : std::nullopt),
        Memo("QrCodeCarregado", std::nullopt),
        Text("DescricaoViaEstabelec", 30, DescricaoViaEstabelec),
        Integer("QtdeItens", NFe->Det.Count()),
        Text("ExpandirDadosAdicionaisAuto", 1, ExpandirDadosAdicionaisAuto ? "S" : "N"),
    });
}

void TDANFEReportData::FillInformacoesAdicionais() {
    const TInfAdic& remarks = NFe->InfAdic;
    // The order on the page is fixed: remarks for the tax authority, then the issuer's, then the
    // contingency declaration.
    std::string text = Remarks(remarks.obsFisco, remarks.infAdFisco);
    for (const std::string& next : {Remarks(remarks.obsCont, remarks.infCpl), ContingencyDeclaration(NFe->Ide)})
        text += (text.empty() ? "" : ";") + next;

    // Semicolons mark the line ends, in the user's own text as well: "a;b" becomes "a\r\nb\r\n".
    const std::string lines = IsBlank(text) ? "" : platform::Join(SplitText(';', text), "\r\n") + "\r\n";
    // LinhasOBS only tells whether there is any text, as 1 or 0; it does not grow with the number
    // of lines.
    cdsInformacoesAdicionais = OneRow({Memo("OBS", lines), Integer("LinhasOBS", lines.empty() ? 0 : 1)});
}

} // namespace emissor::printing
