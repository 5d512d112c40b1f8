/*
 * Fills the tax record of one item from its imposto group. ReadImposto is the entry point and
 * passes each tax's child group to a small reader that copies elements into the matching struct.
 * ICMS, PIS and COFINS first go through TaxForm and take their fields from the group it returns.
 * Two CST values depend on order: the ICMS one is refined once its amounts are in, and the IPI one
 * starts as a default that a subgroup may replace.
 */
#include "core/nfe/reading/groups.h"

namespace emissor::core::reading {
namespace {

/// ICMSPart and ICMSST carry the same codes as the plain groups.
TCSTIcms ResolveCSTIcms(const XmlGroup& xml, const TICMS& icms) {
    // A filled UFST is what sets cstPart10 apart from cst10: CST 10 with UFST "SP" gives
    // cstPart10, while an empty UFST leaves it cst10.
    if (icms.CST == cst10 && !icms.UFST.empty())
        return cstPart10;
    if (icms.CST == cst90 && !icms.UFST.empty())
        return cstPart90;
    // One positive amount is enough: cst41 with vBCSTRet at 100.00 gives cstRep41. With all four
    // at zero it still does if the group has an ICMSST child. A code other than cst41 is returned
    // as read, whatever the amounts.
    const bool passedOn = icms.vBCSTRet > 0 || icms.vICMSSTRet > 0 || icms.vBCSTDest > 0 || icms.vICMSSTDest > 0;
    if (icms.CST == cst41 && (passedOn || xml.Find("ICMSST")))
        return cstRep41;
    return icms.CST;
}

// Reads the fields of all the forms in one pass, without branching on the code. Both group and xml
// are kept because ICMSST is looked for in the outer group, not in what TaxForm returned.
void ReadICMS(const XmlGroup& group, TICMS& icms) {
    const XmlGroup xml = TaxForm(group);
    icms.orig = CodeToOrigemMercadoria(xml.ReadText("orig"));
    icms.CST = CodeToCSTIcms(xml.ReadText("CST"));
    // Going through an integer drops leading zeros before the lookup, so "0102" is looked up as
    // "102".
    icms.CSOSN = CodeToCSOSNIcms(std::to_string(xml.ReadInteger("CSOSN")));
    icms.modBC = CodeToDeterminacaoBaseIcms(xml.ReadText("modBC"));
    icms.pRedBC = xml.ReadCurrency("pRedBC");
    icms.vBC = xml.ReadCurrency("vBC");
    icms.pICMS = xml.ReadCurrency("pICMS");
    icms.vICMSOp = xml.ReadCurrency("vICMSOp");
    icms.pDif = xml.ReadCurrency("pDif");
    icms.vICMSDif = xml.ReadCurrency("vICMSDif");
    icms.vICMS = xml.ReadCurrency("vICMS");
    icms.modBCST = CodeToDeterminacaoBaseIcmsST(xml.ReadText("modBCST"));
    icms.pMVAST = xml.ReadCurrency("pMVAST");
    icms.pRedBCST = xml.ReadCurrency("pRedBCST");
    icms.vBCST = xml.ReadCurrency("vBCST");
    icms.pICMSST = xml.ReadCurrency("pICMSST");
    icms.vICMSST = xml.ReadCurrency("vICMSST");
    icms.UFST = xml.ReadText("UFST");
    icms.pBCOp = xml.ReadCurrency("pBCOp");
    icms.vBCSTRet = xml.ReadCurrency("vBCSTRet");
    icms.vICMSSTRet = xml.ReadCurrency("vICMSSTRet");
    icms.vICMSDeson = xml.ReadCurrency("vICMSDeson");
    icms.motDesICMS = CodeToMotivoDesoneracaoICMS(xml.ReadText("motDesICMS"));
    icms.pCredSN = xml.ReadCurrency("pCredSN");
    icms.vCredICMSSN = xml.ReadCurrency("vCredICMSSN");
    icms.vBCSTDest = xml.ReadCurrency("vBCSTDest");
    icms.vICMSSTDest = xml.ReadCurrency("vICMSSTDest");
    // Has to stay last, since it judges by the CST, UFST and amounts assigned above.
    icms.CST = ResolveCSTIcms(group, icms);
}

void ReadIPITrib(const XmlGroup& xml, TIPI& ipi) {
    ipi.CST = CodeToCstIpi(xml.ReadText("CST"));
    ipi.vBC = xml.ReadCurrency("vBC");
    ipi.qUnid = xml.ReadCurrency("qUnid");
    ipi.vUnid = xml.ReadCurrency("vUnid");
    ipi.pIPI = xml.ReadCurrency("pIPI");
    ipi.vIPI = xml.ReadCurrency("vIPI");
}

void ReadIPINT(const XmlGroup& xml, TIPI& ipi) {
    ipi.CST = CodeToCstIpi(xml.ReadText("CST"));
}

// Gives the CST a starting value from the direction: ipi53 for tnEntrada, ipi03 for anything else.
// Run after ReadIPITrib or ReadIPINT, it would overwrite the code they had read.
void ReadIPI(const XmlGroup& xml, TTipoNFe direction, TIPI& ipi) {
    ipi.clEnq = xml.ReadText("clEnq");
    ipi.CNPJProd = xml.ReadText("CNPJProd");
    ipi.cSelo = xml.ReadText("cSelo");
    ipi.qSelo = xml.ReadInteger("qSelo");
    ipi.cEnq = xml.ReadText("cEnq");
    ipi.CST = direction == tnEntrada ? ipi53 : ipi03;
}

void ReadII(const XmlGroup& xml, TII& ii) {
    ii.vBc = xml.ReadCurrency("vBC");
    ii.vDespAdu = xml.ReadCurrency("vDespAdu");
    ii.vII = xml.ReadCurrency("vII");
    ii.vIOF = xml.ReadCurrency("vIOF");
}

// Rate fields and quantity fields are both read, whichever of them the CST calls for.
void ReadPIS(const XmlGroup& group, TPIS& pis) {
    const XmlGroup xml = TaxForm(group);
    pis.CST = CodeToCstPis(xml.ReadText("CST"));
    pis.vBC = xml.ReadCurrency("vBC");
    pis.pPIS = xml.ReadCurrency("pPIS");
    pis.vPIS = xml.ReadCurrency("vPIS");
    pis.qBCProd = xml.ReadCurrency("qBCProd");
    pis.vAliqProd = xml.ReadCurrency("vAliqProd");
}

// Unlike ReadPIS there is no TaxForm step: the fields are taken straight from the group passed in.
void ReadPISST(const XmlGroup& xml, TPISST& pis) {
    pis.vBc = xml.ReadCurrency("vBC");
    pis.pPis = xml.ReadCurrency("pPIS");
    pis.qBCProd = xml.ReadCurrency("qBCProd");
    pis.vAliqProd = xml.ReadCurrency("vAliqProd");
    pis.vPIS = xml.ReadCurrency("vPIS");
}

void ReadCOFINS(const XmlGroup& group, TCOFINS& cofins) {
    const XmlGroup xml = TaxForm(group);
    cofins.CST = CodeToCstCofins(xml.ReadText("CST"));
    cofins.vBC = xml.ReadCurrency("vBC");
    cofins.pCOFINS = xml.ReadCurrency("pCOFINS");
    cofins.vCOFINS = xml.ReadCurrency("vCOFINS");
    cofins.qBCProd = xml.ReadCurrency("qBCProd");
    cofins.vAliqProd = xml.ReadCurrency("vAliqProd");
}

void ReadCOFINSST(const XmlGroup& xml, TCOFINSST& cofins) {
    cofins.vBC = xml.ReadCurrency("vBC");
    cofins.pCOFINS = xml.ReadCurrency("pCOFINS");
    cofins.qBCProd = xml.ReadCurrency("qBCProd");
    cofins.vAliqProd = xml.ReadCurrency("vAliqProd");
    cofins.vCOFINS = xml.ReadCurrency("vCOFINS");
}

void ReadISSQN(const XmlGroup& xml, TISSQN& iss) {
    iss.vBC = xml.ReadCurrency("vBC");
    iss.vAliq = xml.ReadCurrency("vAliq");
    iss.vISSQN = xml.ReadCurrency("vISSQN");
    iss.cMunFG = xml.ReadInteger("cMunFG");
    iss.cListServ = xml.ReadText("cListServ");
    iss.cSitTrib = CodeToISSQNcSitTrib(xml.ReadText("cSitTrib"));
    iss.vDeducao = xml.ReadCurrency("vDeducao");
    iss.vOutro = xml.ReadCurrency("vOutro");
    iss.vDescIncond = xml.ReadCurrency("vDescIncond");
    iss.vDescCond = xml.ReadCurrency("vDescCond");
    iss.vISSRet = xml.ReadCurrency("vISSRet");
    iss.indISS = CodeToIndISS(xml.ReadText("indISS"));
    iss.cServico = xml.ReadText("cServico");
    iss.cMun = xml.ReadInteger("cMun");
    iss.cPais = xml.ReadInteger("cPais");
    iss.nProcesso = xml.ReadText("nProcesso");
    iss.indIncentivo = CodeToIndIncentivo(xml.ReadText("indIncentivo"));
}

} // namespace

void ReadImposto(const XmlGroup& xml, TTipoNFe direction, TImposto& taxes) {
    taxes.vTotTrib = xml.ReadCurrency("vTotTrib");
    ReadGroup(xml, "ICMS", taxes.ICMS, ReadICMS);
    // Opened by hand because ReadIPI needs the direction, which the two-argument readers given to
    // ReadGroup do not take. The subgroups follow it so that their CST wins over the default.
    if (const XmlGroup ipi = xml.Find("IPI")) {
        ReadIPI(ipi, direction, taxes.IPI);
        ReadGroup(ipi, "IPITrib", taxes.IPI, ReadIPITrib);
        ReadGroup(ipi, "IPINT", taxes.IPI, ReadIPINT);
    }
    ReadGroup(xml, "II", taxes.II, ReadII);
    ReadGroup(xml, "PIS", taxes.PIS, ReadPIS);
    ReadGroup(xml, "PISST", taxes.PISST, ReadPISST);
    ReadGroup(xml, "COFINS", taxes.COFINS, ReadCOFINS);
    ReadGroup(xml, "COFINSST", taxes.COFINSST, ReadCOFINSST);
    ReadGroup(xml, "ISSQN", taxes.ISSQN, ReadISSQN);
}

} // namespace emissor::core::reading
