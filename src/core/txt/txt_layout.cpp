/*
 * Builds the text that tells TxtRecords which records and fields a document of a given layout
 * version has. One table holds the rows of all three versions, each row flagged with the versions
 * it serves. TxtLayoutForVersion walks the table once, keeps the rows of the wanted version and
 * has AddLayoutLine spell each as a labelled, upper-case line. TxtRecords::Enter later picks lines
 * by that label, and Fill puts values into the marked items. The two sides share the markers
 * declared in txt_records.h, so the spelling here and the parsing there must change together.
 */
#include "core/txt/txt_layout.h"

#include "core/digits.h"
#include "core/txt/txt_records.h"
#include "platform/text.h"

#include <fmt/core.h>

namespace emissor::core {
namespace {

// One bit for each version, so that a row can serve several at once: k110 | k200 is 3, and 3 &
// k310 is 0, which keeps such a row out of a 3.10 layout. A further version needs a bit of its
// own, here and in VersionFlag.
constexpr unsigned k110 = 1;
constexpr unsigned k200 = 2;
constexpr unsigned k310 = 4;
// Adding a version here puts it on every row that uses kAll, so those rows have to hold for it
// too.
constexpr unsigned kAll = k110 | k200 | k310;

// One line of the layout: who it is for, which group brings it in and what it looks like. Several
// rows may share a group, and entering that group then adds a record for each of them. That is how
// alternatives work: "C01" brings both "C02|CNPJ" and "C02a|CPF", and the one whose field gets no
// value is left out of the final text.
struct Row {
    // A set of the bits above. When versions differ in a record's fields or in their order, each
    // variant has its own row, and the sets of those variants must not overlap, or the record
    // would come out twice.
    unsigned versions;
    /// The identifier under which the NF-e writer enters the group. A group's records come out in the order of its
    /// rows.
    std::string_view group;
    /// The segment's name, then its items: a field's tag, a literal number or the document's Id.
    std::string_view record;
};

// The order of items within a record is part of the format, because values are told apart only by
// their position between the bars. So "X03" has two rows that differ just in xMun|UF against
// UF|xMun, and "B01" has dhEmi for 3.10 where the others have dEmi. A group may lack rows for a
// version: "G50" exists only for 3.10, and entering it under 1.10 adds no record. Rows such as "W"
// have no fields and are written whenever their group is entered, and so is "A|3.10|^ID^", whose
// items are a literal and the identifier.
constexpr Row kRows[] = {
    {kAll, "B01", "NOTA FISCAL|1"},
    {k310, "B01", "A|3.10|^ID^"},
    {k310, "B01",
     "B|cUF|cNF|natOp|indPag|mod|serie|nNF|dhEmi|dhSaiEnt|tpNF|idDest|cMunFG|tpImp|tpEmis|cDV|tpAmb|finNFe|indFinal|"
     "indPres|procEmi|verProc|dhCont|xJust"},
    {k200, "B01", "A|2.00|^ID^"},
    {k200, "B01",
     "B|cUF|cNF|natOp|indPag|mod|serie|nNF|dEmi|dSaiEnt|hSaiEnt|tpNF|cMunFG|tpImp|tpEmis|cDV|tpAmb|finNFe|procEmi|"
     "verProc|dhCont|xJust"},
    {k110, "B01", "A|1.10|^ID^"},
    {k110, "B01",
     "B|cUF|cNF|natOp|indPag|mod|serie|nNF|dEmi|dSaiEnt|tpNF|cMunFG|tpImp|tpEmis|cDV|tpAmb|finNFe|procEmi|verProc"},
    {k310, "B12a", "BA02|refNFe"},
    {k110 | k200, "B12a", "B13|refNFe"},
    {k310, "B14", "BA03|cUF|AAMM|CNPJ|mod|serie|nNF"},
    {k110 | k200, "B14", "B14|cUF|AAMM|CNPJ|mod|serie|nNF"},
    {k310, "B20a", "BA10|cUF|AAMM|IE|mod|serie|nNF|refCTe"},
    {k310, "B20a", "B13|CNPJ"},
    {k310, "B20a", "B14|CPF"},
    {k200, "B20a", "B20a|cUF|AAMM|IE|mod|serie|nNF"},
    {k200, "B20a", "B20d|CNPJ"},
    {k200, "B20a", "B20e|CPF"},
    {k200, "B20a", "B20i|refCTe"},
    {k310, "B20j", "BA20|mod|nECF|nCOO"},
    {k200, "B20j", "B20j|mod|nECF|nCOO"},
    {k200 | k310, "C01", "C|xNome|xFant|IE|IEST|IM|CNAE|CRT"},
    {k110, "C01", "C|xNome|xFant|IE|IEST|IM|CNAE"},
    {kAll, "C01", "C02|CNPJ"},
    {kAll, "C01", "C02a|CPF"},
    {kAll, "C05", "C05|xLgr|nro|xCpl|xBairro|cMun|xMun|UF|CEP|cPais|xPais|fone"},
    {kAll, "D01", "D|CNPJ|xOrgao|matr|xAgente|fone|UF|nDAR|dEmi|vDAR|repEmi|dPag"},
    {k310, "E01", "E|xNome|indIEDest|IE|ISUF|IM|email"},
    {k200, "E01", "E|xNome|IE|ISUF|email"},
    {k110, "E01", "E|xNome|IE|ISUF"},
    {kAll, "E01", "E02|CNPJ"},
    {kAll, "E01", "E03|CPF"},
    {k310, "E01", "E03a|idEstrangeiro"},
    {kAll, "E05", "E05|xLgr|nro|xCpl|xBairro|cMun|xMun|UF|CEP|cPais|xPais|fone"},
    {k200 | k310, "F01", "F|xLgr|nro|xCpl|xBairro|cMun|xMun|UF"},
    {k200 | k310, "F01", "F02|CNPJ"},
    {k200 | k310, "F01", "F02a|CPF"},
    {k110, "F01", "F|CNPJ|xLgr|nro|xCpl|xBairro|cMun|xMun|UF"},
    {k200 | k310, "G01", "G|xLgr|nro|xCpl|xBairro|cMun|xMun|UF"},
    {k200 | k310, "G01", "G02|CNPJ"},
    {k200 | k310, "G01", "G02a|CPF"},
    {k110, "G01", "G|CNPJ|xLgr|nro|xCpl|xBairro|cMun|xMun|UF"},
    {k310, "G50", "GA02|CNPJ"},
    {k310, "G50", "GA03|CPF"},
    {kAll, "H01", "H|nItem|infAdProd"},
    {k200 | k310, "I01",
     "I|cProd|cEAN|xProd|NCM|EXTIPI|CFOP|uCom|qCom|vUnCom|vProd|cEANTrib|uTrib|qTrib|vUnTrib|vFrete|vSeg|vDesc|"
     "vOutro|indTot|xPed|nItemPed|nFCI"},
    {k110, "I01",
     "I|cProd|cEAN|xProd|NCM|EXTIPI|genero|CFOP|uCom|qCom|vUnCom|vProd|cEANTrib|uTrib|qTrib|vUnTrib|vFrete|vSeg|"
     "vDesc"},
    {k310, "I05A", "I05a|NVE"},
    {k310, "I18",
     "I18|nDI|dDI|xLocDesemb|UFDesemb|dDesemb|tpViaTransp|vAFRMM|tpIntermedio|CNPJ|UFTerceiro|cExportador"},
    {k110 | k200, "I18", "I18|nDI|dDI|xLocDesemb|UFDesemb|dDesemb|cExportador"},
    {k310, "I25", "I25|nAdicao|nSeqAdic|cFabricante|vDescDI|nDraw"},
    {k110 | k200, "I25", "I25|nAdicao|nSeqAdic|cFabricante|vDescDI"},
    {k310, "I50", "I50|nDraw"},
    {k310, "I52", "I52|nRE|chNFe|qExport"},
    {k310, "J01",
     "JA|tpOp|chassi|cCor|xCor|pot|cilin|pesoL|pesoB|nSerie|tpComb|nMotor|CMT|dist|anoMod|anoFab|tpPint|tpVeic|"
     "espVeic|VIN|condVeic|cMod|cCorDENATRAN|lota|tpRest"},
    {k200, "J01",
     "J|tpOp|chassi|cCor|xCor|pot|cilin|pesoL|pesoB|nSerie|tpComb|nMotor|CMT|dist|anoMod|anoFab|tpPint|tpVeic|"
     "espVeic|VIN|condVeic|cMod|cCorDENATRAN|lota|tpRest"},
    {k110, "J01",
     "J|tpOp|chassi|cCor|xCor|pot|CM3|pesoL|pesoB|nSerie|tpComb|nMotor|CMKG|dist|RENAVAM|anoMod|anoFab|tpPint|"
     "tpVeic|espVeic|VIN|condVeic|cMod"},
    {kAll, "K01", "K|nLote|qLote|dFab|dVal|vPMC"},
    {kAll, "L01", "L|tpArma|nSerie|nCano|descr"},
    {k310, "L01", "LA|cProdANP|pMixGN|CODIF|qTemp|UFCons"},
    {k200, "L01", "L01|cProdANP|CODIF|qTemp|UFCons"},
    {k110, "L01", "L01|cProdANP|CODIF|qTemp"},
    {k310, "L105", "LA07|qBCProd|vAliqProd|vCIDE"},
    {k110 | k200, "L105", "L105|qBCProd|vAliqProd|vCIDE"},
    {k110 | k200, "L109", "L109|vBCICMS|vICMS|vBCICMSST|vICMSST"},
    {k110 | k200, "L114", "L114|vBCICMSSTDest|vICMSSTDest"},
    {k110 | k200, "L117", "L117|vBCICMSSTCons|vICMSSTCons|UFCons"},
    {k310, "LB", "LB|nRECOPI"},
    {kAll, "M01", "M|vTotTrib"},
    {kAll, "N01", "N"},
    {kAll, "N02", "N02|orig|CST|modBC|vBC|pICMS|vICMS"},
    {kAll, "N03", "N03|orig|CST|modBC|vBC|pICMS|vICMS|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST"},
    {k310, "N04", "N04|orig|CST|modBC|pRedBC|vBC|pICMS|vICMS|vICMSDeson|motDesICMS"},
    {k110 | k200, "N04", "N04|orig|CST|modBC|pRedBC|vBC|pICMS|vICMS"},
    {k310, "N05", "N05|orig|CST|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|vICMSDeson|motDesICMS"},
    {k110 | k200, "N05", "N05|orig|CST|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST"},
    {k310, "N06", "N06|orig|CST|vICMSDeson|motDesICMS"},
    {k110 | k200, "N06", "N06|orig|CST"},
    {k310, "N07", "N07|orig|CST|modBC|pRedBC|vBC|pICMS|vICMSOp|pDif|vICMSDif|vICMS"},
    {k110 | k200, "N07", "N07|orig|CST|modBC|pRedBC|vBC|pICMS|vICMS"},
    {k200 | k310, "N08", "N08|orig|CST|vBCSTRet|vICMSSTRet"},
    {k110, "N08", "N08|orig|CST|vBCST|vICMSST"},
    {k310, "N09",
     "N09|orig|CST|modBC|pRedBC|vBC|pICMS|vICMS|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|vICMSDeson|motDesICMS"},
    {k110 | k200, "N09", "N09|orig|CST|modBC|pRedBC|vBC|pICMS|vICMS|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST"},
    {k310, "N10",
     "N10|orig|CST|modBC|vBC|pRedBC|pICMS|vICMS|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|vICMSDeson|motDesICMS"},
    {k200, "N10", "N10|orig|CST|modBC|pRedBC|vBC|pICMS|vICMS|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST"},
    {k110, "N10", "N10|orig|CST|modBC|vBC|pRedBC|pICMS|vICMS|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST"},
    {k310, "N10a",
     "N10a|orig|CST|modBC|vBC|pRedBC|pICMS|vICMS|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|pBCOp|UFST"},
    {k200, "N10a",
     "N10a|orig|CST|modBC|pRedBC|vBC|pICMS|vICMS|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|pBCOp|UFST"},
    {k200 | k310, "N10b", "N10b|orig|CST|vBCSTRet|vICMSSTRet|vBCSTDest|vICMSSTDest"},
    {k200 | k310, "N10c", "N10c|orig|CSOSN|pCredSN|vCredICMSSN"},
    {k200 | k310, "N10d", "N10d|orig|CSOSN"},
    {k200 | k310, "N10e", "N10e|orig|CSOSN|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|pCredSN|vCredICMSSN"},
    {k200 | k310, "N10f", "N10f|orig|CSOSN|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST"},
    {k310, "N10g", "N10g|orig|CSOSN|vBCSTRet|vICMSSTRet"},
    {k200, "N10g", "N10g|orig|CSOSN|modBCST|vBCSTRet|vICMSSTRet"},
    {k200 | k310, "N10h",
     "N10h|orig|CSOSN|modBC|vBC|pRedBC|pICMS|vICMS|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|pCredSN|vCredICMSSN"},
    {kAll, "O01", "O|clEnq|CNPJProd|cSelo|qSelo|cEnq"},
    {k310, "O07", "O07|CST"},
    {k110 | k200, "O07", "O07|CST|vIPI"},
    {kAll, "O07", "O10|vBC|pIPI"},
    {k310, "O07", "O11|qUnid|vUnid|vIPI"},
    {k110 | k200, "O07", "O11|qUnid|vUnid"},
    {kAll, "O08", "O08|CST"},
    {kAll, "P01", "P|vBC|vDespAdu|vII|vIOF"},
    {kAll, "Q01", "Q"},
    {kAll, "Q02", "Q02|CST|vBC|pPIS|vPIS"},
    {kAll, "Q03", "Q03|CST|qBCProd|vAliqProd|vPIS"},
    {kAll, "Q04", "Q04|CST"},
    {kAll, "Q05", "Q05|CST|vPIS"},
    {kAll, "Q05", "Q07|vBC|pPIS"},
    {kAll, "Q05", "Q10|qBCProd|vAliqProd"},
    {kAll, "R01", "R|vPIS"},
    {kAll, "R01", "R02|vBC|pPIS"},
    {kAll, "R01", "R04|qBCProd|vAliqProd"},
    {kAll, "S01", "S"},
    {kAll, "S02", "S02|CST|vBC|pCOFINS|vCOFINS"},
    {kAll, "S03", "S03|CST|qBCProd|vAliqProd|vCOFINS"},
    {kAll, "S04", "S04|CST"},
    {kAll, "S05", "S05|CST|vCOFINS"},
    {kAll, "S05", "S07|vBC|pCOFINS"},
    {kAll, "S05", "S09|qBCProd|vAliqProd"},
    {kAll, "T01", "T|vCOFINS"},
    {kAll, "T01", "T02|vBC|pCOFINS"},
    {kAll, "T01", "T04|qBCProd|vAliqProd"},
    {k310, "U01",
     "U|vBC|vAliq|vISSQN|cMunFG|cListServ|vDeducao|vOutro|vDescIncond|vDescCond|vISSRet|indISS|cServico|cMun|cPais|"
     "nProcesso|indIncentivo"},
    {k200, "U01", "U|vBC|vAliq|vISSQN|cMunFG|cListServ|cSitTrib"},
    {k110, "U01", "U|vBC|vAliq|vISSQN|cMunFG|cListServ"},
    {k310, "U50", "UA|impostoDevol|pDevol|IPI|vIPIDevol"},
    {kAll, "W01", "W"},
    {k310, "W02",
     "W02|vBC|vICMS|vICMSDeson|vBCST|vST|vProd|vFrete|vSeg|vDesc|vII|vIPI|vPIS|vCOFINS|vOutro|vNF|vTotTrib"},
    {k110 | k200, "W02", "W02|vBC|vICMS|vBCST|vST|vProd|vFrete|vSeg|vDesc|vII|vIPI|vPIS|vCOFINS|vOutro|vNF|vTotTrib"},
    {k310, "W17", "W17|vServ|vBC|vISS|vPIS|vCOFINS|dCompet|vDeducao|vOutro|vDescIncond|vDescCond|vISSRet|cRegTrib"},
    {k110 | k200, "W17", "W17|vServ|vBC|vISS|vPIS|vCOFINS"},
    {kAll, "W23", "W23|vRetPIS|vRetCOFINS|vRetCSLL|vBCIRRF|vIRRF|vBCRetPrev|vRetPrev"},
    {kAll, "X01", "X|modFrete"},
    {k310, "X03", "X03|xNome|IE|xEnder|xMun|UF"},
    {k110 | k200, "X03", "X03|xNome|IE|xEnder|UF|xMun"},
    {kAll, "X03", "X04|CNPJ"},
    {kAll, "X03", "X05|CPF"},
    {kAll, "X11", "X11|vServ|vBCRet|pICMSRet|vICMSRet|CFOP|cMunFG"},
    {kAll, "X18", "X18|placa|UF|RNTC"},
    {k310, "X22", "X22|placa|UF|RNTC|vagao|balsa"},
    {k110 | k200, "X22", "X22|placa|UF|RNTC"},
    {kAll, "X26", "X26|qVol|esp|marca|nVol|pesoL|pesoB"},
    {kAll, "X33", "X33|nLacre"},
    {kAll, "Y01", "Y"},
    {kAll, "Y02", "Y02|nFat|vOrig|vDesc|vLiq"},
    {kAll, "Y07", "Y07|nDup|dVenc|vDup"},
    {k310, "YA01", "YA|tPag|vPag|card|CNPJ|tBand|cAut"},
    {kAll, "Z01", "Z|infAdFisco|infCpl"},
    {kAll, "Z04", "Z04|xCampo|xTexto"},
    {k200 | k310, "Z07", "Z07|xCampo|xTexto"},
    {kAll, "Z10", "Z10|nProc|indProc"},
    {k310, "ZA01", "ZA|UFSaidaPais|xLocExporta|xLocDespacho"},
    {k110 | k200, "ZA01", "ZA|UFEmbarq|xLocEmbarq"},
    {kAll, "ZB01", "ZB|xNEmp|xPed|xCont"},
    {k310, "ZC01", "ZC|safra|ref|qTotMes|qTotAnt|qTotGer|vFor|vTotDed|vLiqFor"},
    {k310, "ZC04", "ZC04|dia|qtde"},
    {k310, "ZC10", "ZC10|xDed|vDed"},
};

// Maps the version's text to its bit by exact comparison, so "3.1" or "3.10 " is unknown. Unknown
// text gives 0, which shares no bit with any row.
unsigned VersionFlag(std::string_view version) {
    if (version == "1.10")
        return k110;
    if (version == "2.00")
        return k200;
    return version == "3.10" ? k310 : 0;
}

// Turns a row into the form that TxtRecords::ParseLine reads. The row {kAll, "C01", "C02a|CPF"}
// becomes "<C01> C02A|CPF¨" followed by CR LF. The label in angle brackets serves only to find the
// line and never reaches the document.
void AddLayoutLine(std::string& layout, const Row& row) {
    // The first piece is the segment's name and gets no mark. A row such as "N" has only that
    // piece, so the loop below does not run.
    std::vector<std::string> pieces = platform::Split(row.record, '|');
    // Whatever is neither a number nor the identifier marker is a field and gets the placeholder
    // mark. In "A|3.10|^ID^" nothing is marked, while in "H|nItem|infAdProd" both items are. Only
    // the first character decides what a number is, so a field's tag must not begin with a digit.
    // Items must not be empty either, since front() needs a character to read.
    for (auto item = pieces.begin() + 1; item != pieces.end(); ++item)
        if (!IsDigit(item->front()) && *item != kTxtIdentifierMarker)
            *item += kTxtPlaceholderMark;
    // Upper case goes over the label, the segment and the tags alike. TxtRecords::Fill raises the
    // tag it is given in the same way, and SegmentName turns the last letter of "C02A" small
    // again. Tags that differ only in case would therefore be one and the same field.
    layout += platform::ToUpper(fmt::format("<{}> {}\r\n", row.group, platform::Join(pieces, "|")));
}

} // namespace

// Gives one string with a line for each matching row, in table order. Enter takes the lines one by
// one and without their CR LF: a CR left at the end would hide the last item's placeholder mark,
// and that field would be read as a literal.
std::string TxtLayoutForVersion(std::string_view version) {
    std::string layout;
    // The filter keeps the table's order, so rows of different versions can stand side by side
    // without disturbing each other. For "2.00", the group "B01" yields "NOTA FISCAL", then "A",
    // then "B", although the 3.10 rows stand between the first two. For an unknown version each
    // test is against 0 and the layout stays empty.
    for (const Row& row : kRows)
        if (row.versions & VersionFlag(version))
            AddLayoutLine(layout, row);
    return layout;
}

} // namespace emissor::core
