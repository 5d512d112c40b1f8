/*
 * Builds notes that together fill the optional groups of the layout, and writes them for
 * inspection. NotesWithEveryGroup starts from SampleNote and lets the Add helpers fill in document
 * groups, special goods and tax variants. Write turns a note into XML and alerts, and the methods
 * of Written search that XML again. Groups that shut each other out are spread over several items
 * or notes.
 */
#include "core/nfe/notes.h"

#include "core/xml/xml_group.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace emissor::test {
namespace {

using namespace core;

const TDateTime kDay = TDateTime::From({2015, 5, 20});
const TDateTime kLaterDay = TDateTime::From({2015, 6, 2});

// Appends a copy of the sample item and numbers it by the count after the append, so numbers run
// on from the items already there. The callers finish with the returned reference before they add
// another item, which matters if the list moves its items as it grows.
TDetCollectionItem& AddItem(TNFe& note) {
    note.Det.push_back(SampleNote({.items = 1}).Det.front());
    note.Det.back().Prod.nItem = note.Det.Count();
    return note.Det.back();
}

void AddDocumentGroups(TNFe& note) {
    // Twenty hours can carry the exit into the next day. The time is taken from the same moment,
    // so date and time of the exit agree.
    note.Ide.dSaiEnt = note.Ide.dEmi + std::chrono::hours(20);
    note.Ide.hSaiEnt = note.Ide.dSaiEnt.TimePart();
    // A contingency form goes together with the moment it began, here an hour before the emission,
    // and a reason.
    note.Ide.tpEmis = teFSDA;
    note.Ide.dhCont = note.Ide.dEmi - std::chrono::hours(1);
    note.Ide.xJust = "Serviço da autoridade fora do ar";
    // One entry for each way to refer to a document. The first fills both refNFe and refCTe.
    note.Ide.NFref = {
        {.refNFe = kOtherKey, .refCTe = kOtherKey},
        {.RefNF = {35, "1505", kSampleRecipientCNPJ, 1, 2, 300}},
        {.RefNFP = {31, "1504", "52998224725", "ISENTO", "04", 3, 41}},
        {.RefECF = {ECFModRef2D, "7", "1234"}},
    };
    note.Emit.IEST = "123456789";
    note.Emit.IM = "778899";
    note.Emit.CNAE = "4639701";
    note.Avulsa = {
        "46377222000129", "Secretaria da Fazenda", "8841", "Ana Lima", "1132433400", "SP", "55", kDay, 12, "Posto 3",
        kLaterDay};
    note.Dest.ISUF = "100698107";
    note.Dest.IM = "445566";
    note.Retirada = {"52998224725", "Rua do Porto", "7", "Galpão B", "Valongo", 3548500, "Santos", "SP"};
    // The document number stays empty here, while the pickup address above has a CPF.
    note.Entrega = {"", "Estrada Velha", "S/N", "Sítio", "Rural", 3509502, "Campinas", "SP"};
    note.autXML = {{kSampleRecipientCNPJ}, {"52998224725"}};
    note.Total.ICMSTot.vTotTrib = 31;
    note.Total.ISSQNtot = {100, 90, 5, 1, 3, kDay, 10, 11, 12, 13, 14, RTISSCooperativa};
    note.Total.retTrib = {1, 2, 3, 4, 5, 6, 7};
    note.Transp.retTransp = {200, 180, 12, Money(21.6), "5352", 3550308};
    note.Transp.Reboque = {{"REB1234", "SP", "87654321"}, {"REB5678", "PR"}};
    note.Transp.Vol.push_back({2, "Palete", "São Bento", "1-2", Money(1.25), Money(1.5), {{"L1"}, {"L2"}}});
    note.Cobr.Fat.vDesc = 1;
    // The texts hold angle brackets, an ampersand, quotes, a tab and outer blanks, so the writer's
    // escaping and trimming have something to act on.
    note.InfAdic = {"Regime especial",
                    "Pedido <77> & \"78\"",
                    {{" Coleção \"A\"\t", "Verão"}},
                    {{"Posto", "3"}},
                    {{"2015/44", ipJusticaFederal}}};
    note.compra = {"2015NE000123", "77", "Contrato 9"};
    // The quantities have nine decimals, more than an amount carries, so the rounding of the
    // writer shows. Day 31 has a quantity of zero. The last values agree: 900 less the deduction
    // of 4 is 896.
    note.cana = {
        "2015/2016", "05/2015", {{1, Money(10.5)}, {31, 0}}, 10.123456789, 20, 30.123456789, {{"Taxa", 4}}, 900,
        4,           896};
}

// The first item fills the general product fields, and each kind of special goods then gets an
// item of its own.
void AddSpecialGoods(TNFe& note) {
    TProd& rich = AddItem(note).Prod;
    rich.cEAN = rich.cEANTrib = "7891000100103";
    rich.NVE = {{"AA0001"}, {"AB0002"}};
    rich.EXTIPI = "01";
    // Seven decimals on a large price show whether digits are lost on the way to the text.
    rich.vUnCom = 1234567.0123456;
    rich.vFrete = 1;
    rich.vSeg = 2;
    rich.vDesc = 3;
    rich.vOutro = 4;
    rich.IndTot = itNaoSomaTotalNFe;
    rich.DI = {{"21512345670",
                kDay,
                "Porto de Santos",
                "SP",
                kLaterDay,
                tvMaritima,
                25,
                tiContaOrdem,
                kSampleRecipientCNPJ,
                "RJ",
                "EXP-1",
                {{1, 2, "FAB-1", 3, "150000014"}, {2, 1, "FAB-2"}}}};
    // The second entry has only its first field, so the optional part appears once filled and once
    // empty.
    rich.detExport = {{"150000014", "150000001001", kOtherKey, 6}, {"150000014"}};
    rich.xPed = "PED-77";
    rich.nItemPed = 4;
    rich.nFCI = "B01F70AF-10BF-4B1F-848C-65FF57F616FE";
    rich.nRECOPI = "20150609143000123423";

    AddItem(note).Prod.veicProd = {toFaturamentoDireto,
                                   "9BWZZZ377VT004251",
                                   "0017",
                                   "Prata",
                                   "0104",
                                   "1598",
                                   "1050",
                                   "1480",
                                   "004251",
                                   "16",
                                   "CFZ123456",
                                   "0001.9500",
                                   "2465",
                                   2016,
                                   2015,
                                   "M",
                                   6,
                                   1,
                                   "N",
                                   cvSemiAcabado,
                                   "115001",
                                   "10",
                                   5,
                                   9};
    AddItem(note).Prod.med = {{"L-1", Money(1.5), kDay, kLaterDay, 30}, {"L-2", 2, kDay, kLaterDay, 31}};
    AddItem(note).Prod.arma = {{taUsoRestrito, "S123", "C456", "Pistola calibre 9 mm"}};
    AddItem(note).Prod.comb = {210203001, Money(12.5), "123456", Money(99.5), "SP", {100, Money(0.1), 10}};
}

// Adds one or more items per tax situation, so a failing group can be traced to its item. Amounts
// follow from their bases where a rate is given, such as 10 units at 0.25 for an IPI of 2.5.
void AddTaxVariants(TNFe& note) {
    for (const auto situation : {cst10, cst20, cst30, cst40, cst41, cst50, cst51, cst60, cst70, cst90}) {
        // Each situation comes twice, once with every common field filled and once bare. The first
        // shows which fields its group leaves out, the second what it writes when they are zero.
        AddItem(note).Imposto.ICMS = FullICMS(situation);
        AddItem(note).Imposto.ICMS = {.CST = situation};
    }
    AddItem(note).Imposto.ICMS = {.CST = cst60, .vBCSTRet = 50, .vICMSSTRet = 9};
    for (const auto situation : {cstPart10, cstPart90, cstRep41}) {
        AddItem(note).Imposto.ICMS = {.CST = situation, .UFST = "MG", .pBCOp = 100};
        TICMS& icms = AddItem(note).Imposto.ICMS = FullICMS(situation);
        icms.UFST = "MG";
        // FullICMS leaves these fields at zero, so they are set here for the situations that share
        // the tax with another state.
        icms.pBCOp = icms.vBCSTRet = icms.vICMSSTRet = icms.vBCSTDest = icms.vICMSSTDest = 40;
    }
    for (const auto& [situation, code] : kCstIpiCodes)
        AddItem(note).Imposto.IPI = {"A1", kSampleIssuerCNPJ, "9710-01", 12,        "", situation, 0,
                                     10,   Money(0.25),       0,         Money(2.5)};
    for (const auto& [situation, code] : kCstPisCodes) {
        // Code 05 is added only from layout 3.10 on.
        if (code == "05" && !note.infNFe.IsAtLeast(3.10))
            continue;
        TImposto& taxes = AddItem(note).Imposto;
        taxes.PIS.CST = situation;
        // The COFINS situation is looked up by the PIS code, so both taxes of an item carry the
        // same one.
        taxes.COFINS.CST = CodeToCstCofins(code);
    }
    // These taxes go by quantity, not by percentage: 10 units at 0.5 give the PIS of 5, and 10 at
    // 0.7 the COFINS of 7.
    TDetCollectionItem& byQuantity = AddItem(note);
    byQuantity.Imposto.PIS = {.CST = pis99, .vPIS = 5, .qBCProd = 10, .vAliqProd = Money(0.5)};
    byQuantity.Imposto.PISST = {.qBCProd = 10, .vAliqProd = Money(0.2), .vPIS = 2};
    byQuantity.Imposto.COFINS = {.CST = cof99, .vCOFINS = 7, .vAliqProd = Money(0.7), .qBCProd = 10};
    byQuantity.Imposto.COFINSST = {.qBCProd = 10, .vAliqProd = Money(0.9), .vCOFINS = 9};

    TDetCollectionItem& returned = AddItem(note);
    returned.Imposto.vTotTrib = 31;
    returned.Imposto.II = {100, 20, 14, 1};
    // The same two taxes by percentage: 2 and 3 percent of 100.
    returned.Imposto.PISST = {.vBc = 100, .pPis = 2, .vPIS = 2};
    returned.Imposto.COFINSST = {.vBC = 100, .pCOFINS = 3, .vCOFINS = 3};
    returned.pDevol = 100;
    returned.vIPIDevol = 5;
    returned.infAdProd = "Embalagem avariada";

    // The service code has its point from layout 3.10 on and is plain digits before.
    AddItem(note).Imposto.ISSQN = {100,
                                   5,
                                   5,
                                   3550308,
                                   note.infNFe.IsAtLeast(3.10) ? "14.01" : "1401",
                                   ISSQNcSitTribRETIDA,
                                   1,
                                   2,
                                   3,
                                   4,
                                   iirSim,
                                   6,
                                   iiExportacao,
                                   "07498",
                                   3509502,
                                   1058,
                                   "2015-1",
                                   iiNao};
}

TNFe SimplesNacionalExport(double layout) {
    // Starting with no items leaves only those added below, each with a CSOSN.
    TNFe note = SampleNote({.layout = layout, .items = 0});
    note.Emit.CRT = crtSimplesNacional;
    // A foreign buyer is known by idEstrangeiro, with neither CNPJ nor CPF.
    note.Dest = {.idEstrangeiro = "US-123456",
                 .xNome = "Harbor Foods",
                 .EnderDest = {.xLgr = "Main Street", .xBairro = "Downtown", .cPais = 2496, .xPais = "Estados Unidos"},
                 .indIEDest = inNaoContribuinte};
    note.Cobr = {};
    // Replacing the whole group drops the sample's other transport data, so the barge stands
    // alone.
    note.Transp = {.balsa = "Balsa 2"};
    note.exporta = {"SP", "Santos", "SP", "Porto de Santos", "Recinto 4"};
    for (const auto situation :
         {csosn101, csosn102, csosn103, csosn201, csosn202, csosn203, csosn300, csosn400, csosn500, csosn900}) {
        AddItem(note).Imposto.ICMS = {.CSOSN = situation};
        // The ICMS is filled as for a normal regime and then gets its CSOSN, which shows that the
        // CSOSN decides the group even with the other fields present.
        TICMS& icms = AddItem(note).Imposto.ICMS = FullICMS(cst00);
        icms.CSOSN = situation;
        icms.vICMSSTRet = 9;
    }
    return note;
}

// Renders the children of a group on one line, so a test can compare a whole group with one text.
// A leaf becomes name=value and a group name(...), worked out by recursion: b with 1 and c holding
// d with 2 give "b=1 c(d=2)". An element without children counts as a leaf even when it is empty.
std::string Flattened(const XmlGroup& group) {
    std::vector<std::string> parts;
    for (const XmlGroup& child : group.Children())
        parts.push_back(child.Children().empty() ? fmt::format("{}={}", child.Name(), child.ReadRaw(child.Name()))
                                                 : fmt::format("{}({})", child.Name(), Flattened(child)));
    return platform::Join(parts, " ");
}

} // namespace

// Fills the common ICMS fields whatever the situation, so the writer has to choose. The tax is 18
// percent of 200, or 36, and the ST tax is 25 percent of 480 less that 36, or 84. vICMS, vICMSOp
// and vICMSDif are 36, 37 and 38, so a mix-up between them is visible.
TICMS FullICMS(TCSTIcms situation) {
    return {.orig = oeEstrangeiraAdquiridaBrasil,
            .CST = situation,
            .modBC = dbiPauta,
            .pRedBC = Money(33.3333),
            .vBC = 200,
            .pICMS = 18,
            .vICMS = 36,
            .modBCST = dbisPauta,
            .pMVAST = Money(140.125),
            .pRedBCST = 10,
            .vBCST = 480,
            .pICMSST = 25,
            .vICMSST = 84,
            .motDesICMS = mdiOutros,
            .pCredSN = Money(2.56),
            .vCredICMSSN = 5,
            .vICMSDeson = 7,
            .vICMSOp = 37,
            .pDif = 100,
            .vICMSDif = 38};
}

// Gives three notes, and a fourth of model 65 from layout 3 on. Trailers, a wagon and a barge each
// need a note of their own, as do a Brazilian and a foreign buyer.
std::vector<TNFe> NotesWithEveryGroup(double layout) {
    TNFe sale = SampleNote({.layout = layout, .items = 1});
    AddDocumentGroups(sale);
    AddSpecialGoods(sale);
    AddTaxVariants(sale);

    TNFe byRail = SampleNote({.layout = layout, .items = 1});
    byRail.Dest.IE = "ISENTO";
    byRail.Transp = {.Transporta = {.CNPJCPF = "52998224725"}, .vagao = "Vagão 12"};

    std::vector<TNFe> notes{sale, byRail, SimplesNacionalExport(layout)};
    if (layout >= 3) {
        // The reference into the vector stays valid because nothing is appended after it.
        TNFe& retail = notes.emplace_back(SampleNote({.model = 65, .layout = layout}));
        // Clearing the PIS gives an item without that tax's data.
        retail.Det.front().Imposto.PIS = {};
        retail.pag.push_back({fpCartaoCredito, 10, kSampleRecipientCNPJ, bcMasterCard, "A1B2"});
    }
    return notes;
}

// Parses the XML anew on each call and gives the content of the named group without its own name.
std::string Written::Group(std::string_view name) const {
    return Flattened(XmlGroup(xml).Find(name));
}

int Written::Count(std::string_view name) const {
    return static_cast<int>(XmlGroup(xml).FindAll(name).size());
}

// The options must be in place before BuildXml, which does the writing. The XML and the alerts are
// then taken from the same generator, so they belong to one run.
Written Write(TNFe& note, const TNFeWOpcoes& options) {
    // The writer's clock is the note's own emission date, which keeps the output the same on any
    // day.
    TNFeW writer(note, [&] { return note.Ide.dEmi; });
    writer.Opcoes = options;
    // A short fixed format lets tests compare alerts by place, tag and message.
    writer.Gerador.Opcoes.FormatoAlerta = "%ID%/%TAG%: %MSG%";
    writer.BuildXml();
    return {writer.Gerador.ArquivoFormatoXML, writer.Gerador.ListaDeAlertas};
}

} // namespace emissor::test
