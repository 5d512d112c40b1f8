#include "core/nfe/reading/groups.h"

#include "platform/text.h"

#include <utility>

namespace emissor::core::reading {
namespace {

void ReadRemark(const XmlGroup& xml, TobsContCollectionItem& remark) {
    remark.xCampo = xml.ReadAttribute("xCampo");
    remark.xTexto = xml.ReadText("xTexto");
}

void ReadProcRef(const XmlGroup& xml, TprocRefCollectionItem& process) {
    process.nProc = xml.ReadText("nProc");
    process.indProc = CodeToIndicadorProcesso(xml.ReadText("indProc"));
}

void ReadInfAdic(const XmlGroup& xml, TInfAdic& infAdic) {
    infAdic.infAdFisco = xml.ReadText("infAdFisco");
    infAdic.infCpl = xml.ReadText("infCpl");
    ReadEach(xml, "obsCont", infAdic.obsCont, ReadRemark);
    ReadEach(xml, "obsFisco", infAdic.obsFisco, ReadRemark);
    ReadEach(xml, "procRef", infAdic.procRef, ReadProcRef);
}

void ReadExporta(const XmlGroup& xml, TExporta& exporta) {
    exporta.UFembarq = xml.ReadText("UFEmbarq");
    exporta.xLocEmbarq = xml.ReadText("xLocEmbarq");
    exporta.UFSaidaPais = xml.ReadText("UFSaidaPais");
    exporta.xLocExporta = xml.ReadText("xLocExporta");
    exporta.xLocDespacho = xml.ReadText("xLocDespacho");
}

void ReadCompra(const XmlGroup& xml, TCompra& compra) {
    compra.xNEmp = xml.ReadText("xNEmp");
    compra.xPed = xml.ReadText("xPed");
    compra.xCont = xml.ReadText("xCont");
}

void ReadForDia(const XmlGroup& xml, TForDiaCollectionItem& day) {
    const auto number = platform::ParseInteger(xml.ReadAttribute("dia")).value_or(0);
    day.dia = std::in_range<int>(number) ? static_cast<int>(number) : 0;
    day.qtde = xml.ReadCurrency("qtde");
}

void ReadDeduc(const XmlGroup& xml, TDeducCollectionItem& deduction) {
    deduction.xDed = xml.ReadText("xDed");
    deduction.vDed = xml.ReadCurrency("vDed");
}

void ReadCana(const XmlGroup& xml, TCana& cana) {
    cana.safra = xml.ReadText("safra");
    cana.ref = xml.ReadText("ref");
    ReadEach(xml, "forDia", cana.fordia, ReadForDia);
    cana.qTotMes = xml.ReadFloat("qTotMes");
    cana.qTotAnt = xml.ReadFloat("qTotAnt");
    cana.qTotGer = xml.ReadFloat("qTotGer");
    ReadEach(xml, "deduc", cana.deduc, ReadDeduc);
    cana.vFor = xml.ReadCurrency("vFor");
    cana.vTotDed = xml.ReadCurrency("vTotDed");
    cana.vLiqFor = xml.ReadCurrency("vLiqFor");
}

} // namespace

void ReadClosingGroups(const XmlGroup& note, TNFe& nfe) {
    ReadGroup(note, "infAdic", nfe.InfAdic, ReadInfAdic);
    ReadGroup(note, "exporta", nfe.exporta, ReadExporta);
    ReadGroup(note, "compra", nfe.compra, ReadCompra);
    ReadGroup(note, "cana", nfe.cana, ReadCana);
}

} // namespace emissor::core::reading
