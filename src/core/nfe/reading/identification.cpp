#include "core/nfe/reading/groups.h"

#include "core/access_key.h"

namespace emissor::core::reading {
namespace {

void ReadRefNF(const XmlGroup& xml, TRefNF& ref) {
    ref.cUF = xml.ReadInteger("cUF");
    ref.AAMM = xml.ReadDigits("AAMM");
    ref.CNPJ = xml.ReadDigits("CNPJ");
    ref.modelo = xml.ReadInteger("mod");
    ref.serie = xml.ReadInteger("serie");
    ref.nNF = xml.ReadInteger("nNF");
}

void ReadRefNFP(const XmlGroup& xml, TRefNFP& ref) {
    ref.cUF = xml.ReadInteger("cUF");
    ref.AAMM = xml.ReadDigits("AAMM");
    ref.CNPJCPF = xml.ReadCNPJCPF();
    ref.IE = xml.ReadDigits("IE");
    ref.modelo = std::to_string(xml.ReadInteger("mod"));
    ref.serie = xml.ReadInteger("serie");
    ref.nNF = xml.ReadInteger("nNF");
}

void ReadRefECF(const XmlGroup& xml, TRefECF& ref) {
    ref.modelo = CodeToECFModRef(xml.ReadText("mod"));
    ref.nECF = xml.ReadText("nECF");
    ref.nCOO = xml.ReadText("nCOO");
}

void ReadNFref(const XmlGroup& xml, TNFrefCollectionItem& item) {
    item.refNFe = xml.ReadDigits("refNFe");
    item.refCTe = xml.ReadDigits("refCTe");
    ReadGroup(xml, "refNF", item.RefNF, ReadRefNF);
    ReadGroup(xml, "refNFP", item.RefNFP, ReadRefNFP);
    ReadGroup(xml, "refECF", item.RefECF, ReadRefECF);
}

void ReadIde(const XmlGroup& xml, bool from300, TIde& ide) {
    ide.cUF = xml.ReadInteger("cUF");
    ide.cNF = xml.ReadInteger("cNF");
    // Left at 0, it would ask for a new random code when the note is written again.
    if (ide.cNF == 0)
        ide.cNF = kZeroNumericCode;
    ide.natOp = xml.ReadText("natOp");
    ide.indPag = CodeToIndicadorPagamento(xml.ReadText("indPag"));
    ide.modelo = xml.ReadInteger("mod");
    ide.serie = xml.ReadInteger("serie");
    ide.nNF = xml.ReadInteger("nNF");
    if (from300) {
        ide.dEmi = xml.ReadDateTime("dhEmi");
        ide.dSaiEnt = xml.ReadDateTime("dhSaiEnt");
        ide.idDest = CodeToDestinoOperacao(xml.ReadText("idDest"));
        ide.indFinal = CodeToConsumidorFinal(xml.ReadText("indFinal"));
        ide.indPres = CodeToPresencaComprador(xml.ReadText("indPres"));
    } else {
        ide.dEmi = xml.ReadDate("dEmi");
        ide.dSaiEnt = xml.ReadDate("dSaiEnt");
        ide.hSaiEnt = xml.ReadTime("hSaiEnt");
    }
    ide.tpNF = CodeToTipoNFe(xml.ReadText("tpNF"));
    ide.cMunFG = xml.ReadInteger("cMunFG");
    ide.tpImp = CodeToTipoImpressao(xml.ReadText("tpImp"));
    ide.tpEmis = CodeToTipoEmissao(xml.ReadText("tpEmis"));
    ide.cDV = xml.ReadInteger("cDV");
    ide.tpAmb = CodeToTipoAmbiente(xml.ReadText("tpAmb"));
    ide.finNFe = CodeToFinalidadeNFe(xml.ReadText("finNFe"));
    ide.procEmi = CodeToProcessoEmissao(xml.ReadText("procEmi"));
    ide.verProc = xml.ReadText("verProc");
    ide.dhCont = xml.ReadDateTime("dhCont");
    ide.xJust = xml.ReadText("xJust");
    ReadEach(xml, "NFref", ide.NFref, ReadNFref);
}

} // namespace

void ReadIdentification(const XmlGroup& note, TNFe& nfe) {
    if (const XmlGroup xml = note.Find("ide"))
        ReadIde(xml, nfe.infNFe.IsAtLeast(3.00), nfe.Ide);
}

} // namespace emissor::core::reading
