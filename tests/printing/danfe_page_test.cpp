/*
 * Prints notes, receipts and events to PDF and checks that what the pages must carry is there,
 * readable and not cut off. Most tests shape note_ and printer_ and call Danfe() to print and read
 * the result, while receipts and events are sent as print jobs and opened with Printed(). The
 * layout follows note_.Ide.tpImp, so the same note can go through several layouts in a loop.
 * Options set on printer_ stay set for later prints in the same test, and some expectations build
 * on that.
 */
#include "danfe_test.h"

#include "platform/text.h"
#include "printing/documents/printed_text.h"
#include "sefaz/key_helpers.h"
#include "sefaz/nfce_qr_code.h"

#include <fmt/core.h>

namespace emissor::printing {
namespace {

using namespace core;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class DanfePageTest : public test::DanfeTest {
protected:
    // Writes a plain 300 by 120 picture and returns its path. The extension selects the PNG
    // format, and a second call in the same test writes the same file again.
    std::string SaveLogo() const {
        QImage logo(300, 120, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        logo.save(folder_.Path("logo.png").c_str());
        return folder_.Path("logo.png");
    }

    /// Of the widest letter, in words of ten.
    static std::string Widest(std::size_t size) {
        std::string text(size, 'W');
        // The bound keeps a blank off the last place: size 11 stays eleven letters, and size 120
        // has its last blank at 109 with ten letters after it. The size must be at least 1, as the
        // subtraction is unsigned.
        for (std::size_t blank = 10; blank < size - 1; blank += 11)
            text[blank] = ' ';
        return text;
    }
};

TEST_F(DanfePageTest, EachLayoutCarriesItsKeyItsItemsAndItsTotals) {
    // Each total its own amount, so that none can stand in another's box unseen.
    TICMSTot& total = note_.Total.ICMSTot;
    // The pointers lead into note_, and their order decides the amounts: vBC gets one share, vICMS
    // two, and so on to vNF with fifteen.
    Currency* const totals[] = {&total.vBC,    &total.vICMS,   &total.vBCST,  &total.vST,      &total.vProd,
                                &total.vFrete, &total.vSeg,    &total.vDesc,  &total.vII,      &total.vIPI,
                                &total.vPIS,   &total.vCOFINS, &total.vOutro, &total.vTotTrib, &total.vNF};
    // The index is raised before it is used, so no total is zero.
    for (int index = 0; Currency * amount : totals)
        *amount = Currency::FromScaled(11111100LL * ++index);
    // Sizes are in points, 595 by 842 being A4 upright. The height of the narrow slip is left open
    // because only its width is matched.
    const std::pair<TTipoImpressao, const char*> layouts[] = {
        {tiRetrato, "595 x 842"}, {tiPaisagem, "842 x 595"}, {tiSimplificado, "255 x "}};
    for (const auto& [layout, paper] : layouts) {
        SCOPED_TRACE(paper);
        // The note decides the layout; nothing on the printer changes between the rounds.
        note_.Ide.tpImp = layout;
        const test::Pdf pdf = Danfe();
        EXPECT_THAT(pdf.Property("Page size"), testing::StartsWith(paper));
        EXPECT_EQ(pdf.PageCount(), 1);
        EXPECT_TRUE(pdf.IsWellFormed());
        EXPECT_TRUE(pdf.IsLegible());
        EXPECT_THAT(pdf.Barcodes(), ElementsAre(KeyOf(note_)));
        const std::string text = pdf.Text();
        EXPECT_THAT(text, AllOf(HasSubstr(sefaz::NotaUtil::FormatAccessKey(KeyOf(note_))), HasSubstr(note_.Dest.xNome),
                                HasSubstr("135150000000001 09/06/2015 14:30:42"),
                                HasSubstr(TwoDecimals(note_.Total.ICMSTot.vNF))));
        // The item's value is expected net of its discount, as the total is printed while
        // ImprimirTotalLiquido keeps its default.
        for (const TDetCollectionItem& item : note_.Det)
            EXPECT_THAT(text,
                        AllOf(HasSubstr(item.Prod.xProd), HasSubstr(TwoDecimals(item.Prod.vProd - item.Prod.vDesc))));
        // The slip of paper shows what the buyer pays, not the bases of the taxes.
        for (const Currency* amount : layout == tiSimplificado
                                          ? std::vector{&total.vProd, &total.vFrete, &total.vSeg, &total.vDesc,
                                                        &total.vOutro, &total.vST, &total.vIPI, &total.vNF}
                                          : std::vector(std::begin(totals), std::end(totals)))
            EXPECT_THAT(text, HasSubstr(TwoDecimals(*amount)));
    }
}

TEST_F(DanfePageTest, PrintsEveryOneOf990ItemsUnderTheRepeatedHeader) {
    note_ = AuthorisedNote({.items = 990});
    // Codes run from P000X to P989X. Letters at both ends keep a code from being found inside some
    // longer number on the page.
    for (int item = 0; item < 990; ++item)
        note_.Det.ItemAt(item).Prod.cProd = fmt::format("P{:03}X", item);
    const test::Pdf pdf = Danfe();
    const std::string text = pdf.Text();
    std::size_t at = 0;
    // Searching on from the previous hit demands the note's order as well as completeness, and the
    // first missing code ends the test.
    for (const TDetCollectionItem& item : note_.Det)
        ASSERT_NE(at = text.find(item.Prod.cProd, at), std::string::npos) << item.Prod.cProd;

    const int pages = pdf.PageCount();
    // Later pages repeat the heading and the column titles, but the receipt stub and the box
    // reserved for the tax office must not come along.
    EXPECT_THAT(pdf.Text(pages),
                AllOf(HasSubstr(fmt::format("FOLHA {0}/{0}", pages)), HasSubstr("DESCRIÇÃO DO PRODUTO"),
                      Not(HasSubstr("RECEBEMOS")), Not(HasSubstr("RESERVADO AO FISCO"))));
    EXPECT_THAT(pdf.Barcodes(pages), ElementsAre(KeyOf(note_)));
}

TEST_F(DanfePageTest, TheLongestLegalTextsAndLargestAmountsFit) {
    const std::string name = Widest(60);
    const Currency most = *Currency::Parse("9999999999999.99");
    // Filled by position and shared by issuer and recipient, so this line depends on the order of
    // the members.
    const TEndereco address{name, name, name, name, 2408102, name, "RN", 59000000, 1058, name, "84999998888"};
    note_.Ide.natOp = note_.Emit.xNome = note_.Dest.xNome = name;
    note_.Emit.EnderEmit = note_.Dest.EnderDest = address;
    note_.Retirada = note_.Entrega = {"11222333000181", name, name, name, name, 2408102, name, "RN"};
    note_.Transp.Transporta = {"11222333000181", name, "12345678901234", name, name, "RN"};
    note_.Transp.Vol.assign(2, {999, name, name, name, 999999, 999999});
    // With 120 instalments the billing part is put to the test as well; the wide name stands in
    // for the invoice number.
    note_.Cobr = {{name, most, most, most}, TDupCollection(120, {"000123456/120", note_.Ide.dEmi, 123456})};
    note_.Total.ICMSTot = {most, most, most, most, most, most, most, most,
                           most, most, most, most, most, most, most, most};
    TDetCollectionItem& item = note_.Det.ItemAt(0);
    // The code's sixty digits have no blank to break at, unlike the description beside it.
    // Replacing Prod as a whole also drops what the sample had there.
    item.Prod = {.cProd = std::string(60, '8'), .xProd = Widest(120), .vProd = most, .qTrib = most, .vUnTrib = 1e10};
    item.infAdProd = Widest(500);
    note_.InfAdic = {};
    // A thousand numbered words of five characters with the blank make 5000 characters, and a lost
    // one can be told by its number.
    for (int word = 0; word < 1000; ++word)
        note_.InfAdic.infCpl += fmt::format("o{:03} ", word);
    // The picture takes its share of the room, so the texts must fit beside it.
    printer_.Logo = SaveLogo();

    // The same overloaded note has to fit the upright page, the wide one and the slip.
    for (const TTipoImpressao layout : {tiRetrato, tiPaisagem, tiSimplificado}) {
        note_.Ide.tpImp = layout;
        const test::Pdf pdf = Danfe();
        EXPECT_TRUE(pdf.IsLegible());
        const std::string text = pdf.Text();
        EXPECT_THAT(text, AllOf(HasSubstr(name), HasSubstr(Widest(500)), HasSubstr("9.999.999.999.999,99")));
        for (const std::string& word : platform::Split(note_.InfAdic.infCpl, ' '))
            ASSERT_THAT(text, HasSubstr(word));
    }
}

TEST_F(DanfePageTest, EachOptionShowsOnThePage) {
    TDetCollectionItem& item = note_.Det.ItemAt(0);
    // Chosen for easy checking: 2 x 62,50 = 125, less 10 leaves 115, and 10 / 125 is 8%. The tax
    // of 23 set next is 18,40% of 125. Commercial and taxable units differ, so the page shows
    // which one it uses.
    item.Prod = {.uCom = "CAIXA", .qCom = 2, .vUnCom = 62.5, .vProd = 125, .uTrib = "UN", .qTrib = 24, .vDesc = 10};
    item.Imposto.vTotTrib = note_.Total.ICMSTot.vTotTrib = 23;
    // The order matters, since each setting stays on for those after it. "8,00% 125,00" needs the
    // percentage switched on one step earlier, and the masks 000 and 0.# override the decimals set
    // just before, turning 2 into 002 and 62,5000 into 62,5.
    const std::pair<std::function<void()>, const char*> options[] = {
        {[&] { printer_.Sistema = "Retaguarda", printer_.Usuario = "Ana"; }, "Retaguarda - Ana"},
        {[&] { printer_.Fax = "8432220000"; }, "FAX: (84)3222-0000"},
        {[&] { printer_.Site = "loja.test", printer_.Email = "nfe@loja.test"; }, "loja.test nfe@loja.test"},
        {[&] { printer_.ExibirResumoCanhoto = true; }, "Dest/Reme:"},
        {[&] { printer_.ExibirResumoCanhoto_Texto = "Conferir lacres"; }, "Conferir lacres"},
        {[&] { printer_.ImprimirUnQtVlComercial = true; }, "CAIXA 2,00 62,50 10,00 115,00"},
        {[&] { printer_.CasasDecimais.Set_qCom(0), printer_.CasasDecimais.Set_vUnCom(4); }, "CAIXA 2 62,5000"},
        {[&] { printer_.CasasDecimais._Mask_qCom = "000", printer_.CasasDecimais._Mask_vUnCom = "0.#"; }, "002 62,5 "},
        {[&] { printer_.ImprimirDescPorc = true; }, "8,00% 115,00"},
        {[&] { printer_.ImprimirTotalLiquido = false; }, "8,00% 125,00"},
        {[&] { printer_.ExibirTotalTributosItem = true; }, "Val Aprox Tributos: R$ 23,00 (18,40%)"},
        {[&] { printer_.TributosFonte = "IBPT"; }, "%) (Fonte: IBPT)"},
        {[&] { printer_.ProdutosPorPagina = 1; }, "FOLHA 3/3"},
        {[&] { printer_.NFeCancelada = true; }, "NFe Cancelada"},
        {[&] { printer_.MarcaDaguaMSG = "Segunda via"; }, "Segunda via"},
    };
    std::string text = Danfe().Text();
    // The text must be absent from the print before the setting and present in the one after, so
    // an option can't pass on something the page showed anyway.
    for (const auto& [set, shown] : options) {
        EXPECT_THAT(text, Not(HasSubstr(shown)));
        set();
        // The new text is kept as the starting point for the next option.
        EXPECT_THAT(text = Danfe().Text(), HasSubstr(shown));
    }

    // Shows that the payment caption is there before the next setting takes it away.
    EXPECT_THAT(text, HasSubstr("FORMA DE PAGAMENTO"));
    printer_.ExibeCampoFatura = false;
    // The semicolons make fifteen lines, one too many for the first page's box at its ordinary
    // height. Just that page is searched, as the line may go on elsewhere.
    note_.InfAdic.infCpl = "1;2;3;4;5;6;7;8;9;10;11;12;13;14;décima quinta";
    EXPECT_THAT(Danfe().Text(1), AllOf(Not(HasSubstr("FORMA DE PAGAMENTO")), Not(HasSubstr("décima quinta"))));
    printer_.ExpandirDadosAdicionaisAuto = true;
    EXPECT_THAT(Danfe().Text(1), HasSubstr("décima quinta"));
}

TEST_F(DanfePageTest, TakesTheLogoFromAFileOrItsBytesAndGoesWithoutAnUnreadableOne) {
    const std::string file = SaveLogo();
    // Forty bytes take in the PNG signature and header, 33 bytes together, but break off before a
    // complete picture, so the file looks like an image and can't be read as one.
    platform::WriteFileWhole(folder_.Path("broken.png"), platform::ReadFile(file).substr(0, 40));
    // The logo may be a path or the picture's bytes. A broken or missing file gives zero pictures,
    // yet the document must still be printed.
    const std::pair<std::string, int> logos[] = {
        {file, 1}, {platform::ReadFile(file), 1}, {folder_.Path("broken.png"), 0}, {"C:\\sumiu.png", 0}};
    for (const TTipoImpressao layout : {tiRetrato, tiSimplificado})
        for (const auto& [logo, pictures] : logos) {
            note_.Ide.tpImp = layout;
            printer_.Logo = logo;
            EXPECT_EQ(Danfe().PictureCount(), pictures);
        }

    // Lays the report out without writing a file and returns the width of the first picture on its
    // first page, or 0.0 if there is none.
    const auto logoWidth = [&] {
        printer_.PrepareReport(&note_);
        for (const Page::Layer& layer : printer_.dmDanfe.frxReport.Pages().front().layers)
            for (const Mark& mark : layer.drawing.marks)
                if (std::holds_alternative<QImage>(mark.shape))
                    return mark.area.width();
        return 0.0;
    };
    note_.Ide.tpImp = tiRetrato;
    printer_.Logo = file;
    const double ordinary = logoWidth();
    printer_.ExpandirLogoMarca = true;
    // The lambda lays out the report again, so the option set just above is already in effect.
    EXPECT_GT(logoWidth(), 2 * ordinary);
}

TEST_F(DanfePageTest, ASecurityFormCarriesTheSecondBarcode) {
    // Set before the code is built, since the code is worked out from the note.
    note_.Ide.tpEmis = teFSDA;
    const std::string code = sefaz::NotaUtil::BuildContingencyCode(note_);
    const test::Pdf pdf = Danfe();
    // Two barcodes are expected and no others; which comes first doesn't matter.
    EXPECT_THAT(pdf.Barcodes(), testing::UnorderedElementsAre(KeyOf(note_), code));
    // The formatted contingency data take the place of the line about checking authenticity.
    EXPECT_THAT(pdf.Text(), AllOf(HasSubstr("DADOS DA NF-E " + sefaz::NotaUtil::FormatContingencyCode(code)),
                                  HasSubstr("DANFE EM CONTINGÊNCIA"), Not(HasSubstr("Consulta de autenticidade"))));
}

TEST_F(DanfePageTest, TheReceiptOfAnNFCeCarriesItsQrCode) {
    note_ = AuthorisedNote({.model = 65});
    // A foreign document is the buyer's sole identification here, and it must turn up in the QR
    // code's address.
    note_.Dest = {.idEstrangeiro = "AB123456"};
    note_.Ide.cUF = 24;
    // Both values go into the expected address too, so they must agree with the ones passed below.
    component_.Configuracoes.Geral.IdToken = "000001";
    component_.Configuracoes.Geral.Token = "SEGREDO";
    printer_.vTroco = 7;
    const TICMSTot& total = note_.Total.ICMSTot;
    // Built by the helper from the note's own values, so the test is about the page carrying this
    // address, not about how the address is composed.
    const std::string address = sefaz::NotaUtil::NFCeQRCodeURL(
        component_.World().installation, {note_.Ide.cUF, taProducao, KeyOf(note_), "AB123456", note_.Ide.dEmi,
                                          total.vNF, total.vICMS, note_.signature.DigestValue, "000001", "SEGREDO"});

    // The order gives the job names: the full receipt becomes 0001.pdf and the summary 0002.pdf.
    printer_.PrintDANFE(&note_);
    printer_.PrintDANFESummary(&note_);
    for (const std::string& job : PrintJobs()) {
        const test::Pdf pdf = Printed(job);
        EXPECT_TRUE(pdf.IsLegible());
        EXPECT_THAT(pdf.Barcodes(), ElementsAre(address));
        // What was paid is the note's value plus the change of 7 set on the printer.
        EXPECT_THAT(pdf.Text(), AllOf(HasSubstr("ITENS 3"), HasSubstr("Via do Consumidor"),
                                      HasSubstr(TwoDecimals(total.vNF + 7) + " TROCO R$ 7,00")));
    }
    EXPECT_THAT(Printed("0001.pdf").Text(), HasSubstr(note_.Det.ItemAt(2).Prod.xProd));
    // The summary still counts three items but doesn't list them.
    EXPECT_THAT(Printed("0002.pdf").Text(), Not(HasSubstr(note_.Det.ItemAt(2).Prod.xProd)));
}

TEST_F(DanfePageTest, EachEventHasItsPageAndShowsOnlyItsOwnNote) {
    // The event pages need the note here to show its recipient; the event added last belongs to a
    // note that isn't loaded.
    component_.NotasFiscais.NewItem().NFe = note_;
    // Finished with before the next AddEvent call, like the cancellation's reference below, so
    // neither has to outlast the growth of the collection.
    auto& correction = AddEvent(teCCe).InfEvento.detEvento;
    // The semicolon is a line break on the page, so the expected text has a blank in its place.
    correction.xCorrecao = "Onde se lê 10 volumes;leia-se 12 volumes";
    correction.SetxCondUso("");
    auto& cancellation = AddEvent(teCancelamento);
    cancellation.InfEvento.detEvento.xJust = "Pedido desfeito pelo cliente";
    cancellation.RetInfEvento.xMotivo = Widest(255);
    AddEvent(teEPECNFe);
    // Replaces the key that the event had, so that page 4 has a number to show, 77 in nine digits,
    // but no recipient.
    AddEvent(teManifDestCiencia).InfEvento.chNFe = KeyOf(AuthorisedNote({.number = 77}));
    component_.PrintEvents();
    // The note as its text has it, which holds no accent.
    const std::string recipient = "Mercado Irmaos Araujo & Cia";
    // Makes sure the sample's name really has accents; otherwise finding the plain form would say
    // nothing about where it came from.
    ASSERT_NE(note_.Dest.xNome, recipient);

    const test::Pdf pdf = Printed("0001.pdf");
    EXPECT_TRUE(pdf.IsLegible());
    EXPECT_THAT(pdf.Barcodes(), ElementsAre(KeyOf(note_)));
    EXPECT_THAT(pdf.Text(1), AllOf(HasSubstr("CARTA DE CORREÇÃO ELETRÔNICA"), HasSubstr("volumes leia-se 12"),
                                   HasSubstr("Convenio S/N"), HasSubstr("06/15"), HasSubstr("10/06/2015 09:00:00"),
                                   HasSubstr(recipient), Not(HasSubstr("JUSTIFICATIVA"))));
    // The conditions of use belong to the correction and must not be carried over to this page.
    EXPECT_THAT(pdf.Text(2), AllOf(HasSubstr("CANCELAMENTO DE NF-e"), HasSubstr("Pedido desfeito"),
                                   HasSubstr(Widest(255)), Not(HasSubstr("CONDIÇÕES"))));
    EXPECT_THAT(pdf.Text(3), HasSubstr("110140"));
    EXPECT_THAT(pdf.Text(4), AllOf(HasSubstr("CIÊNCIA DA OPERAÇÃO"), HasSubstr("000000077"), HasSubstr("Página 4 de 4"),
                                   Not(HasSubstr(recipient))));
}

} // namespace
} // namespace emissor::printing
