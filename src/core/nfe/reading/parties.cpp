/*
 * Reads the people and places named in a note: issuer, recipient, pickup and delivery places, and
 * those allowed to fetch the XML. ReadParties walks the note's child groups and gives each to its
 * reader; the address readers share ReadStreetAndTown. nfe.infNFe must already hold the layout
 * version, as it decides which recipient fields are read.
 */
#include "core/nfe/reading/groups.h"

namespace emissor::core::reading {
namespace {

// A template, so that address types need only share these seven member names, not a base class.
// TEndereco and TLocal both pass through it.
template <typename Address>
void ReadStreetAndTown(const XmlGroup& xml, Address& address) {
    address.xLgr = xml.ReadText("xLgr");
    address.nro = xml.ReadText("nro");
    address.xCpl = xml.ReadText("xCpl");
    address.xBairro = xml.ReadText("xBairro");
    address.cMun = xml.ReadInteger("cMun");
    address.xMun = xml.ReadText("xMun");
    address.UF = xml.ReadText("UF");
}

void ReadEndereco(const XmlGroup& xml, TEndereco& address) {
    ReadStreetAndTown(xml, address);
    address.CEP = xml.ReadInteger("CEP");
    address.cPais = xml.ReadInteger("cPais");
    address.xPais = xml.ReadText("xPais");
    address.fone = xml.ReadText("fone");
    // The country code and name are defaulted separately: a code of 0 becomes Brazil's and an
    // empty name becomes "BRASIL". A value that was given is left alone.
    if (address.cPais == 0)
        address.cPais = kBrazilCountryCode;
    if (address.xPais.empty())
        address.xPais = "BRASIL";
}

void ReadEmit(const XmlGroup& xml, TEmit& emitter) {
    emitter.CNPJCPF = xml.ReadCNPJCPF();
    emitter.xNome = xml.ReadText("xNome");
    emitter.xFant = xml.ReadText("xFant");
    ReadGroup(xml, "enderEmit", emitter.EnderEmit, ReadEndereco);
    emitter.IE = xml.ReadText("IE");
    emitter.IEST = xml.ReadText("IEST");
    emitter.IM = xml.ReadText("IM");
    emitter.CNAE = xml.ReadText("CNAE");
    emitter.CRT = CodeToCRT(xml.ReadText("CRT"));
}

void ReadAvulsa(const XmlGroup& xml, TAvulsa& avulsa) {
    avulsa.CNPJ = xml.ReadText("CNPJ");
    avulsa.xOrgao = xml.ReadText("xOrgao");
    avulsa.matr = xml.ReadText("matr");
    avulsa.xAgente = xml.ReadText("xAgente");
    avulsa.fone = xml.ReadText("fone");
    avulsa.UF = xml.ReadText("UF");
    avulsa.nDAR = xml.ReadText("nDAR");
    avulsa.dEmi = xml.ReadDate("dEmi");
    avulsa.vDAR = xml.ReadCurrency("vDAR");
    avulsa.repEmi = xml.ReadText("repEmi");
    avulsa.dPag = xml.ReadDate("dPag");
}

// Below layout 3.00 the last three members are not touched and keep what dest held before.
void ReadDest(const XmlGroup& xml, bool from300, TDest& dest) {
    dest.CNPJCPF = xml.ReadCNPJCPF();
    dest.xNome = xml.ReadText("xNome");
    ReadGroup(xml, "enderDest", dest.EnderDest, ReadEndereco);
    dest.IE = xml.ReadText("IE");
    dest.ISUF = xml.ReadText("ISUF");
    dest.Email = xml.ReadText("email");
    if (from300) {
        dest.idEstrangeiro = xml.ReadText("idEstrangeiro");
        dest.indIEDest = CodeToIndIEDest(xml.ReadText("indIEDest"));
        dest.IM = xml.ReadText("IM");
    }
}

// Places carry no postal code or country, so the defaults of ReadEndereco do not apply to them.
void ReadLocal(const XmlGroup& xml, TLocal& place) {
    place.CNPJCPF = xml.ReadCNPJCPF();
    ReadStreetAndTown(xml, place);
}

void ReadAutXML(const XmlGroup& xml, TautXMLCollectionItem& person) {
    person.CNPJCPF = xml.ReadCNPJCPF();
}

} // namespace

void ReadParties(const XmlGroup& note, TNFe& nfe) {
    ReadGroup(note, "emit", nfe.Emit, ReadEmit);
    ReadGroup(note, "avulsa", nfe.Avulsa, ReadAvulsa);
    if (const XmlGroup xml = note.Find("dest"))
        ReadDest(xml, nfe.infNFe.IsAtLeast(3.00), nfe.Dest);
    ReadGroup(note, "retirada", nfe.Retirada, ReadLocal);
    ReadGroup(note, "entrega", nfe.Entrega, ReadLocal);
    ReadEach(note, "autXML", nfe.autXML, ReadAutXML);
}

} // namespace emissor::core::reading
