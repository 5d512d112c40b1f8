// What the writer makes, as the government's schemas judge it.
#include "core/nfe/notes.h"

#include "core/xml/xml_text.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/judges.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <set>

namespace emissor::test {
namespace {

using namespace core;

class NFeLayout : public testing::TestWithParam<double> {
protected:
    // Two decimals are fixed because the file names need them: 3.1 gives nfe_v3.10.xsd, not
    // nfe_v3.1.xsd.
    static std::string Schema(std::string_view name) { return fmt::format("{}_v{:.2f}.xsd", name, GetParam()); }
};

/// Indented, with CR LF after a byte-order mark, accents kept or spelled as entities, the Id before the version, and
/// elements of later layouts that the model does not know.
std::string AsAnotherProgramWritesIt(TNFe note) {
    // The note is taken by value because building can change it, and the caller still needs its
    // own. The lambda gives the writer the day of issue as its date, as Write does, so that both
    // forms of the note are written under the same conditions.
    TNFeW writer(note, [&] { return note.Ide.dEmi; });
    writer.Gerador.Opcoes.IdentarXML = true;
    writer.Gerador.Opcoes.RetirarAcentos = false;
    writer.BuildXml();
    const std::string id = fmt::format(R"(Id="{}")", note.infNFe.ID);
    // Swaps the two attributes. VersaoStr gives the whole versao attribute and not just the
    // number, so the search text is the pair as the writer puts it.
    std::string xml = platform::ReplaceAll(writer.Gerador.ArquivoFormatoXML, note.infNFe.VersaoStr() + " " + id,
                                           id + " " + note.infNFe.VersaoStr());
    // The first two entries add elements that must be dropped on reading; the last two spell an
    // accent as a decimal and as a hexadecimal entity.
    for (const auto& [from, to] : {std::pair{"</ide>", "<indIntermed>0</indIntermed></ide>"},
                                   {"</prod>", "<CEST>0100100</CEST></prod>"},
                                   {"ã", "&#227;"},
                                   {"ç", "&#xE7;"}})
        xml = platform::ReplaceAll(xml, from, to);
    // Proves that the swap took effect and that the text is indented. Without this check a
    // replacement that found nothing would leave the round trip passing on a text much like the
    // writer's own.
    EXPECT_THAT(xml, testing::AllOf(testing::HasSubstr(id + " versao="), testing::HasSubstr("\r\n   ")));
    return "\xEF\xBB\xBF" + xml;
}

// The layout is multiplied by 100 for the test name, 3.10 becoming 310, since a name may not
// contain a dot.
INSTANTIATE_TEST_SUITE_P(Each, NFeLayout, testing::Values(2.00, 3.00, 3.10),
                         [](const auto& layout) { return fmt::format("{:.0f}", layout.param * 100); });

TEST_P(NFeLayout, AnAuthorisedSampleNotePassesTheSchema) {
    SKIP_WITHOUT_OFFICIAL_SCHEMAS();
    TNFe note = SampleNote({.layout = GetParam()});
    AddPlaceholderSignature(note);
    AddPlaceholderProtocol(note);
    EXPECT_TRUE(PassesSchema(WriteNote(note), Schema("procNFe")));
}

TEST_P(NFeLayout, EveryElementOfTheSchemaIsWrittenAndAccepted) {
    SKIP_WITHOUT_OFFICIAL_SCHEMAS();
    std::string everything;
    // The notes are judged one by one, but their texts are pooled: an element needs to appear in
    // just one of them.
    for (TNFe& note : NotesWithEveryGroup(GetParam())) {
        AddPlaceholderSignature(note);
        const std::string xml = Write(note).xml;
        EXPECT_TRUE(PassesSchema(xml, Schema("nfe")));
        everything += xml;
    }

    const std::string schema = platform::ReadFile(OfficialSchemas() + Schema("leiauteNFe"));
    // Cuts the schema down to the types of the note. The part from TProtNFe on is left out because
    // the notes written here carry no protocol; the shared types are taken from TEndereco to the
    // end of the file.
    const std::string noteType = TextBetween(schema, R"(name="infNFe")", R"(name="TProtNFe")");
    const std::string sharedTypes = schema.substr(schema.find(R"(complexType name="TEndereco")"));
    int elements = 0;
    // Splitting at the opening bracket makes each piece begin with a tag's name, so starts_with
    // finds the declarations. Those that refer to an element with ref instead of name are passed
    // over.
    for (const std::string& tag : platform::Split(noteType + sharedTypes, '<')) {
        if (!tag.starts_with("xs:element name="))
            continue;
        const std::string name = TextBetween(tag, "\"", "\"");
        EXPECT_TRUE(platform::Contains(everything, "</" + name + ">")) << name;
        ++elements;
    }
    // Guards the search itself: if the schema were cut wrongly, few names or none would be checked
    // and the loop would pass.
    EXPECT_GT(elements, 400);
}

TEST_P(NFeLayout, ANoteThatWasReadIsWrittenAgainByteForByteHoweverItWasLaidOut) {
    for (TNFe& note : NotesWithEveryGroup(GetParam())) {
        AddPlaceholderSignature(note);
        // The reason holds brackets, quotes and an ampersand, so the protocol must also survive
        // being escaped, read and escaped again.
        note.procNFe.nProt = "135150000000001";
        note.procNFe.cStat = 100;
        note.procNFe.xMotivo = "Autorizado <com> \"ressalva\" & alerta";
        const std::string xml = Write(note).xml;
        for (const std::string& text : {xml, AsAnotherProgramWritesIt(note)}) {
            TNFe copy = ReadNote(text);
            // Both texts are held against the writer's first output, so a field that is lost,
            // rounded or defaulted on reading shows as a difference.
            EXPECT_EQ(Write(copy).xml, xml);
        }
    }
}

TEST_P(NFeLayout, ValidNotesAreAlertedOnlyForWhatTheLayoutHasNoPlaceFor) {
    // This ending is removed from each alert, leaving id/tag. An alert with any other message
    // keeps its text and so fails the comparison below.
    const std::string leftOut = fmt::format(": Valor omitido: não previsto no leiaute {:.2f}", GetParam());
    std::set<std::string> alerts;
    for (TNFe& note : NotesWithEveryGroup(GetParam()))
        for (const std::string& alert : Write(note, {.ValidarInscricoes = true, .ValidarListaServicos = true}).alerts)
            alerts.insert(platform::ReplaceAll(alert, leftOut, ""));

    // Stays empty for layout 3.10, where a valid note must raise no alert. Being a set, it ignores
    // how many items or notes raise the same one.
    std::set<std::string> expected;
    if (GetParam() < 3.10)
        expected = {"E18a/IM",      "G50/autXML",   "I05a/NVE",  "I29a/nDraw",    "I50/detExport",   "L102a/pMixGN",
                    "L109/nRECOPI", "N16a/vICMSOp", "N16b/pDif", "N16c/vICMSDif", "U50/impostoDevol"};
    if (GetParam() == 3.00)
        expected.insert({"I23a/tpViaTransp", "N23a/vICMSDeson", "O01/IPI"});
    EXPECT_EQ(alerts, expected);
}

} // namespace
} // namespace emissor::test
