// The frame, key, parties and alerts of a written note.
#include "core/nfe/notes.h"

#include "core/access_key.h"
#include "platform/files.h"

#include <gmock/gmock.h>

#include <functional>

namespace emissor::test {
namespace {

using namespace core;
using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

TEST(NFeWriter, TheKeyIsBuiltFromTheFieldsUnlessAValidOneIsThere) {
    TNFe note = SampleNote({.number = 77});
    note.Ide.cNF = 12345678;
    for (const std::string& id : {std::string(), std::string("NFe123"), kOtherKey.substr(0, 43) + "X"}) {
        note.infNFe.ID = id;
        WriteNote(note);
        EXPECT_THAT(note.infNFe.ID, StartsWith("NFe35"
                                               "1506"
                                               "11222333000181"
                                               "55"
                                               "001"
                                               "000000077"
                                               "1"
                                               "12345678"));
        EXPECT_TRUE(IsValidAccessKey(note.infNFe.ID));
    }
    for (const std::string& id : {kOtherKey, "nfe" + kOtherKey, "NFe" + kOtherKey + "\"><x"}) {
        note.infNFe.ID = id;
        const Written written = Write(note);
        EXPECT_THAT(written.xml,
                    StartsWith(R"(<NFe xmlns="http://www.portalfiscal.inf.br/nfe"><infNFe versao="3.10" Id="NFe)" +
                               kOtherKey + "\"><ide>"));
        EXPECT_THAT(written.Group("ide"), AllOf(HasSubstr("cNF=00000077"), HasSubstr("cDV=" + kOtherKey.substr(43))));
    }
}

TEST(NFeWriter, ANoteWhoseKeyCannotBeBuiltIsStillWritten) {
    TNFe note = SampleNote();
    note.Ide.serie = 1000;
    const Written written = Write(note);
    EXPECT_THAT(written.alerts, Contains("A01/infNFe: Erro ao gerar a chave da NFe!"));
    EXPECT_THAT(written.xml, AllOf(HasSubstr(R"(Id="")"), EndsWith("</infNFe></NFe>")));
}

TEST(NFeWriter, MomentsCarryTheOffsetOfTheStateAtThatTime) {
    TNFe note = SampleNote({.issued = TDateTime::From({2015, 1, 9, 14, 30})});
    note.Ide.cUF = 51;
    AddPlaceholderProtocol(note);
    note.procNFe.xMotivo = "A & <B>";
    const Written written = Write(note);
    EXPECT_THAT(written.xml, StartsWith(R"(<?xml version="1.0" encoding="UTF-8"?><nfeProc versao="3.10" xmlns=)"));
    EXPECT_THAT(written.Group("ide"), HasSubstr("dhEmi=2015-01-09T14:30:00-03:00"));
    EXPECT_THAT(written.Group("infProt"),
                AllOf(HasSubstr("dhRecbto=2015-01-09T14:30:42-03:00"), EndsWith("xMotivo=A &amp; &lt;B&gt;")));

    note.infNFe.SetVersao(2.00);
    EXPECT_THAT(Write(note).Group("infProt"), HasSubstr("dhRecbto=2015-01-09T14:30:42 "));
}

TEST(NFeWriter, TheSignatureIsWrittenAsTheOptionSays) {
    const std::pair<TTagAssinatura, std::vector<int>> cases[] = {{taSempre, {1, 1, 1}},
                                                                 {taNunca, {0, 0, 0}},
                                                                 {taSomenteSeAssinada, {0, 0, 1}},
                                                                 {taSomenteParaNaoAssinada, {1, 0, 0}}};
    for (const auto& [option, expected] : cases) {
        TNFe note = SampleNote({.items = 1});
        const auto signatures = [&, when = option] {
            return Write(note, {.GerarTagAssinatura = when}).Count("Signature");
        };
        const int blank = signatures();
        note.signature.DigestValue = "AAAA";
        const int partial = signatures();
        AddPlaceholderSignature(note);
        EXPECT_THAT(expected, ElementsAre(blank, partial, signatures()));
    }
}

TEST(NFeWriter, TheRecipientFollowsModelLayoutAndCountry) {
    const auto abroad = [](TNFe& n) {
        n.Dest = {.idEstrangeiro = "AF-12345",
                  .xNome = "Kabul Co",
                  .EnderDest = {.xLgr = "Road", .nro = "7", .xBairro = "Old", .cPais = 132, .xPais = ""}};
    };
    const std::string address = "enderDest(xLgr=Road nro=007 xBairro=Old cMun=9999999 xMun=EXTERIOR UF=EX cPais=0132)";
    const struct {
        int model;
        double layout;
        std::function<void(TNFe&)> change;
        std::string expected;
    } cases[] = {
        {55, 3.10, abroad, "idEstrangeiro=AF-12345 xNome=Kabul Co " + address + " indIEDest=1"},
        {55, 2.00, abroad, "CNPJ= xNome=Kabul Co " + address + " IE="},
        {65, 3.10, [](TNFe& n) { n.Dest.xNome.clear(); }, "CPF=52998224725 indIEDest=9"},
        {65, 3.10, [](TNFe& n) { n.Dest.CNPJCPF.clear(); }, ""},
        {65, 3.10, [](TNFe& n) { n.Dest = {.CNPJCPF = "52998224725", .IE = "ISENTO"}; }, "CPF=52998224725 indIEDest=2"},
        {65, 3.10, [](TNFe& n) { n.Dest = {.CNPJCPF = "52998224725", .indIEDest = inIsento, .IE = "123"}; },
         "CPF=52998224725 indIEDest=2"},
        {65, 3.00, [](TNFe& n) { n.Dest = {.CNPJCPF = "52998224725", .indIEDest = inIsento, .IE = "1.2-3"}; },
         "CPF=52998224725 IE=123"},
        {65, 3.10, [](TNFe& n) { n.Ide.tpAmb = taHomologacao; },
         "CPF=52998224725 xNome=NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL indIEDest=9"},
    };
    for (const auto& c : cases) {
        TNFe note = SampleNote({.model = c.model, .layout = c.layout, .items = 1, .environment = taProducao});
        c.change(note);
        const Written written = Write(note);
        EXPECT_EQ(written.Group("dest"), c.expected);
        EXPECT_THAT(written.alerts, IsEmpty());
    }
}

TEST(NFeWriter, MunicipalityNamesComeFromTheStatesFileOnRequest) {
    const platform::TemporaryFolder folder;
    const TNFeWOpcoes options{.NormatizarMunicipios = true, .PathArquivoMunicipios = folder.Path()};
    TNFe note = SampleNote({.items = 1});
    note.Retirada = note.Entrega = {"", "Rua A", "1", "", "Centro", 3509502, "Cps", "SP"};
    EXPECT_THAT(Write(note, options).Group("retirada"), HasSubstr("xMun=Cps"));

    platform::WriteFileWhole(folder.Path("MunIBGE-UF35.txt"), "3509502\tCampinas\r\nS\xC3O PAULO 3550308\r\n");
    note.Dest.EnderDest.cMun = 0;
    note.Dest.EnderDest.xMun = "Sem codigo";
    const Written written = Write(note, options);
    EXPECT_THAT(written.Group("enderEmit"), HasSubstr("xMun=SAO PAULO"));
    EXPECT_THAT(written.Group("enderDest"), HasSubstr("xMun=Sem codigo"));
    EXPECT_THAT(written.Group("retirada"), HasSubstr("xMun=Campinas"));
    EXPECT_THAT(written.Group("entrega"), HasSubstr("xMun=Cps"));
}

TEST(NFeWriter, BadValuesAreAlertedAndTheWritingGoesOn) {
    const std::pair<std::function<void(TNFe&)>, const char*> cases[] = {
        {[](TNFe& n) { n.Ide.cMunFG = 3550309; }, "B12/cMunFG: Conteúdo inválido"},
        {[](TNFe& n) { n.Ide.NFref[0].refNFe[5] = '9'; }, "B13/refNFe: Conteúdo inválido"},
        {[](TNFe& n) { n.Ide.NFref[1].RefNF.AAMM = "1513"; }, "B16/AAMM: Periodo inválido"},
        {[](TNFe& n) { n.Ide.NFref[1].RefNF.modelo = 2; }, "B18/mod: Modelo de documento inválido"},
        {[](TNFe& n) { n.Ide.NFref[2].RefNFP.modelo = ""; }, "B20f/mod: Nenhum valor informado"},
        {[](TNFe& n) { n.Ide.NFref[3].RefECF.nECF = "x"; }, "B20l/nECF: Conteúdo inválido"},
        {[](TNFe& n) { n.Emit.IE = ""; }, "C17/IE: Nenhum valor informado"},
        {[](TNFe& n) { n.Emit.IE = "110042491114"; }, "C17/IE: Conteúdo inválido"},
        {[](TNFe& n) { n.Dest.IE = "isenta"; }, "E17/IE: Conteúdo inválido"},
        {[](TNFe& n) { n.Dest.ISUF = "100698108"; }, "E18/ISUF: Conteúdo inválido"},
        {[](TNFe& n) { n.Det[1].Prod.DI[0].UFDesemb = "XX"; }, "I22/UFDesemb: Conteúdo inválido"},
        {[](TNFe& n) { n.Det[1].Prod.DI[0].nDi[0] = '3'; }, "I19/nDI: Conteúdo inválido"},
        {[](TNFe& n) { n.Det[1].Prod.detExport[0].nRE[0] = '0'; }, "I53/nRE: Conteúdo inválido"},
        {[](TNFe& n) { n.Det[1].Prod.nRECOPI[0] = '3'; }, "L109/nRECOPI: Conteúdo inválido"},
        {[](TNFe& n) { n.Det[5].Prod.comb.UFcons = "XX"; }, "L120/UFcons: Conteúdo inválido"},
        {[](TNFe& n) { n.Det.back().Imposto.ISSQN.cListServ = "07.14"; }, "U06/cListServ: Conteúdo inválido"},
        {[](TNFe& n) { n.Transp.Transporta.IE = "110042491114"; }, "X07/IE: Conteúdo inválido"},
        {[](TNFe& n) { n.Transp.retTransp.cMunFG = 0; }, "X17/cMunFG: Conteúdo inválido"},
        {[](TNFe& n) { n.InfAdic.obsCont[0].xCampo = std::string(21, 'x'); },
         "ZO5/xCampo: Tamanho maior que o máximo permitido"},
        {[](TNFe& n) { n.InfAdic.obsFisco[0].xCampo = "  "; }, "ZO8/xCampo: Nenhum valor informado"},
    };
    TNFe valid = NotesWithEveryGroup(3.10).front();
    valid.Det.erase(valid.Det.begin() + 6, valid.Det.end() - 1);
    for (const auto& [spoil, alert] : cases) {
        TNFe note = valid;
        spoil(note);
        const Written written = Write(note, {.ValidarInscricoes = true, .ValidarListaServicos = true});
        EXPECT_THAT(written.alerts, ElementsAre(alert));
        EXPECT_THAT(written.xml, EndsWith("</cana></infNFe></NFe>"));
    }
}

TEST(NFeWriter, AnAlertNamesTheItemItIsAbout) {
    TNFe note = SampleNote();
    note.Det[1].Prod.xProd.clear();
    TNFeW writer(note);
    EXPECT_FALSE(writer.BuildXml());
    EXPECT_THAT(
        writer.Gerador.ListaDeAlertas,
        ElementsAre(
            R"(TAG:<det nItem="2"><prod> ID:I04/xProd(Descrição do Produto ou Serviço) - Nenhum valor informado.)"));
}

TEST(NFeWriter, AListOverItsLimitIsWrittenWholeWithOneAlert) {
    const struct {
        const char* tag;
        const char* alert;
        int limit;
        std::function<void(TNFe&, int)> fill;
    } cases[] = {
        {"NFref", "B12a/NFref", 500, [](TNFe& n, int count) { n.Ide.NFref.resize(count, {.refNFe = kOtherKey}); }},
        {"autXML", "G50/autXML", 10, [](TNFe& n, int count) { n.autXML.resize(count); }},
        {"det", "H02/nItem", 990, [](TNFe& n, int count) { n.Det.resize(count, TDetCollectionItem(n.Det[0])); }},
        {"NVE", "I05a/NVE", 8, [](TNFe& n, int count) { n.Det[0].Prod.NVE.resize(count, {"AA0001"}); }},
        {"reboque", "X22/reboque", 5, [](TNFe& n, int count) { n.Transp.Reboque.resize(count); }},
        {"dup", "Y07/dup", 120, [](TNFe& n, int count) { n.Cobr.Dup.resize(count); }},
        {"obsCont", "Z04/obsCont", 10, [](TNFe& n, int count) { n.InfAdic.obsCont.resize(count); }},
        {"forDia", "ZC04/forDia", 31, [](TNFe& n, int count) { n.cana.fordia.resize(count); }},
    };
    for (const auto& c : cases) {
        const std::string alert =
            c.alert + (": Número de ocorrências maior que o máximo permitido - Máximo " + std::to_string(c.limit));
        TNFe note = SampleNote({.items = 1});
        c.fill(note, c.limit);
        EXPECT_THAT(Write(note).alerts, Not(Contains(alert)));
        c.fill(note, c.limit + 1);
        const Written written = Write(note);
        EXPECT_THAT(written.alerts, Contains(alert).Times(1));
        EXPECT_EQ(written.Count(c.tag), c.limit + 1);
    }
}

TEST(NFeWriter, LayoutsBefore200KeepTheirOwnForms) {
    TNFe note = SampleNote({.layout = 1.10, .items = 1});
    note.Ide.cNF = 123456789;
    note.Det[0].Prod.comb = {.cProdANP = 210203001, .UFcons = "SP", .ICMS = {1, 2, 3, 4}, .ICMSCons = {5, 6, "RJ"}};
    note.Det[0].Imposto.ICMS = FullICMS(cst60);
    const Written written = Write(note);
    EXPECT_THAT(written.Group("ide"), HasSubstr("cNF=123456789"));
    EXPECT_THAT(written.Group("prod"), AllOf(HasSubstr("vUnCom=12.9000 "), Not(HasSubstr("indTot"))));
    EXPECT_EQ(written.Group("comb"), "cProdANP=210203001 ICMSComb(vBCICMS=1.00 vICMS=2.00 vBCICMSST=3.00 vICMSST=4.00) "
                                     "ICMSCons(vBCICMSSTCons=5.00 vICMSSTCons=6.00 UFCons=RJ)");
    EXPECT_EQ(written.Group("ICMS60"), "orig=2 CST=60 vBCST=480.00 vICMSST=84.00");
}

} // namespace
} // namespace emissor::test
