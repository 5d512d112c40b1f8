/*
 * Reads the totals, the billing and the payments of a note into nfe. ReadTotalsAndBilling asks
 * once whether the layout is at least 3.00 and uses the answer twice: for the later service-tax
 * totals and for the payments. So nfe.infNFe must be filled before it is called. Amounts are taken
 * as the XML states them; they are neither added up from the items nor compared with them.
 */
#include "core/nfe/reading/groups.h"

namespace emissor::core::reading {
namespace {

void ReadICMSTot(const XmlGroup& xml, TICMSTot& total) {
    total.vBC = xml.ReadCurrency("vBC");
    total.vICMS = xml.ReadCurrency("vICMS");
    total.vICMSDeson = xml.ReadCurrency("vICMSDeson");
    total.vBCST = xml.ReadCurrency("vBCST");
    total.vST = xml.ReadCurrency("vST");
    total.vProd = xml.ReadCurrency("vProd");
    total.vFrete = xml.ReadCurrency("vFrete");
    total.vSeg = xml.ReadCurrency("vSeg");
    total.vDesc = xml.ReadCurrency("vDesc");
    total.vII = xml.ReadCurrency("vII");
    total.vIPI = xml.ReadCurrency("vIPI");
    total.vPIS = xml.ReadCurrency("vPIS");
    total.vCOFINS = xml.ReadCurrency("vCOFINS");
    total.vOutro = xml.ReadCurrency("vOutro");
    total.vNF = xml.ReadCurrency("vNF");
    total.vTotTrib = xml.ReadCurrency("vTotTrib");
}

void ReadISSQNtot(const XmlGroup& xml, bool from300, TISSQNtot& total) {
    total.vServ = xml.ReadCurrency("vServ");
    total.vBC = xml.ReadCurrency("vBC");
    total.vISS = xml.ReadCurrency("vISS");
    total.vPIS = xml.ReadCurrency("vPIS");
    total.vCOFINS = xml.ReadCurrency("vCOFINS");
    // Everything past this point is read only from layout 3.00 on. For an older note those members
    // keep the values they had, which in a fresh struct are the defaults.
    if (!from300)
        return;
    total.dCompet = xml.ReadDate("dCompet");
    total.vDeducao = xml.ReadCurrency("vDeducao");
    total.vOutro = xml.ReadCurrency("vOutro");
    total.vDescIncond = xml.ReadCurrency("vDescIncond");
    total.vDescCond = xml.ReadCurrency("vDescCond");
    total.vISSRet = xml.ReadCurrency("vISSRet");
    total.cRegTrib = CodeToRegTribISSQN(xml.ReadText("cRegTrib"));
}

void ReadRetTrib(const XmlGroup& xml, TretTrib& held) {
    held.vRetPIS = xml.ReadCurrency("vRetPIS");
    held.vRetCOFINS = xml.ReadCurrency("vRetCOFINS");
    held.vRetCSLL = xml.ReadCurrency("vRetCSLL");
    held.vBCIRRF = xml.ReadCurrency("vBCIRRF");
    held.vIRRF = xml.ReadCurrency("vIRRF");
    held.vBCRetPrev = xml.ReadCurrency("vBCRetPrev");
    held.vRetPrev = xml.ReadCurrency("vRetPrev");
}

void ReadFat(const XmlGroup& xml, TFat& fat) {
    fat.nFat = xml.ReadText("nFat");
    fat.vOrig = xml.ReadCurrency("vOrig");
    fat.vDesc = xml.ReadCurrency("vDesc");
    fat.vLiq = xml.ReadCurrency("vLiq");
}

void ReadDup(const XmlGroup& xml, TDupCollectionItem& dup) {
    dup.nDup = xml.ReadText("nDup");
    dup.dVenc = xml.ReadDate("dVenc");
    dup.vDup = xml.ReadCurrency("vDup");
}

// The invoice is a single group, while instalments repeat and are added to cobr.Dup one by one.
void ReadCobr(const XmlGroup& xml, TCobr& cobr) {
    ReadGroup(xml, "fat", cobr.Fat, ReadFat);
    ReadEach(xml, "dup", cobr.Dup, ReadDup);
}

// Takes the whole payment as its target, because the card details are members of the payment and
// not of a nested struct. ReadPag calls it after reading tPag and vPag, which it leaves alone.
void ReadCard(const XmlGroup& xml, TpagCollectionItem& payment) {
    payment.CNPJ = xml.ReadText("CNPJ");
    payment.tBand = CodeToBandeiraCartao(xml.ReadText("tBand"));
    payment.cAut = xml.ReadText("cAut");
}

void ReadPag(const XmlGroup& xml, TpagCollectionItem& payment) {
    payment.tPag = CodeToFormaPagamento(xml.ReadText("tPag"));
    payment.vPag = xml.ReadCurrency("vPag");
    ReadGroup(xml, "card", payment, ReadCard);
}

} // namespace

void ReadTotalsAndBilling(const XmlGroup& note, TNFe& nfe) {
    const bool from300 = nfe.infNFe.IsAtLeast(3.00);
    // The result is not tested here: the three reads below are made on it either way, so they rely
    // on a group that was not found behaving as one without children.
    const XmlGroup total = note.Find("total");
    ReadGroup(total, "ICMSTot", nfe.Total.ICMSTot, ReadICMSTot);
    // Opened by hand because ReadISSQNtot also needs the version flag, which ReadGroup has no way
    // to pass on.
    if (const XmlGroup xml = total.Find("ISSQNtot"))
        ReadISSQNtot(xml, from300, nfe.Total.ISSQNtot);
    ReadGroup(total, "retTrib", nfe.Total.retTrib, ReadRetTrib);
    ReadGroup(note, "cobr", nfe.Cobr, ReadCobr);
    // In older layouts the payments are not looked for, and nfe.pag stays as it was.
    if (from300)
        ReadEach(note, "pag", nfe.pag, ReadPag);
}

} // namespace emissor::core::reading
