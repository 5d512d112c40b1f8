/*
 * Reads how the goods travel: freight mode, carrier, tax withheld, vehicles and packages.
 * ReadTransport passes the transp group to ReadTransp, which sends the nested groups to their
 * readers; packages in turn read their seals.
 */
#include "core/nfe/reading/groups.h"

namespace emissor::core::reading {
namespace {

void ReadTransporta(const XmlGroup& xml, TTransporta& carrier) {
    carrier.CNPJCPF = xml.ReadCNPJCPF();
    carrier.xNome = xml.ReadText("xNome");
    carrier.IE = xml.ReadText("IE");
    carrier.xEnder = xml.ReadText("xEnder");
    carrier.xMun = xml.ReadText("xMun");
    carrier.UF = xml.ReadText("UF");
}

void ReadRetTransp(const XmlGroup& xml, TretTransp& held) {
    held.vServ = xml.ReadCurrency("vServ");
    held.vBCRet = xml.ReadCurrency("vBCRet");
    held.pICMSRet = xml.ReadCurrency("pICMSRet");
    held.vICMSRet = xml.ReadCurrency("vICMSRet");
    held.CFOP = xml.ReadDigits("CFOP");
    // Converted with ToInteger from the text, not with ReadInteger as the other municipality codes
    // are. Compare how the two treat empty or malformed text before swapping them.
    held.cMunFG = ToInteger("cMunFG", xml.ReadText("cMunFG"));
}

// Serves the towing vehicle and the trailers alike, which works because TreboqueCollectionItem is
// an alias of TveicTransp.
void ReadVehicle(const XmlGroup& xml, TveicTransp& vehicle) {
    vehicle.placa = xml.ReadText("placa");
    vehicle.UF = xml.ReadText("UF");
    vehicle.RNTC = xml.ReadText("RNTC");
}

void ReadLacres(const XmlGroup& xml, TLacresCollectionItem& seal) {
    seal.nLacre = xml.ReadText("nLacre");
}

void ReadVol(const XmlGroup& xml, TVolCollectionItem& vol) {
    vol.qVol = xml.ReadInteger("qVol");
    vol.esp = xml.ReadText("esp");
    vol.marca = xml.ReadText("marca");
    vol.nVol = xml.ReadText("nVol");
    vol.pesoL = xml.ReadCurrency("pesoL");
    vol.pesoB = xml.ReadCurrency("pesoB");
    // Seals belong to the package being read, so each package gets its own list.
    ReadEach(xml, "lacres", vol.Lacres, ReadLacres);
}

void ReadTransp(const XmlGroup& xml, TTransp& transp) {
    transp.modFrete = CodeToModalidadeFrete(xml.ReadText("modFrete"));
    ReadGroup(xml, "transporta", transp.Transporta, ReadTransporta);
    ReadGroup(xml, "retTransp", transp.retTransp, ReadRetTransp);
    ReadGroup(xml, "veicTransp", transp.veicTransp, ReadVehicle);
    ReadEach(xml, "reboque", transp.Reboque, ReadVehicle);
    transp.vagao = xml.ReadText("vagao");
    transp.balsa = xml.ReadText("balsa");
    ReadEach(xml, "vol", transp.Vol, ReadVol);
}

} // namespace

void ReadTransport(const XmlGroup& note, TTransp& transp) {
    ReadGroup(note, "transp", transp, ReadTransp);
}

} // namespace emissor::core::reading
