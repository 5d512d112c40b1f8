/*
 * Checks the values that a note and the printer's options put into the report's data sets, without
 * laying out a page. Tests change note_, item_ or printer_ and then call Fields(), which copies
 * the options, fills the data sets again and joins the chosen fields of a first row with bars.
 * Since every call refills, successive expectations in a test see the changes made between them,
 * and earlier settings stay in force until they are undone. The QR code test stands apart and
 * draws straight into an image.
 */
#include "danfe_test.h"

#include "platform/text.h"

namespace emissor::printing {
namespace {

using namespace core;
using testing::EndsWith;

class DanfeDataTest : public test::DanfeTest {
protected:
    /// Fills the data sets from the note as it is now, and gives those fields of a first row with "|" between them.
    std::string Fields(const platform::DataSet& dataSet, std::initializer_list<std::string_view> names) {
        // Copies just the options part of the printer into the data module. Without it, an option
        // changed on printer_ would not be seen by the fill below.
        static_cast<DanfeOptions&>(data_) = printer_;
        // The module keeps a pointer, so it reads the note as the test has left it.
        data_.NFe = &note_;
        data_.FillDatasets();
        std::vector<std::string> values;
        for (const std::string_view name : names)
            values.push_back(dataSet.RowAt(0).IsNull(name) ? "null" : dataSet.RowAt(0).AsString(name));
        return platform::Join(values, "|");
    }

    TDANFEReportData& data_ = printer_.dmDanfe;
    // Refers to the item inside note_, so assigning to item_ changes the note. It is good as long
    // as the note's first item stays in place.
    TDetCollectionItem& item_ = note_.Det.ItemAt(0);
};

TEST_F(DanfeDataTest, StampsTheSituationAndCaptionsTheProtocol) {
    const std::string protocol = "135150000000001 09/06/2015 14:30:42";
    const std::string authorised = "|PROTOCOLO DE AUTORIZAÇÃO DE USO|" + protocol;
    const std::string cancelled = "|PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO|" + protocol;
    const std::string denied = "NFe denegada pelo Fisco\n\r|PROTOCOLO DE DENEGAÇÃO DE USO|" + protocol;
    const std::string trial = "NFe sem Valor Fiscal - HOMOLOGAÇÃO\n\r";
    const std::string unauthorised = "NFe sem Autorização de Uso da SEFAZ";
    // Status 100 takes the note's own protocol even when another was given, as "de outra nota"
    // shows. With status 0 the given text is used: "891" is captioned as the DPEC number until
    // status 100 brings the protocol back. In the trial environment its stamp comes first and the
    // one for contingency, cancellation or denial follows.
    const struct {
        TTipoAmbiente environment;
        TTipoEmissao form;
        int status;
        std::string given, expected;
    } cases[] = {
        {taProducao, teNormal, 100, "", authorised},
        {taProducao, teNormal, 100, "de outra nota", authorised},
        {taProducao, teNormal, 0, "dado", "|PROTOCOLO DE AUTORIZAÇÃO DE USO|dado"},
        {taProducao, teNormal, 0, "", unauthorised + "\n\r|PROTOCOLO DE AUTORIZAÇÃO DE USO|" + unauthorised},
        {taProducao, teNormal, 101, "", "NFe Cancelada\n\r" + cancelled},
        {taProducao, teSVCAN, 151, "", "NFe Cancelada\n\r" + cancelled},
        {taProducao, teNormal, 110, "", denied},
        {taProducao, teNormal, 301, "", denied},
        {taProducao, teSVCRS, 302, "", denied},
        {taProducao, teDPEC, 0, "891", "|NÚMERO DE REGISTRO DPEC|891"},
        {taProducao, teDPEC, 100, "891", authorised},
        {taProducao, teOffLine, 100, "", "|null|" + protocol},
        {taHomologacao, teNormal, 100, "", trial + authorised},
        {taHomologacao, teNormal, 155, "", trial + "NFe Cancelada\n\r" + cancelled},
        {taHomologacao, teNormal, 302, "", trial + denied},
        {taHomologacao, teSCAN, 100, "", trial + "NFe em Contingência\n\r" + authorised},
        {taHomologacao, teSCAN, 101, "", trial + "NFe em Contingência - CANCELADA\n\r" + cancelled},
    };
    for (const auto& situation : cases) {
        // Environment, form, status, protocol and given text are all set again in each round, so
        // no case inherits them from the one before.
        note_.Ide.tpAmb = situation.environment;
        note_.Ide.tpEmis = situation.form;
        note_.procNFe.cStat = situation.status;
        note_.procNFe.nProt = situation.status == 0 ? "" : "135150000000001";
        printer_.ProtocoloNFe = situation.given;
        EXPECT_EQ(Fields(data_.cdsParametros, {"Mensagem0", "Contingencia_Descricao", "Contingencia_Valor"}),
                  situation.expected);
    }
}

TEST_F(DanfeDataTest, FillsTheIcmsColumnsByRegimeAndSituation) {
    // The expected text reads caption, code, base, rate, amount, then base and amount of the tax
    // substitution. As the inputs are always 1 to 5, a digit tells which field it came from: cst70
    // shows all five, cst30 zeros for the first three and nulls for the last two. cst45 leaves
    // even the code null. Under crtSimplesNacional the CSOSN decides, so cst10 beside csosn202 has
    // no effect.
    const struct {
        TCRT regime;
        TCSTIcms cst;
        TCSOSNIcms csosn;
        const char* expected;
    } cases[] = {
        {crtRegimeNormal, cst00, {}, "CST|00|1|2|3|null|null"},
        {crtRegimeNormal, cst70, {}, "CST|70|1|2|3|4|5"},
        {crtRegimeNormal, cst30, {}, "CST|30|0|0|0|null|null"},
        {crtRegimeNormal, cst90, {}, "CST|90|1|2|3|null|null"},
        {crtRegimeNormal, cstPart10, {}, "CST|10|1|2|3|null|null"},
        {crtRegimeNormal, cstRep41, {}, "CST|41|0|0|0|null|null"},
        {crtRegimeNormal, cstVazio, {}, "CST| |0|0|0|null|null"},
        {crtRegimeNormal, cst45, {}, "CST|null|null|null|null|null|null"},
        {crtSimplesNacional, cst10, csosn202, "CSOSN|202|1|2|3|null|null"},
        {crtSimplesNacional, cst10, csosnVazio, "CSOSN|null|null|null|null|null|null"},
    };
    for (const auto& [regime, cst, csosn, expected] : cases) {
        note_.Emit.CRT = regime;
        item_.Imposto.ICMS = {.CST = cst, .CSOSN = csosn, .vBC = 1, .pICMS = 2, .vICMS = 3, .vBCST = 4, .vICMSST = 5};
        // Each call refills from the same note, so it makes no difference which of the two runs
        // first.
        EXPECT_EQ(Fields(data_.cdsEmitente, {"DESCR_CST"}) + "|" +
                      Fields(data_.cdsDadosProdutos, {"CST", "VBC", "PICMS", "VICMS", "vBcST", "vICMSST"}),
                  expected);
    }
}

TEST_F(DanfeDataTest, ComposesAnItemsTextWithoutCuttingItOrDividingByZero) {
    // The net value is 2000 - 250 = 1750. A semicolon breaks the line in both texts, and the
    // blanks around the one in "X ; Y" disappear.
    item_ = {.Prod = {.xProd = "A;B", .qCom = 4, .vUnCom = 500, .vProd = 2000, .vDesc = 250}, .infAdProd = "X ; Y"};
    const auto fields = [&] { return Fields(data_.cdsDadosProdutos, {"VProd", "vDesc", "infAdProd"}); };
    EXPECT_EQ(fields(), "1750|250,00|\rX\r\nY\r\n");
    // The name is broken with a bare carriage return, the additional text with a carriage return
    // and line feed. The combined description drops the final break that infAdProd keeps.
    EXPECT_EQ(Fields(data_.cdsDadosProdutos, {"XProd", "DescricaoProduto"}), "A\rB|A\rB\rX\r\nY");

    // The discount turns into 250 / 2000 = 12,50%, and the tax is 1000 / 2000 = 50,00%. With the
    // net total switched off, VProd goes back to 2000.
    printer_.ImprimirDescPorc = printer_.ExibirTotalTributosItem = true;
    printer_.ImprimirTotalLiquido = false;
    item_.infAdProd.clear();
    item_.Imposto.vTotTrib = 1000;
    EXPECT_EQ(fields(), "2000|12,50%|\rVal Aprox Tributos: R$ 1.000,00 (50,00%)\r\n");
    // With nothing to divide by, the discount falls back to its amount and the tax line goes
    // without its percentage.
    item_.Prod.qCom = item_.Prod.vProd = 0;
    EXPECT_EQ(fields(), "0|250,00|\rVal Aprox Tributos: R$ 1.000,00\r\n");

    // Takes the tax line away again, so that the details below follow directly on the additional
    // text.
    item_.Imposto.vTotTrib = 0;
    item_.infAdProd = std::string(500, 'i');
    // The year of manufacture is printed before the model year, hence 14/15, although the
    // initialiser has them the other way round.
    item_.Prod.veicProd = {.chassi = "9C2", .xCor = "AZUL", .tpComb = "02", .nMotor = "M1", .anoMod = 15, .anoFab = 14};
    // No manufacturing date is given, so its caption is expected with nothing after it.
    item_.Prod.med = {{.nLote = "L1", .qLote = 1200, .dVal = TDateTime::From({2016, 1, 31}), .vPMC = 9}};
    EXPECT_THAT(
        Fields(data_.cdsDadosProdutos, {"DescricaoProduto"}),
        EndsWith("i\r\nCHASSI: 9C2\r\n COMBUSTÍVEL: 02\r\n COR: AZUL\r\n FAB./MOD.: 14/15\r\n Nº DO MOTOR: M1\r\n"
                 "-LOTE: L1\r\n QTDADE: 1.200,00\r\n FABR.: \r\n VAL.: 31/01/2016\r\n PMC: 9,00"));
    // Turning the option off removes the vehicle and the medicine details together, and the
    // description ends with the additional text.
    printer_.ImprimirDetalhamentoEspecifico = false;
    EXPECT_THAT(Fields(data_.cdsDadosProdutos, {"DescricaoProduto"}), EndsWith("iii"));
}

TEST_F(DanfeDataTest, NamesTheConsumerAndKeepsTheTimeOfAnNFCe) {
    EXPECT_EQ(Fields(data_.cdsDestinatario, {"Consumidor"}), "");
    note_.Ide.modelo = 65;
    note_.Ide.cUF = 24;
    note_.Ide.dEmi = TDateTime::From({2015, 3, 9, 14, 30, 5});
    EXPECT_EQ(Fields(data_.cdsIdentificacao, {"DEmi", "MensagemFiscal", "URL"}),
              "09/03/2015 14:30:05|ÁREA DE MENSAGEM FISCAL|http://nfce.rn.test/portalDFE/NFCe/ConsultaNFCe.aspx");

    const std::string longText(60, 'x');
    // The caption follows the kind of number: eleven digits are a CPF, fourteen a CNPJ. In the
    // last case the town comes out in capitals without accents or brackets but keeps its
    // apostrophe, while name and street stay as given, longer than a printed line or not.
    const std::pair<TDest, std::string> cases[] = {
        {{}, "|CONSUMIDOR NÃO IDENTIFICADO"},
        {{.CNPJCPF = "52998224725", .xNome = "ANA"}, "529.982.247-25|CPF: 529.982.247-25 ANA"},
        {{.CNPJCPF = "11222333000181",
          .xNome = longText,
          .EnderDest = {.xLgr = longText, .nro = "1", .xBairro = "B", .xMun = "São José d'Ávila (Sul)", .UF = "RN"}},
         "11.222.333/0001-81|CNPJ: 11.222.333/0001-81 " + longText + "\r" + longText +
             ", 1\rB - SAO JOSE D'AVILA SUL - RN"},
    };
    for (const auto& [consumer, expected] : cases) {
        note_.Dest = consumer;
        EXPECT_EQ(Fields(data_.cdsDestinatario, {"CNPJCPF", "Consumidor"}), expected);
    }
    note_.Emit.CNPJCPF = "52998224725";
    // The name is 62 characters long and is cut to 60. The count goes by characters, not bytes:
    // the ç takes two bytes in UTF-8 and must survive whole as the sixtieth.
    note_.Emit.xNome = std::string(59, 'x') + "çao";
    EXPECT_EQ(Fields(data_.cdsEmitente, {"CNPJ", "XNome"}), "529.982.247-25|" + std::string(59, 'x') + "ç");
}

TEST_F(DanfeDataTest, WorksOutTheTaxPercentageAndWhatWasPaid) {
    // The default base is the products: 50 / 200 = 25. What was paid is the note's value plus the
    // change, 250 + 10 = 260.
    note_.Total.ICMSTot = {.vProd = 200, .vNF = 250, .vTotTrib = 50};
    printer_.vTroco = 10;
    const auto fields = [&] { return Fields(data_.cdsCalculoImposto, {"VTribPerc", "vTotPago"}); };
    EXPECT_EQ(fields(), "25|260");
    // Against the note's value the share is 50 / 250 = 20. The personal percentage is ignored in
    // this mode and reads back as 0.
    printer_.SetTributosPercentual(ptValorNF);
    printer_.SetTributosPercentualPersonalizado(5);
    EXPECT_EQ(printer_.TributosPercentualPersonalizado(), 0);
    EXPECT_EQ(fields(), "20|260");
    // A note worth nothing gives 0 percent instead of a division by zero, and the paid amount is
    // the change alone.
    note_.Total.ICMSTot.vNF = 0;
    EXPECT_EQ(fields(), "0|10");
    // The mode has to come first, since a percentage set under another mode isn't kept.
    printer_.SetTributosPercentual(ptPersonalizado);
    printer_.SetTributosPercentualPersonalizado(5);
    EXPECT_EQ(fields(), "5|10");
    // Leaving the personal mode clears its percentage.
    printer_.SetTributosPercentual(ptValorProdutos);
    EXPECT_EQ(printer_.TributosPercentualPersonalizado(), 0);
}

TEST_F(DanfeDataTest, GathersTheObservationsAndDeclaresAContingency) {
    const auto observations = [&] { return Fields(data_.cdsInformacoesAdicionais, {"LinhasOBS", "OBS"}); };
    note_.InfAdic = {};
    EXPECT_EQ(observations(), "0|");
    // The fiscal notes come before the complementary ones, and in both pairs the captioned entries
    // come before the free text. The semicolon becomes a line break, but the blank after it
    // remains.
    note_.InfAdic = {.infAdFisco = "fisco", .infCpl = "a; b", .obsCont = {{"c", "1"}}, .obsFisco = {{"f", "2"}}};
    EXPECT_EQ(observations(), "1|f: 2\r\nfisco\r\nc: 1\r\na\r\n b\r\n\r\n");

    // Emptied so that the declaration of the contingency is what the text ends with.
    note_.InfAdic = {};
    note_.Ide.tpEmis = teDPEC;
    note_.Ide.xJust = "Sem internet";
    // No starting time was given, so blanks follow its caption.
    EXPECT_THAT(observations(), EndsWith("DO BRASIL\r\nDATA/HORA INÍCIO:  \r\nMOTIVO CONTINGÊNCIA: Sem internet\r\n"));
    EXPECT_EQ(Fields(data_.cdsIdentificacao, {"TpEmis"}), "5");
}

TEST_F(DanfeDataTest, DrawsTheQrCodeOnePixelToAModuleWithAOneModuleBorder) {
    QImage picture;
    // Version 1 holds seventeen bytes, three of which are the byte-order mark.
    TDANFEReportData::DrawQRCode(std::string(14, 'a'), picture);
    // A version 1 code is 21 modules wide, and a border of one on each side makes 23 pixels.
    EXPECT_EQ(picture.size(), QSize(23, 23));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 255, 255));
    // The first module inside the border is the corner of a finder pattern and therefore dark.
    EXPECT_EQ(picture.pixel(1, 1), qRgb(0, 0, 0));
    // One letter more makes 18 bytes, which needs version 2: 25 modules plus 2 give 27. The image
    // used before is replaced, not drawn over at its old size.
    TDANFEReportData::DrawQRCode(std::string(15, 'a'), picture);
    EXPECT_EQ(picture.size(), QSize(27, 27));
}

} // namespace
} // namespace emissor::printing
