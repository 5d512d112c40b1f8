/*
 * Reads the det groups of a note into nfe.Det, one item for each group. ReadItems numbers the
 * items and hands each to ReadDet, which fills the product through ReadProd, the taxes through
 * ReadImposto and the tax returned through ReadImpostoDevol. ReadProd passes nested groups, such
 * as import declarations, vehicles or fuel, on to readers of their own. nfe.Ide.tpNF has to be set
 * before ReadItems runs, because the direction decides the default IPI code.
 */
#include "core/nfe/reading/groups.h"

#include "platform/text.h"

namespace emissor::core::reading {
namespace {

void ReadNVE(const XmlGroup& xml, TNVECollectionItem& code) {
    code.NVE = xml.ReadText("NVE");
}

void ReadAdi(const XmlGroup& xml, TAdiCollectionItem& adi) {
    adi.nAdicao = xml.ReadInteger("nAdicao");
    adi.nSeqAdi = xml.ReadInteger("nSeqAdic");
    adi.cFabricante = xml.ReadText("cFabricante");
    adi.vDescDI = xml.ReadCurrency("vDescDI");
    adi.nDraw = xml.ReadText("nDraw");
}

void ReadDI(const XmlGroup& xml, TDICollectionItem& di) {
    di.nDi = xml.ReadText("nDI");
    di.dDi = xml.ReadDate("dDI");
    di.xLocDesemb = xml.ReadText("xLocDesemb");
    di.UFDesemb = xml.ReadText("UFDesemb");
    di.dDesemb = xml.ReadDate("dDesemb");
    // The number is parsed and printed again before the lookup, so "07" and "7" find the same
    // code. tpIntermedio below is treated the same way.
    di.tpViaTransp = CodeToTipoViaTransp(std::to_string(xml.ReadInteger("tpViaTransp")));
    di.vAFRMM = xml.ReadCurrency("vAFRMM");
    di.tpIntermedio = CodeToTipoIntermedio(std::to_string(xml.ReadInteger("tpIntermedio")));
    di.CNPJ = xml.ReadCNPJCPF();
    di.UFTerceiro = xml.ReadText("UFTerceiro");
    di.cExportador = xml.ReadText("cExportador");
    ReadEach(xml, "adi", di.adi, ReadAdi);
}

// nDraw comes from the group itself in both cases. The other three fields come from the exportInd
// child when the group is plain and from the same group otherwise, so both arrangements end up in
// the same members.
void ReadDetExport(const XmlGroup& xml, TdetExportCollectionItem& detail) {
    detail.nDraw = xml.ReadText("nDraw");
    // The indirect export's fields stand in a group of their own.
    const XmlGroup indirect = xml.IsPlain() ? xml.Find("exportInd") : xml;
    detail.nRE = indirect.ReadText("nRE");
    detail.chNFe = indirect.ReadText("chNFe");
    detail.qExport = indirect.ReadCurrency("qExport");
}

// Weights (pesoL, pesoB) and pot stay text, which keeps their decimals and leading zeros as
// written. Only the years, tpVeic, espVeic, lota and tpRest become integers, and tpOP and condVeic
// become code values.
void ReadVeicProd(const XmlGroup& xml, TveicProd& vehicle) {
    vehicle.tpOP = CodeToTipoOperacao(xml.ReadText("tpOp"));
    vehicle.chassi = xml.ReadText("chassi");
    vehicle.cCor = xml.ReadText("cCor");
    vehicle.xCor = xml.ReadText("xCor");
    vehicle.pot = xml.ReadText("pot");
    vehicle.Cilin = xml.ReadText("cilin");
    vehicle.pesoL = xml.ReadText("pesoL");
    vehicle.pesoB = xml.ReadText("pesoB");
    vehicle.nSerie = xml.ReadText("nSerie");
    vehicle.tpComb = xml.ReadText("tpComb");
    vehicle.nMotor = xml.ReadText("nMotor");
    vehicle.CMT = xml.ReadText("CMT");
    vehicle.dist = xml.ReadText("dist");
    vehicle.anoMod = xml.ReadInteger("anoMod");
    vehicle.anoFab = xml.ReadInteger("anoFab");
    vehicle.tpPint = xml.ReadText("tpPint");
    vehicle.tpVeic = xml.ReadInteger("tpVeic");
    vehicle.espVeic = xml.ReadInteger("espVeic");
    vehicle.VIN = xml.ReadText("VIN");
    vehicle.condVeic = CodeToCondicaoVeiculo(xml.ReadText("condVeic"));
    vehicle.cMod = xml.ReadText("cMod");
    vehicle.cCorDENATRAN = xml.ReadText("cCorDENATRAN");
    vehicle.lota = xml.ReadInteger("lota");
    vehicle.tpRest = xml.ReadInteger("tpRest");
}

void ReadMed(const XmlGroup& xml, TmedCollectionItem& batch) {
    batch.nLote = xml.ReadText("nLote");
    batch.qLote = xml.ReadCurrency("qLote");
    batch.dFab = xml.ReadDate("dFab");
    batch.dVal = xml.ReadDate("dVal");
    batch.vPMC = xml.ReadCurrency("vPMC");
}

void ReadArma(const XmlGroup& xml, TarmaCollectionItem& weapon) {
    weapon.tpArma = CodeToTipoArma(xml.ReadText("tpArma"));
    weapon.nSerie = xml.ReadText("nSerie");
    weapon.nCano = xml.ReadText("nCano");
    weapon.descr = xml.ReadText("descr");
}

void ReadCIDE(const XmlGroup& xml, TCIDE& cide) {
    cide.qBCProd = xml.ReadCurrency("qBCProd");
    cide.vAliqProd = xml.ReadCurrency("vAliqProd");
    cide.vCIDE = xml.ReadCurrency("vCIDE");
}

void ReadICMSComb(const XmlGroup& xml, TICMSComb& icms) {
    icms.vBCICMS = xml.ReadCurrency("vBCICMS");
    icms.vICMS = xml.ReadCurrency("vICMS");
    icms.vBCICMSST = xml.ReadCurrency("vBCICMSST");
    icms.vICMSST = xml.ReadCurrency("vICMSST");
}

void ReadICMSInter(const XmlGroup& xml, TICMSInter& icms) {
    icms.vBCICMSSTDest = xml.ReadCurrency("vBCICMSSTDest");
    icms.vICMSSTDest = xml.ReadCurrency("vICMSSTDest");
}

// Assigns UFcons without looking at what it holds, so it replaces the value ReadComb put there
// beforehand.
void ReadICMSCons(const XmlGroup& xml, TICMSCons& icms) {
    icms.vBCICMSSTCons = xml.ReadCurrency("vBCICMSSTCons");
    icms.vICMSSTCons = xml.ReadCurrency("vICMSSTCons");
    icms.UFcons = xml.ReadText("UFCons");
}

void ReadComb(const XmlGroup& xml, TComb& comb) {
    comb.cProdANP = xml.ReadInteger("cProdANP");
    comb.pMixGN = xml.ReadCurrency("pMixGN");
    comb.CODIF = xml.ReadDigits("CODIF");
    comb.qTemp = xml.ReadCurrency("qTemp");
    comb.UFcons = xml.ReadText("UFCons");
    // The state of the fuel group serves as the default for ICMSCons and must be copied before
    // that group is read. With "SP" here and "RJ" in ICMSCons, ICMSCons.UFcons ends as "RJ" and
    // comb.UFcons stays "SP"; if ICMSCons is not read, both are "SP".
    comb.ICMSCons.UFcons = comb.UFcons;
    ReadGroup(xml, "CIDE", comb.CIDE, ReadCIDE);
    ReadGroup(xml, "ICMSComb", comb.ICMS, ReadICMSComb);
    ReadGroup(xml, "ICMSInter", comb.ICMSInter, ReadICMSInter);
    ReadGroup(xml, "ICMSCons", comb.ICMSCons, ReadICMSCons);
}

void ReadProd(const XmlGroup& xml, TProd& prod) {
    prod.cProd = xml.ReadText("cProd");
    prod.cEAN = xml.ReadText("cEAN");
    prod.xProd = xml.ReadText("xProd");
    prod.NCM = xml.ReadText("NCM");
    ReadEach(xml, "NVE", prod.NVE, ReadNVE);
    prod.EXTIPI = xml.ReadText("EXTIPI");
    prod.CFOP = xml.ReadDigits("CFOP");
    prod.uCom = xml.ReadText("uCom");
    prod.qCom = xml.ReadCurrency("qCom");
    // Unit prices, here and in vUnTrib, are read with ReadFloat, while quantities and totals use
    // ReadCurrency. Keep the two apart: the members' types and precision need not be the same.
    prod.vUnCom = xml.ReadFloat("vUnCom");
    prod.vProd = xml.ReadCurrency("vProd");
    prod.cEANTrib = xml.ReadText("cEANTrib");
    prod.uTrib = xml.ReadText("uTrib");
    prod.qTrib = xml.ReadCurrency("qTrib");
    prod.vUnTrib = xml.ReadFloat("vUnTrib");
    prod.vFrete = xml.ReadCurrency("vFrete");
    prod.vSeg = xml.ReadCurrency("vSeg");
    prod.vDesc = xml.ReadCurrency("vDesc");
    prod.vOutro = xml.ReadCurrency("vOutro");
    // Only a value of exactly 1 counts the item into the note's total. Anything else, 0 included,
    // gives itNaoSomaTotalNFe.
    prod.IndTot = xml.ReadCurrency("indTot") == 1 ? itSomaTotalNFe : itNaoSomaTotalNFe;
    ReadEach(xml, "DI", prod.DI, ReadDI);
    ReadEach(xml, "detExport", prod.detExport, ReadDetExport);
    prod.xPed = xml.ReadText("xPed");
    prod.nItemPed = xml.ReadInteger("nItemPed");
    prod.nFCI = xml.ReadText("nFCI");
    ReadGroup(xml, "veicProd", prod.veicProd, ReadVeicProd);
    ReadEach(xml, "med", prod.med, ReadMed);
    ReadEach(xml, "arma", prod.arma, ReadArma);
    ReadGroup(xml, "comb", prod.comb, ReadComb);
    prod.nRECOPI = xml.ReadText("nRECOPI");
}

// Writes straight into the item, because pDevol and vIPIDevol are members of it and not of a
// struct of their own. In a plain group vIPIDevol stands one level down, under IPI; otherwise it
// is read beside pDevol.
void ReadImpostoDevol(const XmlGroup& xml, TDetCollectionItem& item) {
    item.pDevol = xml.ReadCurrency("pDevol");
    item.vIPIDevol = (xml.IsPlain() ? xml.Find("IPI") : xml).ReadCurrency("vIPIDevol");
}

// The imposto group is opened here instead of through ReadGroup because ReadImposto also takes the
// direction.
void ReadDet(const XmlGroup& xml, TTipoNFe direction, TDetCollectionItem& item) {
    item.infAdProd = xml.ReadText("infAdProd");
    ReadGroup(xml, "prod", item.Prod, ReadProd);
    if (const XmlGroup taxes = xml.Find("imposto"))
        ReadImposto(taxes, direction, item.Imposto);
    ReadGroup(xml, "impostoDevol", item, ReadImpostoDevol);
}

} // namespace

void ReadItems(const XmlGroup& note, TNFe& nfe) {
    const std::vector<XmlGroup> items = note.FindAll("det");
    // Makes room once for the items already held plus the new ones, since the items are appended
    // and earlier ones are not cleared.
    nfe.Det.reserve(nfe.Det.size() + items.size());
    int position = 0;
    for (const XmlGroup& xml : items) {
        // The number must be one, but items are numbered by their position.
        ToInteger("nItem", xml.ReadAttribute("nItem"));
        TDetCollectionItem& item = nfe.Det.NewItem();
        // The increment comes first, so numbering starts at 1: two det groups marked "5" and "9"
        // become items 1 and 2.
        item.Prod.nItem = ++position;
        ReadDet(xml, nfe.Ide.tpNF, item);
    }
}

} // namespace emissor::core::reading
