#include "sefaz/nfe/messages/event_answer.h"

#include <fmt/format.h>

namespace emissor::sefaz {

namespace {

core::TTpEvento TypeOf(std::string_view code) {
    bool known = false;
    const core::TTpEvento type = core::CodeToTpEvento(known, code);
    return known ? type : core::teUnlisted;
}

void ReadDetail(const core::XmlGroup& group, TDetEvento& detail) {
    detail.descEvento = group.ReadText("descEvento");
    detail.xCorrecao = group.ReadText("xCorrecao");
    detail.SetxCondUso(group.ReadText("xCondUso"));
    detail.nProt = group.ReadText("nProt");
    detail.xJust = group.ReadText("xJust");
    detail.cOrgaoAutor = group.ReadInteger("cOrgaoAutor");
    detail.tpAutor = core::CodeToEventAuthorType(group.ReadText("tpAutor"));
    detail.verAplic = group.ReadText("verAplic");
    detail.dhEmi = group.ReadDateTime("dhEmi");
    detail.tpNF = core::CodeToTipoNFe(group.ReadText("tpNF"));
    detail.IE = group.ReadText("IE");

    const core::XmlGroup recipient = group.Find("dest");
    detail.dest.UF = recipient.ReadText("UF");
    detail.dest.CNPJCPF = recipient.ReadCNPJCPF();
    detail.dest.idEstrangeiro = recipient.ReadText("idEstrangeiro");
    detail.dest.IE = recipient.ReadText("IE");
    detail.vNF = recipient.ReadCurrency("vNF");
    detail.vICMS = recipient.ReadCurrency("vICMS");
    detail.vST = recipient.ReadCurrency("vST");
}

void ReadEvent(const core::XmlGroup& group, TInfEvento& event) {
    event.ReadFields(group, "chNFe");
    event.chNFe = group.ReadText("chNFe");
    event.CodeAsRead = group.ReadText("tpEvento");
    event.tpEvento = TypeOf(event.CodeAsRead);
    event.versaoEvento = fmt::to_string(group.ReadFloat("verEvento"));
    if (const core::XmlGroup detail = group.Find("detEvento"))
        ReadDetail(detail, event.detEvento);
}

void ReadResult(const core::XmlGroup& group, TRetInfEvento& result) {
    result.ReadFields(group);
    result.chNFe = group.ReadText("chNFe");
    result.CodeAsRead = group.ReadText("tpEvento");
    result.tpEvento = TypeOf(result.CodeAsRead);
    result.CNPJDest = group.ReadText("CNPJDest");
    if (result.CNPJDest.empty())
        result.CNPJDest = group.ReadText("CPFDest");
    result.emailDest = group.ReadText("emailDest");
    result.cOrgaoAutor = group.ReadInteger("cOrgaoAutor");
    for (const core::XmlGroup& pending : group.FindAll("chNFePend"))
        result.chNFePend.push_back({pending.ReadText("chNFePend")});
}

} // namespace

bool TRetEventoNFe::ParseXml() {
    InfEvento = {};
    retEvento.clear();
    const core::XmlGroup& text = Leitor.Document();

    const auto readEvent = [this](const core::XmlGroup& event) { ReadEvent(event.Find("infEvento"), InfEvento); };
    if (text.Find("evento") && !ReadRoot(Leitor, "evento", readEvent))
        return false;

    return ReadRoot(Leitor, text.Find("retEnvEvento") ? "retEnvEvento" : "retEvento",
                    [this](const core::XmlGroup& root) {
                        ReadHeader(root);
                        idLote = root.ReadInt64("idLote");
                        cOrgao = root.ReadInteger("cOrgao");
                        for (const core::XmlGroup& group : root.FindAll("infEvento"))
                            ReadResult(group, retEvento.NewItem().RetInfEvento);
                    });
}

} // namespace emissor::sefaz
