// The messages of events and of the situation query.
#include "sefaz/fixture/nfe_test.h"
#include "sefaz/nfe/messages/situation.h"
#include "sefaz/signing.h"
#include "sefaz/xml_cut.h"

#include <fmt/format.h>

namespace emissor::sefaz {
namespace {

using test::Raised;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// The 44 digits carry the CNPJ 11222333000181, the same one that BatchOf gives in punctuated form,
// and end in a modulo 11 check digit: the weighted sum of the first 43 is 310, 310 mod 11 is 2,
// and 11 - 2 = 9. Changing a digit therefore calls for a new last one.
constexpr char kKey[] = "35150311222333000181550010000000011000000019";

// Fills the fields of several event types at once, so that one batch serves whichever type is
// asked for; the schema checks then show that BuildXml writes only what belongs to tpEvento.
TEventoNFe BatchOf(core::TTpEvento type) {
    TEventoNFe batch;
    // Above 2147483647, so the number would not survive a signed 32-bit field on its way to the
    // XML or back from an answer.
    batch.idLote = 2603091430;
    batch.Versao = "1.00";
    TInfEvento& event = batch.Evento.NewItem().InfEvento;
    event.tpAmb = core::taHomologacao;
    event.CNPJ = "11.222.333/0001-81";
    event.chNFe = kKey;
    // This January date falls in Brazilian summer time, which is why the XML is expected to show
    // -02:00 and not -03:00.
    event.dhEvento = core::TDateTime::From({2015, 1, 9, 14, 7, 9});
    event.tpEvento = type;
    event.nSeqEvento = 1;
    TDetEvento& detail = event.detEvento;
    // The ampersand has to be escaped on writing and decoded once on loading, or the comparison
    // after reloading fails.
    detail.xCorrecao = detail.xJust = "Onde se le A & B, leia-se C";
    detail.SetxCondUso("");
    detail.nProt = "135150000000001";
    detail.cOrgaoAutor = 35;
    detail.verAplic = "1.0";
    detail.dhEmi = event.dhEvento;
    detail.tpNF = core::tnSaida;
    detail.IE = "110042490114";
    detail.dest = {.UF = "RS", .CNPJCPF = "52998224725", .IE = "2243658792"};
    detail.vNF = 120;
    return batch;
}

// Wraps a whole evento element with the authority's reply. The reply's protocol ends in 2 while
// BatchOf's detail.nProt ends in 1, so a reader that mixes up the two numbers is noticed.
std::string Registered(std::string_view event, std::string_view code) {
    return fmt::format(
        R"(<procEventoNFe versao="1.00">{}<retEvento versao="1.00"><infEvento Id="ID1"><cStat>135</cStat>)"
        R"(<xMotivo>Evento registrado</xMotivo><chNFe>{}</chNFe><tpEvento>{}</tpEvento>)"
        R"(<CPFDest>52998224725</CPFDest><dhRegEvento>2015-01-09T14:07:10-02:00</dhRegEvento>)"
        R"(<nProt>135150000000002</nProt></infEvento></retEvento></procEventoNFe>)",
        event, kKey, code);
}

std::string WrittenEvent(core::TTpEvento type) {
    TEventoNFe batch = BatchOf(type);
    batch.BuildXml();
    // The copy is needed: the element's text is a view into the batch's XML, and the batch ends
    // with this function.
    return std::string(ElementText(batch.Gerador.ArquivoFormatoXML, "evento"));
}

using EventMessages = test::NFeTest;

TEST_F(EventMessages, EachTypePassesItsSchemaAndComesBackFromItsStoredForm) {
    SKIP_WITHOUT_OFFICIAL_SCHEMAS();
    const std::pair<core::TTpEvento, const char*> types[] = {
        {core::teCCe, "envCCe_v1.00.xsd"},
        {core::teCancelamento, "envEventoCancNFe_v1.00.xsd"},
        {core::teManifDestConfirmacao, "envConfRecebto_v1.00.xsd"},
        {core::teManifDestCiencia, "envConfRecebto_v1.00.xsd"},
        {core::teManifDestDesconhecimento, "envConfRecebto_v1.00.xsd"},
        {core::teManifDestOperNaoRealizada, "envConfRecebto_v1.00.xsd"},
        {core::teEPECNFe, "envEPEC_v1.00.xsd"},
    };
    for (const auto& [type, schema] : types) {
        TEventoNFe batch = BatchOf(type);
        EXPECT_TRUE(batch.BuildXml()) << testing::PrintToString(batch.Gerador.ListaDeAlertas);
        const std::string& xml = batch.Gerador.ArquivoFormatoXML;
        // A view into the batch's own XML, so the batch must not be built again while it is in
        // use.
        const std::string_view event = ElementText(xml, "evento");
        const std::string signedEvent = NotaUtil::SignXml(event, *settings.Certificados.FindCertificate());
        // BuildXml leaves the event unsigned, so the signed text is put in its place before the
        // schema judges the batch.
        EXPECT_TRUE(test::PassesSchema(platform::ReplaceAll(xml, event, signedEvent), schema));
        EXPECT_THAT(xml, HasSubstr("<idLote>2603091430</idLote>"));
        EXPECT_THAT(xml, HasSubstr("<dhEvento>2015-01-09T14:07:09-02:00</dhEvento>"));

        platform::WriteFileWhole(Saved("evento.xml"), Registered(signedEvent, core::TpEventoToCode(type)));
        // Only the batch number and version are given by hand. All else must come from the stored
        // file for the rebuilt XML to equal the first, which has no signature either.
        TEventoNFe loaded{.idLote = batch.idLote, .Versao = "1.00"};
        ASSERT_TRUE(loaded.LoadEventFile(Saved("evento.xml")));
        loaded.BuildXml();
        EXPECT_EQ(loaded.Gerador.ArquivoFormatoXML, xml);
        EXPECT_EQ(loaded.Evento.ItemAt(0).RetInfEvento.nProt, "135150000000002");
        EXPECT_EQ(loaded.Evento.ItemAt(0).RetInfEvento.CNPJDest, "52998224725");
    }
}

TEST(EventBatch, BadDataGivesAlertsOrStopsTheWriting) {
    TEventoNFe batch = BatchOf(core::teEPECNFe);
    batch.Gerador.Opcoes.FormatoAlerta = "%ID% %MSG%";
    TInfEvento& event = batch.Evento.ItemAt(0).InfEvento;
    // 43 digits where a key has 44, and 65 in the place of 55, so the same field earns two HP12
    // alerts.
    event.chNFe = "3515031122233300018165001000000001100000001";
    // With 13 digits it is neither a CNPJ of 14 nor a CPF of 11, so neither element is expected in
    // the XML.
    event.CNPJ = "1122233300018";
    event.detEvento.dest.UF = "EX";

    EXPECT_FALSE(batch.BuildXml());
    EXPECT_THAT(batch.Gerador.ListaDeAlertas, ElementsAre("HP07 ID de Evento inválido", HasSubstr("HP12 Tamanho menor"),
                                                          "HP12 Chave de NFe inválida", "P30 Nenhum valor informado"));
    for (const char* absent : {"<CNPJ", "<CPF", "<vST", "2243658792"})
        EXPECT_THAT(batch.Gerador.ArquivoFormatoXML, Not(HasSubstr(absent)));

    // BatchOf sets no cOrgao. With a key present the build above gets by without it, but with the
    // key emptied it throws instead of adding an alert.
    event.chNFe = "";
    EXPECT_EQ(Raised<EventoException>([&] { batch.BuildXml(); }), "Campo cOrgao não informado");
    // The key is still empty, yet the message now concerns the type: the type is checked before
    // cOrgao.
    event.tpEvento = core::teEncerramento;
    EXPECT_EQ(Raised<EventoException>([&] { batch.BuildXml(); }), "Tipo do Evento não Implementado!");
}

TEST(EventAnswer, HasOneItemForEachEvent) {
    const auto answer = ReadAnswer<TRetEventoNFe>(
        R"(<retEnvEvento versao="1.00"><idLote>2603091430</idLote><cOrgao>91</cOrgao><cStat>128</cStat>)"
        "<retEvento><infEvento><cStat>135</cStat></infEvento></retEvento><retEvento><infEvento><cStat>142</cStat>"
        "<chNFePend>1</chNFePend><chNFePend>2</chNFePend></infEvento></retEvento></retEnvEvento>");

    EXPECT_EQ(answer.idLote, 2603091430);
    EXPECT_EQ(answer.cStat, 128);
    ASSERT_EQ(answer.retEvento.Count(), 2);
    // The kept text is the infEvento element exactly as received, without the retEvento around it.
    EXPECT_EQ(answer.retEvento.ItemAt(0).RetInfEvento.XML, "<infEvento><cStat>135</cStat></infEvento>");
    EXPECT_EQ(answer.retEvento.ItemAt(1).RetInfEvento.chNFePend.ItemAt(1).ChavePend, "2");
    EXPECT_FALSE(TRetEventoNFe().ParseXml());
}

TEST(SituationMessages, TheRequestPassesItsSchema) {
    SKIP_WITHOUT_OFFICIAL_SCHEMAS();
    TConsSitNFe request;
    request.chNFe = kKey;
    request.Versao = "2.01";
    EXPECT_TRUE(request.BuildXml());
    EXPECT_TRUE(test::PassesSchema(request.Gerador.ArquivoFormatoXML, "consSitNFe_v2.01.xsd"));
}

TEST(SituationMessages, TheAnswerKeepsProtocolCancellationAndEventsApart) {
    // Replacing the code throughout the event changes it inside the Id as well as in tpEvento,
    // giving a consistent event of a type that the enumeration does not know.
    const std::string foreign =
        platform::ReplaceAll(platform::ReplaceAll(WrittenEvent(core::teManifDestCiencia), "210210", "610600"),
                             "Ciencia da Operacao", "CT-e Autorizado");
    const std::string cancellation = Registered(WrittenEvent(core::teCancelamento), "110111");
    // The note's status, the protocol's and the cancellation's each have their own cStat, and the
    // two protocols are 1 and 2, so a value read from the wrong group shows.
    const auto text = [](int status, const std::string& events) {
        return fmt::format(R"(<retConsSitNFe versao="2.01"><cStat>{}</cStat><chNFe>{}</chNFe>)"
                           "<infProt><nProt>1</nProt><cStat>100</cStat></infProt>"
                           "<infCanc><cStat>101</cStat><nProt>2</nProt></infCanc>{}</retConsSitNFe>",
                           status, kKey, events);
    };

    auto answer = ReadAnswer<TRetConsSitNFe>(text(101, Registered(foreign, "610600") + cancellation));

    EXPECT_EQ(answer.protNFe.nProt, "1");
    EXPECT_EQ(answer.retCancNFe.nProt, "2");
    ASSERT_EQ(answer.procEventoNFe.Count(), 2);
    const TRetEventoNFe& unknown = answer.procEventoNFe.ItemAt(0).RetEventoNFe;
    // An unknown code must not pass for a correction letter; its number and description remain
    // readable as text.
    EXPECT_NE(unknown.InfEvento.tpEvento, core::teCCe);
    EXPECT_NE(unknown.retEvento.ItemAt(0).RetInfEvento.tpEvento, core::teCCe);
    EXPECT_EQ(unknown.InfEvento.EventCode(), "610600");
    EXPECT_EQ(unknown.InfEvento.EventDescription(), "CT-e Autorizado");
    EXPECT_EQ(answer.procEventoNFe.ItemAt(1).RetEventoNFe.XML, cancellation);

    // The same object is parsed again, and this text still contains both infProt and infCanc. With
    // status 217 they must be ignored, and what the first parse left must be gone.
    answer.Leitor.SetArquivo(text(217, ""));
    EXPECT_TRUE(answer.ParseXml());
    EXPECT_EQ(answer.protNFe.nProt + answer.retCancNFe.nProt, "");
    EXPECT_TRUE(answer.procEventoNFe.empty());
}

} // namespace
} // namespace emissor::sefaz
