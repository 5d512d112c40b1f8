// The smaller parts of the MDF-e side: settings, addresses, signing and validation, messages and the printer link.
#include "core/digits.h"
#include "mdfe/component.h"
#include "mdfe/fixture/sample_manifest.h"
#include "mdfe/mdfe_util.h"
#include "mdfe/messages/service_messages.h"
#include "mdfe/proc_mdfe.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "sefaz/xml_cut.h"
#include "support/judges.h"
#include "support/raised.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace emissor::test {
namespace {

using namespace mdfe;
using testing::HasSubstr;

TEST(MDFeSettings, BuildTheManifestAndEventFolders) {
    platform::TemporaryFolder folder;
    TConfiguracoes settings;
    settings.Geral.PathSalvar = folder.Path();
    settings.Arquivos.AdicionarLiteral = true;
    // Without a PathMDFe of its own, the folder is built from PathSalvar and the literal "MDFe".
    EXPECT_EQ(settings.Arquivos.ManifestFolder(), folder.Path("MDFe"));
    settings.Arquivos.PathMDFe = folder.Path("guardados/MDFe");
    // A path that already ends in the literal does not get it a second time: guardados/MDFe stays
    // as it is.
    EXPECT_EQ(settings.Arquivos.ManifestFolder(), folder.Path("guardados/MDFe"));
    settings.Arquivos.PastaMensal = true;
    // The month comes from the date passed in, not from today: 2 May 2015 gives 201505. The event
    // folder hangs below PathSalvar even though PathMDFe is set.
    EXPECT_EQ(settings.Arquivos.EventFolder(core::teEncerramento, core::TDateTime::From({2015, 5, 2})),
              folder.Path("201505/Evento/Encerramento"));
    // Asking for the folder also creates it on disk.
    EXPECT_TRUE(platform::FolderExists(folder.Path("201505/Evento/Encerramento")));
    EXPECT_EQ(settings.Arquivos.EventFolder(core::teInclusaoCondutor, core::TDateTime::From({2015, 5, 2})),
              folder.Path("201505/Evento/IncCondutor"));
}

TEST(MDFeSettings, KeepTheRulesOfTheSharedTree) {
    TConfiguracoes settings;
    settings.Certificados.SetNumeroSerie(" 1a 2b ");
    // Blanks are dropped and letters raised to capitals, so a serial number pasted in groups
    // compares equal to a plain one.
    EXPECT_EQ(settings.Certificados.NumeroSerie(), "1A2B");
    settings.WebServices.SetIntervaloTentativas(500);
    // An interval below 1000 is raised to 1000 without an error.
    EXPECT_EQ(settings.WebServices.IntervaloTentativas(), 1000u);
    EXPECT_EQ(Raised<EMDFeException>([&] { settings.WebServices.SetUF("sp"); }), "UF inválida");
    TMDFeComponent component;
    EXPECT_EQ(component.Configuracoes.WebServices.Tentativas(), 5);
}

TEST(MDFeAddresses, OneAuthoriserServesEveryState) {
    sefaz::InstallationSettings installation;
    installation.hosts = {{"MDFE-P", "mdfe.example:8443"}, {"MDFE-H", "mdfe-h.example"}};
    // The two numbers after the state are the environment and the emission form. Environment 1
    // takes the host under "MDFE-P" and 2 the one under "MDFE-H", whichever state asks. A port in
    // the host is kept in the address.
    EXPECT_EQ(MDFeUtil::ServiceURL(installation, 43, 1, 1, mkRecepcao),
              "https://mdfe.example:8443/ws/MDFerecepcao/MDFeRecepcao.asmx");
    EXPECT_EQ(MDFeUtil::ServiceURL(installation, 13, 2, 5, mkConsNaoEnc),
              "https://mdfe-h.example/ws/MDFeConsNaoEnc/MDFeConsNaoEnc.asmx");
    // State 35 is served, so the first two pairs fail for their emission form, 3 and 6. The last
    // pair fails for its state, since form 1 is accepted above.
    for (const auto& [state, form] : {std::pair{35, 3}, std::pair{35, 6}, std::pair{99, 1}})
        EXPECT_EQ(Raised([&] { MDFeUtil::ServiceURL(installation, state, 1, form, mkConsulta); }),
                  "URL não disponível para o Estado solicitado.");
    // Installation settings without hosts end in the same error and not in an address with an
    // empty host.
    EXPECT_EQ(Raised([&] { MDFeUtil::ServiceURL({}, 35, 1, 1, mkConsulta); }),
              "URL não disponível para o Estado solicitado.");
}

TEST(MDFeUtilities, FormatKeysAndKnowStatesAndKinds) {
    const std::string key = SampleCarriedKey(58, 1);
    // 44 digits and ten separators, as eleven groups of four need.
    EXPECT_EQ(MDFeUtil::FormatAccessKey(key, false).size(), 54u);
    const std::string punctuated = MDFeUtil::FormatAccessKey(key, true);
    // The beginning checked below accounts for 13 of the 17 marks, so the other four fall in the
    // rest of the key.
    EXPECT_EQ(std::ranges::count_if(punctuated, [](char c) { return !core::IsDigit(c); }), 17);
    EXPECT_THAT(punctuated, testing::StartsWith("35-15/06-11.222.333/0001-81-58-001-000.000.001-"));
    EXPECT_EQ(MDFeUtil::StateCodeOfUF("MG"), 31);
    // Capitals are required; a state that is not found gives -1.
    EXPECT_EQ(MDFeUtil::StateCodeOfUF("sp"), -1);
    // The event type decides the kind: 110114 gives 4 and 310620 gives 5. A text that is not
    // recognised falls back to 1.
    EXPECT_EQ(MDFeUtil::DocumentKind("<infEvento><tpEvento>110114</tpEvento>"), 4);
    EXPECT_EQ(MDFeUtil::DocumentKind("<infEvento><tpEvento>310620</tpEvento>"), 5);
    EXPECT_EQ(MDFeUtil::DocumentKind("<outro/>"), 1);
}

TEST(MDFeValidation, JudgesTheModalGroupAfterTheDocument) {
    SKIP_WITHOUT_OFFICIAL_SCHEMAS();
    TMDFe manifest = SampleManifest();
    AddPlaceholderSignature(manifest);
    const std::string xml = WriteManifest(manifest);
    std::string message;
    EXPECT_TRUE(MDFeUtil::ValidateXml(xml, message, OfficialSchemas())) << message;

    // The document's schema leaves the modal open, so only the second judgement sees a bad plate.
    const std::string badPlate = platform::ReplaceAll(xml, "<placa>ABC1234</placa>", "<placa>ABC-1234</placa>");
    EXPECT_TRUE(MDFeUtil::ValidateDocument(badPlate, message, OfficialSchemas()));
    EXPECT_FALSE(MDFeUtil::ValidateXml(badPlate, message, OfficialSchemas()));
    EXPECT_THAT(message, HasSubstr("placa"));

    const std::string withoutModal =
        platform::ReplaceAll(platform::ReplaceAll(xml, "<rodo>", "<x>"), "</rodo>", "</x>");
    // A document without a known modal group raises an error here, while a group that breaks its
    // schema only gives false and a message.
    EXPECT_EQ(Raised([&] { MDFeUtil::ValidateDetailGroup(withoutModal, message, OfficialSchemas()); }),
              "Modal não encontrado no XML.");
}

TEST(MDFeEvents, WriteTheIdAndTheDetailOfTheirType) {
    TEventoMDFe batch;
    // The reference points into the batch, so the changes made to the event further down reach the
    // later builds.
    TInfEvento& event = batch.Evento.NewItem().InfEvento;
    event.tpAmb = core::taHomologacao;
    event.CNPJ = "11.222.333/0001-81";
    event.chMDFe = SampleCarriedKey(58, 1);
    event.dhEvento = core::TDateTime::From({2015, 6, 10, 18});
    event.tpEvento = core::teEncerramento;
    event.nSeqEvento = 1;
    event.detEvento = {
        .nProt = "935150000000001", .dtEnc = core::TDateTime::From({2015, 6, 10}), .cUF = 5, .cMun = 3106200};
    EXPECT_TRUE(batch.BuildXml()) << platform::Join(batch.Gerador.ListaDeAlertas, "\n");
    // The build writes the Id back into the event: "ID", six digits of type, 44 of key and two of
    // sequence make 54 characters.
    EXPECT_EQ(event.Id, "ID110112" + event.chMDFe + "01");
    const std::string& xml = batch.Gerador.ArquivoFormatoXML;
    EXPECT_THAT(xml, HasSubstr("<CNPJ>11222333000181</CNPJ>"));
    // The state code is padded to two digits, so 5 is written as 05.
    EXPECT_THAT(xml, HasSubstr("<dtEnc>2015-06-10</dtEnc><cUF>05</cUF><cMun>3106200</cMun>"));

    // A sequence number of three digits does not fit the two places. The Id takes it whole instead
    // of cutting it, and the build reports failure.
    event.nSeqEvento = 123;
    EXPECT_FALSE(batch.BuildXml());
    EXPECT_THAT(event.Id, testing::EndsWith("123"));
    EXPECT_THAT(platform::Join(batch.Gerador.ListaDeAlertas, "\n"), HasSubstr("ID:EP11/nSeqEvento"));
    event.nSeqEvento = 1;
    event.chMDFe.pop_back();
    // The list is emptied so that the alert looked for below can come only from this build. With
    // one digit less in the key, the Id has 53 characters instead of 54.
    batch.Gerador.ListaDeAlertas.clear();
    batch.BuildXml();
    EXPECT_EQ(event.Id.size(), 53u);
    EXPECT_THAT(platform::Join(batch.Gerador.ListaDeAlertas, "\n"), HasSubstr("ID de Evento inválido"));

    event.tpEvento = core::teRegistroPassagem;
    batch.Gerador.ListaDeAlertas.clear();
    batch.BuildXml();
    // This type has no detail to write, so the element stays, but empty.
    EXPECT_THAT(batch.Gerador.ArquivoFormatoXML, HasSubstr(R"(<detEvento versaoEvento="1.00"></detEvento>)"));
    event.tpEvento = core::teCCe;
    // A type that the manifest's events do not support stops the build with an exception, unlike
    // bad data, which only leaves an alert.
    EXPECT_THROW(batch.BuildXml(), EventoException);
    EXPECT_EQ(TInfEvento::EventCaption(core::teEPECNFe), "Não Definido");
}

TEST(MDFeEvents, ReadAnAnswerAndGiveAStandInWithoutResult) {
    TRetEventoMDFe empty;
    empty.Leitor.SetArquivo("<outro/>");
    EXPECT_FALSE(empty.ParseXml());
    TRetEventoMDFe bare;
    bare.Leitor.SetArquivo(R"(<retEventoMDFe versao="1.00"></retEventoMDFe>)");
    EXPECT_TRUE(bare.ParseXml());
    // An answer without a result still counts as parsed and gets one blank entry, so code that
    // reads the first entry finds one.
    EXPECT_EQ(bare.retEvento.size(), 1u);

    // A processed event: the event as sent, whose driver's CPF is no author, and the authority's result.
    TRetEventoMDFe processed;
    processed.Leitor.SetArquivo(
        R"(<procEventoMDFe versao="1.00"><eventoMDFe versao="1.00"><infEvento Id="ID1101143115060000000000000000000)"
        R"(000000000000000001"><cOrgao>31</cOrgao><tpAmb>2</tpAmb><CPF>52998224725</CPF><chMDFe>31150600000000000000)"
        R"(000000000000000000000001</chMDFe><dhEvento>2015-06-10T18:00:00</dhEvento><tpEvento>110114</tpEvento>)"
        R"(<nSeqEvento>1</nSeqEvento><detEvento versaoEvento="1.00"><evIncCondutorMDFe><condutor><xNome>ANA</xNome>)"
        R"(<CPF>11144477735</CPF></condutor></evIncCondutorMDFe></detEvento></infEvento></eventoMDFe>)"
        R"(<retEventoMDFe versao="1.00"><infEvento Id="ID931150000000001"><tpAmb>2</tpAmb><verAplic>MG_1</verAplic>)"
        R"(<cOrgao>31</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo><chMDFe>3115060000000000000000)"
        R"(0000000000000000000001</chMDFe><tpEvento>110114</tpEvento><nSeqEvento>1</nSeqEvento>)"
        R"(<dhRegEvento>2015-06-10T18:00:02</dhRegEvento><nProt>931150000000001</nProt></infEvento></retEventoMDFe>)"
        R"(</procEventoMDFe>)");
    ASSERT_TRUE(processed.ParseXml());
    // The sender's CPF is kept in the field CNPJ, and the driver's goes to the detail. The two
    // numbers differ, so a mix-up of the two elements would show.
    EXPECT_EQ(processed.InfEvento.CNPJ, "52998224725");
    EXPECT_EQ(processed.InfEvento.tpEvento, core::teInclusaoCondutor);
    EXPECT_EQ(processed.InfEvento.detEvento.CPF, "11144477735");
    // The authority's values are also found on the answer object itself and not only in its list
    // of results.
    EXPECT_EQ(std::tie(processed.versao, processed.cStat, processed.xMotivo, processed.cOrgao),
              std::tuple("1.00", 135, "Evento registrado", 31));
    ASSERT_EQ(processed.retEvento.size(), 1u);
    const TRetInfEvento& result = processed.retEvento.front().RetInfEvento;
    EXPECT_EQ(std::tie(result.verAplic, result.nProt, result.nSeqEvento), std::tuple("MG_1", "931150000000001", 1));
    EXPECT_EQ(result.tpEvento, core::teInclusaoCondutor);
    // The text holds two infEvento elements. The stored one must be the authority's, which its Id
    // shows, and not the event as sent.
    EXPECT_THAT(result.XML, testing::StartsWith("<infEvento Id=\"ID931150000000001\">"));
}

TEST(MDFeMessages, WriteWhatTheSchemasFix) {
    TConsMDFeNaoEnc notClosed;
    notClosed.tpAmb = core::taHomologacao;
    notClosed.CNPJ = "11.222.333/0001-81";
    EXPECT_TRUE(notClosed.BuildXml());
    EXPECT_THAT(notClosed.Gerador.ArquivoFormatoXML,
                HasSubstr("<xServ>CONSULTAR NÃO ENCERRADOS</xServ><CNPJ>11222333000181</CNPJ>"));

    TConsSitMDFe situation;
    // The blank put after each 35 stands for a key typed with gaps; the message must carry the key
    // without them.
    situation.chMDFe = platform::ReplaceAll(SampleCarriedKey(58, 1), "35", "35 ");
    EXPECT_TRUE(situation.BuildXml());
    EXPECT_THAT(situation.Gerador.ArquivoFormatoXML, HasSubstr(SampleCarriedKey(58, 1)));
    // Changing the last digit breaks the check digit, so the build fails and leaves an alert.
    situation.chMDFe.back() ^= 1;
    EXPECT_FALSE(situation.BuildXml());
    EXPECT_THAT(platform::Join(situation.Gerador.ListaDeAlertas, ""), HasSubstr("Chave do MDFe inválida"));

    // The skip comes this late so that the checks above still run where the schemas are absent.
    SKIP_WITHOUT_OFFICIAL_SCHEMAS();
    EXPECT_TRUE(PassesSchema(notClosed.Gerador.ArquivoFormatoXML, "consMDFeNaoEnc_v1.00.xsd"));
}

TEST(MDFeMessages, AReceiptWithoutProtocolsHasAnEmptyStandIn) {
    TRetConsReciMDFe answer;
    answer.Leitor.SetArquivo(R"(<retConsReciMDFe versao="1.00"><cStat>106</cStat></retConsReciMDFe>)");
    ASSERT_TRUE(answer.ParseXml());
    // ProtMDFe holds a blank entry even when the receipt has no protocol, so its size does not
    // tell whether one came. Protocols stays empty in that case.
    EXPECT_EQ(answer.ProtMDFe.size(), 1u);
    EXPECT_THAT(answer.Protocols, testing::IsEmpty());
}

// Overrides the one print call that the list of manifests makes and counts it, where the base
// class would raise an error.
class CountingPrinter : public TDAMDFEPrinter {
public:
    int printed = 0;
    void PrintDAMDFE(const TMDFe*) override { ++printed; }
};

TEST(DAMDFEPrinter, LinksBothWaysAndRaisesWhatItCannotDo) {
    TDAMDFEPrinter plain;
    EXPECT_EQ(Raised([&] { plain.PrintDAMDFE(); }), "Imprimir");
    EXPECT_EQ(Raised([&] { plain.PrintEventPDF(); }), "ImprimirPDF");
    EXPECT_EQ(plain.GetPathPDF(), "");

    // Declared before the components, the printer is destroyed after them, so a component that
    // unlinks itself at its end still finds it alive.
    CountingPrinter printer;
    auto first = std::make_unique<TMDFeComponent>();
    TMDFeComponent second;
    EXPECT_EQ(Raised([&] { second.Manifestos.PrintAll(); }), "Componente DAMDFe não associado.");
    printer.SetMDFeComponent(first.get());
    // A printer belongs to one component at a time. Linking it from the second has to clear the
    // first one's pointer too, or both would claim it.
    second.SetDAMDFe(&printer);
    EXPECT_EQ(first->DAMDFe(), nullptr);
    EXPECT_EQ(printer.MDFeComponent(), &second);
    second.Manifestos.PrintAll();
    // The list is empty and the printer is still called once: PrintAll hands over the whole list
    // in one call and not manifest by manifest.
    EXPECT_EQ(printer.printed, 1);
    {
        // This time the link is made from the printer's side. When third goes out of scope it must
        // clear the printer's pointer, which would otherwise point at a destroyed component.
        TMDFeComponent third;
        printer.SetMDFeComponent(&third);
    }
    EXPECT_EQ(printer.MDFeComponent(), nullptr);
    EXPECT_EQ(second.DAMDFe(), nullptr);
}

TEST(ManifestFiles, ABadFileGivesTheReadersErrorAndAddsNothing) {
    TMDFe sample = SampleManifest();
    // The writing settles Id and cMDF in the sample, and the replacements below need both to find
    // their place in the text.
    const std::string good = WriteManifest(sample);
    const std::string code = fmt::format("<cMDF>{:08}</cMDF>", sample.Ide.cMDF);
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {platform::ReplaceAll(good, sample.infMDFe.Id, "MDFe"), "Não encontrei o atributo: Id"},
        {platform::ReplaceAll(good, code, "<cMDF>1234567X</cMDF>"), "cMDF"},
        {R"(<?xml version="1.0"?><!DOCTYPE MDFe [<!ENTITY x "y">]>)" + good.substr(good.find("<MDFe")), "DOCTYPE"},
    };
    platform::TemporaryFolder folder;
    for (const auto& test : cases) {
        // A new component for each case, so that an empty list speaks for this file alone.
        TMDFeComponent component;
        platform::WriteFileWhole(folder.Path("manifesto.xml"), test.text);
        EXPECT_THAT(Raised<std::exception>([&] { component.Manifestos.AddFromXmlFile(folder.Path("manifesto.xml")); }),
                    HasSubstr(test.error));
        EXPECT_TRUE(component.Manifestos.empty());
    }

    TMDFeComponent component;
    // The sample is replaced by number 2 within the call; the text of the first manifest is
    // already kept in good.
    const std::string second = WriteManifest(sample = SampleManifest({.number = 2}));
    // Manifests one after another are no one document; in a batch they are.
    platform::WriteFileWhole(folder.Path("dois.xml"), good + "\r\n" + second);
    EXPECT_THAT(Raised<std::exception>([&] { component.Manifestos.AddFromXmlFile(folder.Path("dois.xml")); }),
                HasSubstr("XML declaration allowed only at the start"));
    EXPECT_TRUE(component.Manifestos.empty());
    // Inside the batch, each manifest loses its XML declaration, which may stand only at the very
    // start of a document.
    platform::WriteFileWhole(folder.Path("dois.xml"),
                             fmt::format(R"(<enviMDFe xmlns="{}" versao="1.00"><idLote>1</idLote>{}{}</enviMDFe>)",
                                         kMDFeNamespace, sefaz::WithoutDeclaration(good),
                                         sefaz::WithoutDeclaration(second)));
    ASSERT_TRUE(component.Manifestos.AddFromXmlFile(folder.Path("dois.xml")));
    ASSERT_EQ(component.Manifestos.Count(), 2);
    EXPECT_EQ(component.Manifestos.ItemAt(1).MDFe.Ide.nMDF, 2);
    // Each manifest of a batch keeps the text of the whole file and not only its own part.
    EXPECT_EQ(component.Manifestos.ItemAt(0).LoadedFileText, component.Manifestos.ItemAt(1).LoadedFileText);
}

} // namespace
} // namespace emissor::test
