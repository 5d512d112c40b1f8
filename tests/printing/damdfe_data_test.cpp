/*
 * Checks the tables from which the printed manifest takes its text. Each test changes the sample
 * manifest or the printer's settings, fills the tables again and compares chosen columns, joined
 * into one line per row. Since the same tables are refilled within a test, the checks also show
 * that rows of an earlier fill do not linger.
 */
#include "damdfe_test.h"

#include "mdfe/mdfe_util.h"
#include "platform/text.h"

namespace emissor::printing {
namespace {

using namespace mdfe;
using testing::ElementsAre;

class DamdfeDataTest : public test::DamdfeTest {
protected:
    // The tables hold what the manifest said at this moment, so it must be called again after each
    // change to the manifest or to a printer setting that a table shows.
    void Fill() {
        data_.MDFe = &manifest_;
        data_.FillDatasets();
    }

    /// Those fields of each row, with "|" between them and "null" for a null one.
    static std::vector<std::string> Rows(const platform::DataSet& dataSet,
                                         std::initializer_list<std::string_view> names) {
        std::vector<std::string> rows;
        for (int row = 0; row < dataSet.RecordCount(); ++row) {
            std::vector<std::string> values;
            // AsString reads a null as empty text, so nulls are spelled out to keep the two apart
            // in the expected rows.
            for (const std::string_view name : names)
                values.push_back(dataSet.RowAt(row).IsNull(name) ? "null" : dataSet.RowAt(row).AsString(name));
            rows.push_back(platform::Join(values, "|"));
        }
        return rows;
    }

    // This refers to the printer's own data module, so settings made on printer_ reach the tables
    // without being passed along.
    TDAMDFEReportData& data_ = printer_.dmDAMDFe;
};

TEST_F(DamdfeDataTest, ListsEachDocumentWithItsUnitsOfTransportAndCargo) {
    // The sample's towns are removed so that the expected rows come only from the documents added
    // here.
    manifest_.infDoc.infMunDescarga.clear();
    TinfMunDescargaCollectionItem& town = manifest_.infDoc.infMunDescarga.NewItem();
    TinfNFeCollectionItem& note = town.infNFe.NewItem();
    note.chNFe = test::SampleCarriedKey(55, 7);
    // U1 carries two units of cargo and U2 none, which covers both the repeated and the missing
    // case.
    note.infUnidTransp.NewItem() = {.idUnidTransp = "U1",
                                    .infUnidCarga = {{.idUnidCarga = "C1"}, {.idUnidCarga = "C2"}}};
    note.infUnidTransp.NewItem() = {.idUnidTransp = "U2"};
    town.infCTe.NewItem().chCTe = test::SampleCarriedKey(57, 1);
    town.infCT.NewItem() = {.nCT = "123", .serie = 2};
    town.infNF.NewItem() = {.CNPJ = "11444777000161", .nNF = 4711, .serie = 1};
    Fill();
    // Rows are grouped by kind, CTe, CT, NFe, NF, although the NFe was added first. One note
    // spreads over three rows: the first holds the document, U1 and C1, the second only C2, the
    // third only U2. What would repeat is null. The CT was given no issuer of its own, so it shows
    // the manifest's.
    EXPECT_THAT(Rows(data_.CDSDocumentos, {"Tipo", "Chave", "idUnidTransp", "idUnidCarga"}),
                ElementsAre("CTe|35-15/06-11.222.333/0001-81-57-001-000.000.001-1-12.345.678-7|null|null",
                            "CT|11.222.333/0001-81        2-123|null|null",
                            "NFe|" + MDFeUtil::FormatAccessKey(note.chNFe, true) + "|U1|C1", "null|null|null|C2",
                            "null|null|U2|null",
                            // A paper note is named by its own issuer.
                            "NF|11.444.777/0001-61        1-4711|null|null"));
}

TEST_F(DamdfeDataTest, FillsTheModalOfTheManifestAndLeavesTheOthersEmpty) {
    Fill();
    // A road manifest gives a single row, and lists such as plates and drivers become lines inside
    // one cell. The tractor's plate comes first, the trailer's after it. The driver and supplier
    // cells end in a line break, while the plate cells do not.
    EXPECT_THAT(
        Rows(data_.cdsModalRodo, {"RNTRC", "placa", "RNTRCProp", "CPF", "xNome", "CNPJForn", "nCompra"}),
        ElementsAre("12345678|ABC1234\r\nDEF5678|87654321\r\n11223344|529.982.247-25\r\n111.444.777-35\r\n|"
                    "José da Conceição\r\nMaria Aparecida Souza\r\n|11.444.777/0001-61\r\n|20150610000001\r\n"));
    // Without the tractor's plate its line stays empty, the trailer keeps the second line, and no
    // drivers are listed at all.
    manifest_.rodo.veicTracao.placa.clear();
    Fill();
    EXPECT_THAT(Rows(data_.cdsModalRodo, {"placa", "CPF"}), ElementsAre("\r\nDEF5678|"));

    // Writes one digit per table in the order of the list, so "00012" means one rail row and two
    // wagons. It can be read this way only while each count stays below ten.
    const auto counts = [&] {
        std::string text;
        for (const platform::DataSet* table : {&data_.cdsModalRodo, &data_.CDSModalAereo, &data_.CDSModalAqua,
                                               &data_.CDSModalFerrov, &data_.CDSModalFerrovVagoes})
            text += std::to_string(table->RecordCount());
        return text;
    };
    EXPECT_EQ(counts(), "10000");
    // The assignment replaces the content of manifest_ but not its address. The road table's digit
    // falls to 0, which shows that a fill empties the tables of the other modals.
    manifest_ = AuthorisedManifest({.modal = moAereo});
    Fill();
    EXPECT_EQ(counts(), "01000");
    EXPECT_THAT(Rows(data_.CDSModalAereo, {"nac", "matr", "nVoo", "cAerEmb"}), ElementsAre("PR|GUA|AB1234|GRU"));
    manifest_ = AuthorisedManifest({.modal = moAquaviario});
    Fill();
    EXPECT_EQ(counts(), "00100");
    EXPECT_THAT(Rows(data_.CDSModalAqua, {"CNPJAgeNav", "cPrtDest"}), ElementsAre("45.997.418/0001-53|BRMAO"));
    manifest_ = AuthorisedManifest({.modal = moFerroviario});
    Fill();
    EXPECT_EQ(counts(), "00012");
    EXPECT_THAT(Rows(data_.CDSModalFerrovVagoes, {"serie", "nVag", "nSeq", "TU"}),
                ElementsAre("ABC|1234567|1|72.5", "ABC|1234568|2|68.25"));
}

// The order of choice is the manifest's own protocol, then the text given by the caller, then the
// contingency notice, then the note that authorisation is missing. The second case shows that a
// text from another manifest cannot displace the real protocol, and the third that the contingency
// form does not matter once the manifest is authorised.
TEST_F(DamdfeDataTest, PrintsTheManifestsOwnProtocolFirst) {
    const std::string own = "935150000000001   10/06/2015 08:15:42";
    const std::string contingency = "Impressão em contingência. Obrigatória a autorização em 168 horas após esta "
                                    "impressão (10/06/2015 08:15:00)";
    const struct {
        core::TTipoEmissao form;
        bool authorised;
        std::string given, expected;
    } cases[] = {
        {core::teNormal, true, "", own},
        {core::teNormal, true, "de outro manifesto", own},
        {core::teContingencia, true, "", own},
        {core::teNormal, false, "dado", "dado"},
        {core::teContingencia, false, "dado", "dado"},
        {core::teContingencia, false, "", contingency},
        {core::teNormal, false, "", "MDFe sem Autorização de Uso da SEFAZ"},
    };
    // Copied before the loop, because unauthorised cases overwrite the manifest's protocol and a
    // later authorised case would have nothing to restore.
    const TProcMDFe authorised = manifest_.procMDFe;
    for (const auto& situation : cases) {
        // Form, protocol and given text are set on every pass, so no case inherits a value from
        // the one before.
        manifest_.Ide.tpEmis = situation.form;
        manifest_.procMDFe = situation.authorised ? authorised : TProcMDFe();
        printer_.ProtocoloMDFe = situation.given;
        Fill();
        EXPECT_THAT(Rows(data_.cdsIdentificacao, {"Protocolo"}), ElementsAre(situation.expected));
    }
}

TEST_F(DamdfeDataTest, IdentifiesTheManifestItsIssuerAndItsLoad) {
    // The issuer's town is printed in capitals without accents or apostrophe, as SANTA BARBARA
    // DOESTE, while the town of loading below keeps its spelling.
    manifest_.emit.enderEmit.xMun = "Santa Bárbara d'Oeste";
    // A semicolon separates lines: the blanks around it are dropped and each part ends in CRLF.
    manifest_.infAdic.infCpl = "Frágil ; Empilhar até 3";
    // The load is given in tonnes and printed in kilograms, so 1.5 becomes 1500.
    manifest_.tot.cUnid = core::uTON;
    manifest_.tot.qCarga = 1.5;
    // A logo given as the image itself, longer than any text field.
    printer_.Logo = std::string(300, 'L') + std::string(1, '\0') + "PNG";
    printer_.Usuario = "Ana";
    Fill();
    EXPECT_THAT(Rows(data_.cdsIdentificacao,
                     {"Id", "Chave", "tpAmb", "tpEmit", "serie", "modal", "tpEmis", "OBS", "qNFe", "qNF", "qCarga"}),
                ElementsAre(KeyOf(manifest_) + "|" + MDFeUtil::FormatAccessKey(KeyOf(manifest_), false) +
                            "|1|2|001|1|1|Frágil\r\nEmpilhar até 3\r\n|4|1|1500"));
    EXPECT_THAT(Rows(data_.cdsEmitente, {"CNPJ", "xMun", "CEP", "Fone", "email"}),
                ElementsAre("11.222.333/0001-81|SANTA BARBARA DOESTE|01302-000|(11)3256-7890|"
                            "expedicao@tecelagem.com.br"));
    EXPECT_THAT(Rows(data_.cdsParametros, {"Versao", "Sistema", "Usuario"}), ElementsAre("1.00|Retaguarda| - Ana"));
    // Both fields are compared with the full string, including the bytes after the NUL, so a copy
    // that stops at the NUL or at a field width would fail.
    EXPECT_EQ(data_.cdsParametros.RowAt(0).AsString("Imagem"), printer_.Logo);
    EXPECT_EQ(data_.cdsParametros.RowAt(0).AsString("LogoCarregado"), printer_.Logo);
    EXPECT_THAT(Rows(data_.cdsMunCarrega, {"xMunCarrega"}), ElementsAre("São Paulo"));
    EXPECT_THAT(Rows(data_.cdsPercurso, {"UFPer"}), ElementsAre("RJ"));

    // The report asks for this value by name, in any case. There is no new fill between the two
    // questions, so the answer follows the printer's flag at the time of asking.
    Value cancelled;
    data_.frxReportGetValue("Cancelado", cancelled);
    EXPECT_EQ(cancelled, Value(false));
    printer_.MDFeCancelada = true;
    data_.frxReportGetValue("CANCELADO", cancelled);
    EXPECT_EQ(cancelled, Value(true));
}

} // namespace
} // namespace emissor::printing
