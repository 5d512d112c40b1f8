// The manifest as the writer and the reader see it, judged by the official schemas.
#include "core/digits.h"
#include "core/errors.h"
#include "mdfe/fixture/sample_manifest.h"
#include "mdfe/mdfe_reader.h"
#include "mdfe/mdfe_writer.h"
#include "platform/text.h"
#include "support/judges.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace emissor::test {
namespace {

using namespace mdfe;
using testing::HasSubstr;
using testing::Not;

// Ties a modal to the element name of its group in the XML and to the schema that judges that
// group alone. The group name also becomes the suffix of the test's name, so it has to be unique
// in the table and free of characters that GoogleTest refuses in names.
struct ModalCase {
    TMDFeModal modal;
    std::string_view group;
    std::string_view schema;
};

const ModalCase kModals[] = {{moRodoviario, "rodo", "mdfeModalRodoviario_v1.00.xsd"},
                             {moAereo, "aereo", "mdfeModalAereo_v1.00.xsd"},
                             {moAquaviario, "aquav", "mdfeModalAquaviario_v1.00.xsd"},
                             {moFerroviario, "ferrov", "mdfeModalFerroviario_v1.00.xsd"}};

/// The modal group alone, in the namespace that its own schema gives it.
std::string ModalGroup(std::string_view xml, std::string_view group) {
    // The search is for a bare tag, so a start tag that carried attributes would not be found.
    const std::string start = fmt::format("<{}>", group);
    const std::string end = fmt::format("</{}>", group);
    const std::size_t from = xml.find(start);
    const std::size_t to = xml.find(end);
    // A missing group gives an empty text, because substr with npos as its start would throw.
    if (from == std::string_view::npos || to == std::string_view::npos)
        return {};
    // Cut out of the manifest, the group loses the namespace it inherited from the root, so its
    // start tag is written anew with xmlns. The content starts after the old tag: in
    // "<rodo>ab</rodo>" from is 0, the tag has 6 characters and to is 8, so 8 - 0 - 6 = 2
    // characters are kept.
    return fmt::format(R"(<{} xmlns="{}">{}{})", group, kMDFeNamespace,
                       xml.substr(from + start.size(), to - from - start.size()), end);
}

// Builds the XML only for its side effect on the writer's alert list and ignores the text. Each
// call has its own writer, so alerts of an earlier build are not counted again.
std::vector<std::string> Alerts(TMDFe& manifest) {
    TMDFeW writer(manifest);
    writer.BuildXml();
    return writer.Gerador.ListaDeAlertas;
}

class EachModal : public testing::TestWithParam<ModalCase> {};

INSTANTIATE_TEST_SUITE_P(Manifest, EachModal, testing::ValuesIn(kModals),
                         [](const auto& info) { return std::string(info.param.group); });

TEST_P(EachModal, PassesTheManifestAndModalSchemas) {
    SKIP_WITHOUT_OFFICIAL_SCHEMAS();
    TMDFe manifest = SampleManifest({.modal = GetParam().modal});
    // The signature has to be in place before the text is written, because the schemas judge the
    // text and not the object.
    AddPlaceholderSignature(manifest);
    const std::string xml = WriteManifest(manifest);
    EXPECT_TRUE(PassesSchema(xml, "mdfe_v1.00.xsd"));
    EXPECT_TRUE(PassesSchema(ModalGroup(xml, GetParam().group), GetParam().schema));

    // With a protocol in it, the same manifest is written as the joined document, which has a
    // schema of its own.
    AddPlaceholderProtocol(manifest);
    EXPECT_TRUE(PassesSchema(WriteManifest(manifest), "procMDFe_v1.00.xsd"));
}

TEST_P(EachModal, WritingWhatWasReadGivesTheSameBytes) {
    TMDFe manifest = SampleManifest({.modal = GetParam().modal});
    AddPlaceholderSignature(manifest);
    AddPlaceholderProtocol(manifest);
    // Comparing bytes shows any field that the reader loses or changes, but not one that the
    // writer leaves out both times. Signature and protocol are added first so that the round trip
    // covers them too.
    const std::string first = WriteManifest(manifest);
    TMDFe read = ReadManifest(first);
    EXPECT_EQ(read.signature.URI, "#" + manifest.infMDFe.Id);
    EXPECT_EQ(read.procMDFe.nProt, manifest.procMDFe.nProt);
    EXPECT_EQ(WriteManifest(read), first);
}

TEST(ManifestWriter, SettlesTheKeyAndKeepsOneThatIsSet) {
    TMDFe manifest = SampleManifest();
    const std::string xml = WriteManifest(manifest);
    // The key is taken after the writing, which settles Id, cMDF and cDV in the manifest itself.
    // Without the "MDFe" prefix it has 44 digits: the model stands at 20, the eight digits of cMDF
    // at 35 and the check digit last.
    const std::string key = core::KeepDigits(manifest.infMDFe.Id);
    ASSERT_EQ(manifest.infMDFe.Id, "MDFe" + key);
    EXPECT_EQ(key.substr(20, 2), "58");
    // cMDF is held as a number, so it is padded to compare with the key: 123 would stand there as
    // 00000123.
    EXPECT_EQ(fmt::format("{:08}", manifest.Ide.cMDF), key.substr(35, 8));
    EXPECT_EQ(manifest.Ide.cDV, key.back() - '0');
    EXPECT_THAT(xml, HasSubstr(fmt::format("<cMDF>{}</cMDF>", key.substr(35, 8))));
    EXPECT_TRUE(xml.starts_with(R"(<?xml version="1.0" encoding="UTF-8"?><MDFe xmlns=)"));

    // Manifest number 2 gets the Id made for number 1. The writer must keep it although the number
    // no longer agrees, and cMDF has to match the code inside that key.
    TMDFe other = SampleManifest({.number = 2});
    other.infMDFe.Id = manifest.infMDFe.Id;
    WriteManifest(other);
    EXPECT_EQ(other.infMDFe.Id, manifest.infMDFe.Id);
    EXPECT_EQ(other.Ide.cMDF, manifest.Ide.cMDF);
}

TEST(ManifestWriter, WritesTheDocumentsThatTheIssuerKind) {
    TMDFe manifest = SampleManifest();
    // The same town now carries all three kinds of document, so what is missing from the XML was
    // left out because of the issuer's kind and not for want of data.
    manifest.infDoc.infMunDescarga.ItemAt(0).infCTe.NewItem().chCTe = SampleCarriedKey(57, 9);
    manifest.infDoc.infMunDescarga.ItemAt(0).infMDFeTransp.NewItem().chMDFe = SampleCarriedKey(58, 9);
    const std::string own = WriteManifest(manifest);
    EXPECT_THAT(own, HasSubstr("<infNFe>"));
    EXPECT_THAT(own, Not(HasSubstr("<infCTe>")));
    EXPECT_THAT(own, Not(HasSubstr("<infMDFeTransp>")));

    manifest.Ide.tpEmit = teTransportadora;
    const std::string carried = WriteManifest(manifest);
    EXPECT_THAT(carried, HasSubstr("<infCTe>"));
    EXPECT_THAT(carried, Not(HasSubstr("<infNFe>")));
}

TEST(ManifestWriter, LeavesOutWhatIsEmpty) {
    TMDFe manifest = SampleManifest();
    manifest.rodo.valePed.disp.clear();
    manifest.rodo.veicReboque.ItemAt(0).prop = {};
    manifest.rodo.veicTracao.prop.IE.clear();
    manifest.infAdic = {};
    const std::string xml = WriteManifest(manifest);
    EXPECT_THAT(xml, Not(HasSubstr("<valePed>")));
    EXPECT_THAT(xml, Not(HasSubstr("<infAdic>")));
    // The tag that closes the vehicle follows its UF directly.
    EXPECT_THAT(xml, HasSubstr("<UF>SP</UF></veicTracao>"));
    // Nothing stands between xNome and tpProp: the owner's UF, which the sample has, is left out
    // together with the cleared IE.
    EXPECT_THAT(xml, HasSubstr("<xNome>Transportes Irmaos Araujo Ltda</xNome><tpProp>1</tpProp>"));
    // The traction vehicle still has an owner, so looking for "<prop>" alone would prove nothing.
    // The pattern therefore runs from the start of the trailer up to where its owner would begin.
    EXPECT_THAT(xml, Not(HasSubstr("<veicReboque><cInt>REB01</cInt><placa>DEF5678</placa><tara>6000</tara>"
                                   "<capKG>30000</capKG><capM3>95</capM3><prop>")));
}

TEST(ManifestWriter, AlertsOnBadDataAndWritesOn) {
    struct Case {
        const char* name;
        std::function<void(TMDFe&)> spoil;
        std::string alert;
    };
    // Each case spoils one thing, so exactly one alert is expected. In the note key, ^= 1 swaps
    // the last digit with its neighbour, such as 4 with 5: the key keeps its length and its
    // digits, but its check digit is wrong.
    const Case cases[] = {
        {"51 loading towns",
         [](TMDFe& m) {
             for (int i = 0; i < 50; ++i)
                 m.Ide.infMunCarrega.NewItem() = {3550308, "São Paulo"};
         },
         "Número de ocorrências maior que o máximo permitido - Máximo 50"},
        {"an exempt issuer", [](TMDFe& m) { m.emit.IE = "ISENTO"; }, "IE(Inscrição Estadual) - Nenhum valor informado"},
        {"a bad unloading town", [](TMDFe& m) { m.infDoc.infMunDescarga.ItemAt(0).cMunDescarga = 1234567; },
         "#045/cMunDescarga(Código do Município) - Conteúdo inválido"},
        {"a bad note key", [](TMDFe& m) { m.infDoc.infMunDescarga.ItemAt(0).infNFe.ItemAt(0).chNFe.back() ^= 1; },
         "#058/chNFe(Chave de acesso das NF-e referenciadas) - Conteúdo inválido"},
        {"a bad start state", [](TMDFe& m) { m.Ide.UFIni = "XX"; }, "#018/UFIni(Sigla da UF) - Conteúdo inválido"},
        {"no wheel type", [](TMDFe& m) { m.rodo.veicTracao.tpRod = core::trNaoAplicavel; },
         "#21/tpRod(Tipo de Rodado) - Conteúdo inválido"},
    };
    for (const Case& test : cases) {
        TMDFe manifest = SampleManifest();
        test.spoil(manifest);
        const auto alerts = Alerts(manifest);
        // The alerts are joined into the failure message, so that a surplus one can be read there.
        EXPECT_EQ(alerts.size(), 1) << test.name << ": " << platform::Join(alerts, "\n");
        EXPECT_THAT(platform::Join(alerts, "\n"), HasSubstr(test.alert)) << test.name;
    }

    TMDFe manifest = SampleManifest({.modal = moAquaviario});
    // The sample already holds one empty unit, so 998 more reach the limit of 999 exactly and
    // raise no alert. The next one makes 1000.
    for (int i = 0; i < 998; ++i)
        manifest.aquav.infUnidCargaVazia.NewItem() = {"C", core::ucOutros};
    EXPECT_THAT(Alerts(manifest), testing::IsEmpty());
    manifest.aquav.infUnidCargaVazia.NewItem() = {"C", core::ucOutros};
    EXPECT_THAT(platform::Join(Alerts(manifest), "\n"), HasSubstr("Máximo 999"));
}

TEST(ManifestWriter, RefusesAModelThatIsNoNumber) {
    // A model too large for a number, or wrapped in control characters, can stand in a manifest's file.
    for (const std::string model : {"MDF", "5666666666668"}) {
        TMDFe manifest = SampleManifest();
        manifest.Ide.modelo = model;
        TMDFeW writer(manifest);
        EXPECT_THROW(writer.BuildXml(), core::EConvertError) << model;
        // A build that throws must leave no half-written text behind.
        EXPECT_EQ(writer.Gerador.ArquivoFormatoXML, "");
    }
    TMDFe manifest = SampleManifest();
    // The literal is split because \x takes every hex digit that follows it: "\x0158" would be one
    // escape and not the character 1 followed by 58.
    manifest.Ide.modelo = "\x01"
                          "58";
    TMDFeW writer(manifest);
    writer.BuildXml();
    EXPECT_THAT(writer.Gerador.ArquivoFormatoXML, HasSubstr("<mod>58</mod>"));
}

TEST(ManifestReader, ReadsAGroupsFieldsFromItsOwnChildren) {
    TMDFe manifest = SampleManifest();
    std::string xml = WriteManifest(manifest);
    // An owner with a state, and an old name for the traction vehicle.
    xml = platform::ReplaceAll(xml, "veicTracao>", "veicPrincipal>");
    // Replacing "veicTracao>" renames both the opening and the closing tag. Vehicle and owner each
    // have a UF, SP and MG, so a search through all depths could give one the other's value. The
    // same holds for qtdRat in a transport unit and in the cargo unit inside it.
    const TMDFe read = ReadManifest(xml);
    EXPECT_EQ(read.rodo.veicTracao.UF, "SP");
    EXPECT_EQ(read.rodo.veicTracao.prop.UF, "MG");
    EXPECT_EQ(read.rodo.veicTracao.condutor.size(), 2);
    EXPECT_EQ(read.rodo.RNTRC, "12345678");
    const auto& unit = read.infDoc.infMunDescarga.ItemAt(0).infNFe.ItemAt(0).infUnidTransp.ItemAt(0);
    EXPECT_DOUBLE_EQ(unit.qtdRat, 1.5);
    EXPECT_DOUBLE_EQ(unit.infUnidCarga.ItemAt(0).qtdRat, 0.5);

    // With the group's own RNTRC gone, the reader must give an empty value and not one found
    // deeper in the group.
    manifest.rodo.RNTRC.clear();
    const TMDFe withoutOwnRegistration = ReadManifest(WriteManifest(manifest));
    EXPECT_EQ(withoutOwnRegistration.rodo.RNTRC, "");
}

TEST(ManifestReader, ToleratesUnknownCodesAndRefusesAKeylessText) {
    TMDFe manifest = SampleManifest();
    const std::string xml = platform::ReplaceAll(WriteManifest(manifest), "<modal>1</modal>", "<modal>5</modal>");
    // Code 5 stands for no modal, so the reader falls back to road instead of failing.
    EXPECT_EQ(ReadManifest(xml).Ide.modal, moRodoviario);
    // EXPECT_THROW looks only at the type. The inner catch therefore compares the message and
    // throws the error again for the outer check. An Id with the prefix but no digits is reported
    // like a missing attribute.
    EXPECT_THROW(
        {
            try {
                ReadManifest(R"(<MDFe><infMDFe Id="MDFe"><ide/></infMDFe></MDFe>)");
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "Não encontrei o atributo: Id");
                throw;
            }
        },
        std::runtime_error);
}

TEST(ManifestCodes, ConvertBothWays) {
    bool ok = false;
    EXPECT_EQ(CodeToMDFeModal(ok, "3"), moAquaviario);
    EXPECT_TRUE(ok);
    // An unknown code still gives a usable modal, so only ok tells the fallback from a real code
    // 1.
    EXPECT_EQ(CodeToMDFeModal(ok, "5"), moRodoviario);
    EXPECT_FALSE(ok);
    EXPECT_EQ(MDFeModalToCode(moFerroviario), "4");
    EXPECT_EQ(MDFeTpEmitenteToCode(teTranspCargaPropria), "2");
    EXPECT_EQ(MDFeServiceMessageVersion(ve100a, mkConsNaoEnc), "1.00");
    // A kind without a message version gives an empty text and does not throw.
    EXPECT_EQ(MDFeServiceMessageVersion(ve100, static_cast<TMDFeServiceKind>(6)), "");
}

} // namespace
} // namespace emissor::test
