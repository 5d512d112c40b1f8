/*
 * Prints manifests and their events to PDF and reads the pages back, checking text, barcodes, page
 * counts and legibility. A test first shapes the inherited manifest_, printer_ or component_ and
 * then calls Damdfe(), which prints manifest_ as it stands and opens the file named after its key.
 * Events take another path: they are added to component_, PrintEvent() sends them as one job, and
 * Printed() opens that job by its file name. A setting counts from the next print on, so the order
 * of setting and printing matters.
 */
#include "damdfe_test.h"

#include "mdfe/mdfe_util.h"
#include "platform/text.h"

#include <fmt/core.h>

namespace emissor::printing {
namespace {

using namespace mdfe;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class DamdfePageTest : public test::DamdfeTest {};

TEST_F(DamdfePageTest, EachModalCarriesItsKeyItsGroupAndItsDocuments) {
    // Captions and values are joined in the order in which the page text yields them, so a value
    // that lands beside the wrong caption fails as surely as a missing one.
    const std::pair<TMDFeModal, std::vector<std::string>> modals[] = {
        {moRodoviario,
         {"MODAL RODOVIÁRIO DE CARGA", "RNTRC DO EMITENTE 12345678 CIOT 123456789012",
          "PLACA ABC1234 DEF5678 RNTRC 87654321 11223344",
          "CPF 529.982.247-25 111.444.777-35 NOME José da Conceição Maria Aparecida Souza",
          "RESPONSÁVEL 11.222.333/0001-81 CNPJ DO FORNECEDOR 11.444.777/0001-61 Nº DO COMPROVANTE 20150610000001"}},
        {moAereo,
         {"MODAL AÉREO DE CARGA", "AERONAVE PR MATRÍCULA DA AERONAVE GUA Nº DO VOO AB1234",
          "EMBARQUE GRU AERÓDROMO DE DESTINO MAO DATA DO VOO 10/06/2015"}},
        {moAquaviario,
         {"MODAL AQUAVIÁRIO DE CARGA", "NAVEGAÇÃO 45.997.418/0001-53 TIPO DE EMBARCAÇÃO 01",
          "EMBARCAÇÃO EMB123 Nº DA VIAGEM 2015061 PORTO DE EMBARQUE BRSSZ PORTO DE DESTINO BRMAO"}},
        {moFerroviario,
         {"MODAL FERROVIÁRIO DE CARGA", "TREM T1234 DATA E HORA DE LIBERAÇÃO 10/06/2015 06:00:00 ORIGEM SPO",
          "DESTINO RIO QTD. DE VAGÕES 2", "SÉRIE ABC NÚMERO 1234568 SEQ. 2 TU 68,250"}},
    };
    for (const auto& [modal, shown] : modals) {
        // A whole new manifest per modal leaves nothing of the former modal's group behind to
        // satisfy an expectation.
        manifest_ = AuthorisedManifest({.modal = modal});
        const test::Pdf pdf = Damdfe();
        SCOPED_TRACE(shown.front());
        EXPECT_EQ(pdf.PageCount(), 1);
        EXPECT_TRUE(pdf.IsWellFormed());
        EXPECT_TRUE(pdf.IsLegible());
        // A single matcher also rules out a second barcode on the page.
        EXPECT_THAT(pdf.Barcodes(), ElementsAre(KeyOf(manifest_)));
        const std::string text = pdf.Text();
        // The trial stamp must be absent because AuthorisedManifest forces the production
        // environment. The manifest's own key is formatted with false as second argument and the
        // documents' keys below with true, so the two forms can't stand in for each other.
        EXPECT_THAT(text, AllOf(HasSubstr(MDFeUtil::FormatAccessKey(KeyOf(manifest_), false)),
                                HasSubstr("935150000000001 10/06/2015 08:15:42"), HasSubstr("FOLHA 1/1"),
                                HasSubstr("Tecelagem Paulista & Filhos Ltda"), HasSubstr("12.500,125"),
                                HasSubstr("Entregar no horário comercial"), Not(HasSubstr("SEM VALOR FISCAL"))));
        for (const std::string& line : shown)
            EXPECT_THAT(text, HasSubstr(line));
        for (const auto& town : manifest_.infDoc.infMunDescarga)
            for (const auto& document : town.infCTe)
                EXPECT_THAT(text, HasSubstr(MDFeUtil::FormatAccessKey(document.chCTe, true)));
    }
}

TEST_F(DamdfePageTest, PrintsEveryOneOf2000NotesUnderTheRepeatedHeader) {
    // The option's 1000 comes out as 2000 notes once the towns are added up, which the count below
    // holds fast.
    manifest_ = AuthorisedManifest({.notes = 1000});
    const test::Pdf pdf = Damdfe();
    const std::string text = pdf.Text();
    std::size_t at = 0;
    int notes = 0;
    for (const auto& town : manifest_.infDoc.infMunDescarga)
        for (const auto& note : town.infNFe) {
            // The search resumes at the previous hit, so the keys must stand on the pages in the
            // manifest's order. The assertion stops at the first missing key and reports its
            // index.
            ASSERT_NE(at = text.find(MDFeUtil::FormatAccessKey(note.chNFe, true), at), std::string::npos) << notes;
            ++notes;
        }
    // Without this count, a manifest with no towns or notes would pass, since the loops would
    // check nothing.
    EXPECT_EQ(notes, 2000);
    const int pages = pdf.PageCount();
    // The page count fills both places: with 30 pages the last one must read FOLHA 30/30. Column
    // heading and barcode are looked for there too, since the last page is where a header that
    // isn't repeated would be missed.
    EXPECT_THAT(pdf.Text(pages),
                AllOf(HasSubstr(fmt::format("FOLHA {0}/{0}", pages)), HasSubstr("CHAVE DE ACESSO / DOCUMENTO")));
    EXPECT_THAT(pdf.Barcodes(pages), ElementsAre(KeyOf(manifest_)));
    EXPECT_TRUE(pdf.IsLegible());
}

TEST_F(DamdfePageTest, TheLongestLegalTextsFit) {
    // Of the widest letter, in words of ten.
    const auto widest = [](std::size_t size) {
        std::string text(size, 'W');
        // For size 60 the blanks fall at 10, 21, 32, 43 and 54, leaving five letters at the end.
        // Stopping before size - 1 keeps the text from ending in a blank. The size must be at
        // least 1, as the subtraction is unsigned.
        for (std::size_t blank = 10; blank < size - 1; blank += 11)
            text[blank] = ' ';
        return text;
    };
    const std::string name = widest(60);
    manifest_.emit.xNome = manifest_.emit.xFant = name;
    // The values go in by position, so this line depends on the order of the address's members.
    manifest_.emit.enderEmit = {name, name, name, name, 3550308, name, 1302000, "SP", "11999998888", name};
    Trodo& road = manifest_.rodo;
    // These ten are appended to the drivers the sample already has.
    for (int driver = 0; driver < 10; ++driver)
        road.veicTracao.condutor.NewItem() = {name, "52998224725"};
    road.veicReboque.assign(3, road.veicReboque.ItemAt(0));
    // Twenty digits offer no blank to break at, and the expectation below wants them in one piece.
    road.valePed.disp.assign(20, {"11444777000161", "11222333000181", std::string(20, '9')});
    manifest_.Ide.infMunCarrega.assign(50, {3550308, name});
    manifest_.Ide.infPercurso.assign(25, {"RJ"});
    // The assignment clears the field and yields a reference to it, so the words appended below go
    // straight into the manifest.
    std::string& remarks = manifest_.infAdic.infCpl = {};
    // A word takes 11 characters with its blank, so the loop ends after 454 words at 4994
    // characters. The number in each word makes it unique, so a single lost word is noticed.
    for (int word = 0; remarks.size() < 4990; ++word)
        remarks += fmt::format("W{:04}WWWWW ", word);
    const test::Pdf pdf = Damdfe();
    EXPECT_TRUE(pdf.IsLegible());
    const std::string text = pdf.Text();
    EXPECT_THAT(text, AllOf(HasSubstr(name), HasSubstr(std::string(20, '9'))));
    // Trimming removes the blank after the last word; an empty word would be found in any text and
    // prove nothing.
    for (const std::string& word : platform::Split(platform::Trim(remarks), ' '))
        ASSERT_THAT(text, HasSubstr(word));
}

TEST_F(DamdfePageTest, StampsACancelledOrTrialManifest) {
    printer_.MDFeCancelada = true;
    EXPECT_THAT(Damdfe().Text(), HasSubstr("MDF-e CANCELADO"));
    // Cleared again so that the second print shows what the trial environment stamps by itself.
    printer_.MDFeCancelada = false;
    manifest_.Ide.tpAmb = core::taHomologacao;
    EXPECT_THAT(Damdfe().Text(), AllOf(HasSubstr("SEM VALOR FISCAL"), Not(HasSubstr("CANCELADO"))));
}

TEST_F(DamdfePageTest, EachEventHasItsPageAndShowsOnlyItsOwnManifest) {
    // The event pages can take issuer and protocol from this entry, which the first page must
    // show. The event added last has the key of a manifest that isn't in the component.
    component_.Manifestos.NewItem().MDFe = manifest_;
    // The reference is done with before the next AddEvent call, as is the driver's below, so
    // nothing depends on it staying valid while the collection grows.
    auto& cancellation = AddEvent(core::teCancelamento);
    cancellation.InfEvento.detEvento.xJust = "Viagem desfeita pelo cliente";
    std::string reason;
    // Thirty numbered words make 270 characters; finding motivo29 on the page shows that the
    // reason is printed to its end.
    for (int word = 0; word < 30; ++word)
        reason += fmt::format("motivo{:02} ", word);
    cancellation.RetInfEvento.xMotivo = reason;
    AddEvent(core::teEncerramento);
    auto& driver = AddEvent(core::teInclusaoCondutor).InfEvento.detEvento;
    driver = {.xNome = "Pedro Alves Cabral", .CPF = "52998224725"};
    // AddEvent has filled in manifest_'s key, and this overwrites it in chMDFe, though not in the
    // event's Id.
    AddEvent(core::teCancelamento).InfEvento.chMDFe = KeyOf(AuthorisedManifest({.number = 77}));
    printer_.PrintEvent();

    const test::Pdf pdf = Printed("0001.pdf");
    EXPECT_EQ(pdf.PageCount(), 4);
    EXPECT_TRUE(pdf.IsLegible());
    EXPECT_THAT(pdf.Barcodes(), ElementsAre(KeyOf(manifest_)));
    const std::string issuer = "Tecelagem Paulista & Filhos Ltda";
    // The protocol expected here is the manifest's, not the 935150000054321 that AddEvent gives
    // the event.
    EXPECT_THAT(pdf.Text(1), AllOf(HasSubstr("CANCELAMENTO"), HasSubstr("110111"), HasSubstr("Viagem desfeita"),
                                   HasSubstr("06/15"), HasSubstr("11/06/2015 09:00:00"), HasSubstr(issuer),
                                   HasSubstr("935150000000001"), HasSubstr("motivo29"), Not(HasSubstr("CONDUTOR"))));
    EXPECT_THAT(pdf.Text(2), AllOf(HasSubstr("ENCERRAMENTO"), HasSubstr("110112"), Not(HasSubstr("JUSTIFICATIVA"))));
    EXPECT_THAT(pdf.Text(3),
                AllOf(HasSubstr("INCLUSAO CONDUTOR"), HasSubstr("NOME Pedro Alves Cabral CPF 529.982.247-25")));
    // The number 77 appears as nine digits although its manifest was not loaded, while the issuer
    // of the earlier pages must not linger.
    EXPECT_THAT(pdf.Text(4), AllOf(HasSubstr("000000077"), HasSubstr("Página 4 de 4"), Not(HasSubstr(issuer))));
}

} // namespace
} // namespace emissor::printing
