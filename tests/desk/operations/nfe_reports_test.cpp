// The summaries of the listed notes, read from the list and the stored documents as the desk keeps them.
#include "desk/data/issued_documents.h"
#include "desk/data/query.h"
#include "desk/operations/desk_test.h"
#include "desk/operations/nfe_reports.h"
#include "desk/rules/text.h"
#include "desk/ui/form_gnre.h"
#include "fixtures/sample_note.h"
#include "printing/management/management_report.h"
#include "sandbox/project_files.h"
#include "support/pdf.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace emissor::desk {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// One note of the report tests: what is put in its row, and what replaces the sample's products
// and rates in its file.
struct Sale {
    int number;
    int customer;
    const char* status;
    const char* person;
    const char* uf;
    /// The products of the sandbox's catalogue that stand in the sample's three items, and their ICMS rates.
    std::array<const char*, 3> products;
    // Percentages, in the same order as the products: the second rate belongs to the second item.
    std::array<double, 3> rates;
};

// Stores four notes both as rows and as files, because some summaries read the list and others the
// documents. The notes are also kept in memory, and the tests work out the expected amounts from
// them.
class NFeReports : public DeskTest {
protected:
    NFeReports() {
        // The numbers leave out 23 and 24 for the gap check. The customers cover a company inside
        // the state, companies outside it and a person, and one note is cancelled.
        for (const Sale& sale : {Sale{21, 101, "AUTORIZADA", "J", "RN", {"101", "104", "201"}, {17, 17, 17}},
                                 Sale{22, 103, "AUTORIZADA", "J", "CE", {"101", "102", "104"}, {12, 4, 12}},
                                 Sale{25, 102, "CANCELADA", "F", "RN", {"106", "203", "105"}, {17, 17, 17}},
                                 Sale{26, 106, "AUTORIZADA", "J", "CE", {"202", "105", "103"}, {12.5, 12, 4}}})
            Issue(sale);
        // Points the component to the folder where Issue has just written the files.
        deskComponent.Configuracoes.Geral.PathSalvar = saveFolder;
    }

    // Writes the file first and then the row, with the totals of the same note, so that the list
    // and the document agree.
    void Issue(const Sale& sale) {
        core::TNFe nfe = test::SampleNote({.number = sale.number});
        for (std::size_t i = 0; i < 3; ++i) {
            core::TDetCollectionItem& item = nfe.Det.ItemAt(i);
            item.Prod.cProd = sale.products[i];
            item.Prod.xProd = Committed(std::string("select nome from produtos where codigo = ") + sale.products[i]);
            // Only the rate is replaced here. Bases and totals are not worked out again, so the
            // tests read them from the note and do not derive them from the rate.
            item.Imposto.ICMS.pICMS = core::Currency::FromDouble(sale.rates[i]);
        }
        nfe.Dest.xNome = Committed("select nome_razao from clientes where codigo = " + std::to_string(sale.customer));
        const std::string xml = test::WriteNote(nfe);
        // The ID is the key behind the prefix "NFe", so three characters are dropped.
        const std::string key = nfe.infNFe.ID.substr(3);
        platform::CreateFolders(saveFolder);
        platform::WriteFileWhole(saveFolder + key + "-NFe.xml", xml);
        // The place in this vector follows the order of issue: 0 is note 21, 1 is note 22, 2 is
        // note 25 and 3 is note 26.
        notes.push_back(nfe);
        const core::TICMSTot& total = nfe.Total.ICMSTot;
        ExecuteTogether(host.database,
                        {InsertStatement("NFE", {{"NUMERO", sale.number},
                                                 {"SERIE", "1"},
                                                 {"DATA_EMISSAO", core::TDateTime::Now().DatePart()},
                                                 {"EMITENTE", sandbox::kNormalEmitter.legalName},
                                                 {"CHAVE", key},
                                                 {"CNPJ", Committed("select cpf_cnpj from clientes where codigo = " +
                                                                    std::to_string(sale.customer))},
                                                 {"STATUS", sale.status},
                                                 {"E_S", "S"},
                                                 {"TIPO", "NORMAL"},
                                                 {"PESSOA_F_J", sale.person},
                                                 {"UF_DESTINO", sale.uf},
                                                 {"PRODUTOS", total.vProd},
                                                 {"IPI", total.vIPI},
                                                 {"TOTAL_NFE", total.vNF},
                                                 {"BC_ICMS", total.vBC},
                                                 {"ICMS", total.vICMS},
                                                 {"PIS", total.vPIS},
                                                 {"COFINS", total.vCOFINS},
                                                 {"FRETE", 0},
                                                 {"SEGURO", 0},
                                                 {"DESCONTO", 0},
                                                 {"OUTRAS_DESP", 0},
                                                 {"ICMS_ST", 0},
                                                 {"IMP", 0},
                                                 {"PIS_ST", 0},
                                                 {"COFINS_ST", 0},
                                                 {"ISSQN", 0}})});
    }

    // Covers today alone, which is the date that Issue writes in each row.
    DataSet List(bool byStatus = false) {
        const core::TDateTime today = core::TDateTime::Now().DatePart();
        DataSet list = QueryIssuedNFe(
            host.database,
            {.legalName = sandbox::kNormalEmitter.legalName, .from = today, .to = today, .orderByStatus = byStatus});
        return list;
    }

    /// Goes to the note of that number.
    DataSet Selected(int number) {
        DataSet list = List();
        // The number must be one of the listed notes, as the result of Find is used without a
        // check.
        list.MoveTo(*list.Find("NUMERO", number));
        return list;
    }

    // Sums a column in the database itself, so the report's totals are checked against a second
    // source. A column name cannot be a bound parameter, so it is joined into the statement; the
    // status is bound.
    std::string DatabaseSum(const std::string& column, const std::string& status) const {
        const auto sum =
            sandbox::SelectFrom(host.file, "select sum(" + column + ") from nfe where status = ?", {{.value = status}});
        return FormatAmount(core::Currency::FromDouble(sum.RowAt(0).AsFloat(0)));
    }

    std::vector<core::TNFe> notes;
    QProgressBar notesDone;
    QProgressBar itemsDone;
};

// The list has to come ordered by status, or the notes of one situation would not stand together
// for their group.
TEST_F(NFeReports, TheManagementReportGroupsBySituationWithTheDatabasesSums) {
    const DataSet list = List(true);
    printing::TFormRelatorio report(sandbox::ProjectFile("reports/RELATORIO_GERENCIAL.fr3"));
    report.Prepare(list);
    const std::string file = host.folder.Path("relatorio.pdf");
    printing::PdfExport{.FileName = file}.Export(report.Pages());

    const test::Pdf pdf(file);
    EXPECT_TRUE(pdf.IsLegible());
    EXPECT_EQ(pdf.PageCount(), 1);
    const std::string text = pdf.Text();
    EXPECT_THAT(text, HasSubstr("RELATÓRIO GERENCIAL Página 1"));
    const auto authorised = text.find("AUTORIZADA");
    const auto cancelled = text.find("CANCELADA");
    ASSERT_NE(authorised, std::string::npos);
    // Also fails when the second situation is missing from the page only if the first one is too;
    // the captions searched for below rely on both positions.
    ASSERT_LT(authorised, cancelled);
    for (const auto& [caption, column] :
         {std::pair{"VALOR TOTAL NFE:", "total_nfe"}, std::pair{"VALOR TOTAL ICMS:", "icms"},
          std::pair{"VALOR TOTAL IPI:", "ipi"}, std::pair{"VALOR TOTAL PIS:", "pis"},
          std::pair{"VALOR TOTAL COFINS:", "cofins"}}) {
        // Each caption appears once in each group, so one search starts at the first situation's
        // heading and the other at the second's.
        const auto first = text.find(caption, authorised);
        const auto second = text.find(caption, cancelled);
        ASSERT_NE(first, std::string::npos) << caption;
        ASSERT_NE(second, std::string::npos) << caption;
        // Skips the caption and the one character after it, then takes as many characters as the
        // expected amount has.
        EXPECT_EQ(text.substr(first + std::strlen(caption) + 1, DatabaseSum(column, "AUTORIZADA").size()),
                  DatabaseSum(column, "AUTORIZADA"))
            << caption;
        EXPECT_EQ(text.substr(second + std::strlen(caption) + 1, DatabaseSum(column, "CANCELADA").size()),
                  DatabaseSum(column, "CANCELADA"))
            << caption;
    }
    // After it the list stands by situation, and its gaps are still those of the numbers.
    script.Press("OK");
    // Ordered by status the list runs 21, 22, 26, 25, so the check cannot rely on the order of the
    // rows. The expected text names 23, the first of the two missing numbers.
    CheckNumberGaps(list, window.get());
    EXPECT_THAT(script.told, ElementsAre("Há um salto de notas: \r23"));
}

// The expected sums are put together from the items in memory, by the kind of product and by where
// the customer is.
TEST_F(NFeReports, SubTotalsReadEveryStoredNote) {
    script.Press("OK");
    ShowSubTotals({.database = host.database,
                   .component = deskComponent,
                   .printer = printer,
                   .notes = List(),
                   .notesDone = notesDone,
                   .itemsDone = itemsDone,
                   .parent = window.get()});
    ASSERT_EQ(script.told.size(), 1u);
    // The message is one text with its lines parted by carriage returns, and the checks below pick
    // lines by their place.
    const auto lines = platform::Split(script.told[0], '\r');
    // Note 21 goes to a company in the state: a tyre and a saddle are bicycle parts, the third item is a motorcycle's.
    const auto value = [&](std::size_t note, std::size_t item) {
        // An item counts with its products' value plus its IPI.
        const auto& detail = notes[note].Det.ItemAt(item);
        return detail.Prod.vProd + detail.Imposto.IPI.vIPI;
    };
    EXPECT_EQ(lines.at(2), "Dentro UF(CNPJ): " + FormatAmount(value(0, 0) + value(0, 1)));
    EXPECT_EQ(lines.at(8), "Dentro UF(CNPJ): " + FormatAmount(value(0, 2)));
    // Note 25 is cancelled and is still counted. Its middle item, product 203, is left out of this
    // line.
    EXPECT_EQ(lines.at(1), "Dentro UF(CPF): " + FormatAmount(value(2, 0) + value(2, 2)));
    // Takes in all of note 22 but only the last two items of note 26, whose first is product 202.
    EXPECT_EQ(lines.at(4),
              "Fora UF(CNPJ): " + FormatAmount(value(1, 0) + value(1, 1) + value(1, 2) + value(3, 1) + value(3, 2)));
    EXPECT_FALSE(notesDone.isVisible());
    // The bar is hidden and back at 0, ready for the next summary.
    EXPECT_EQ(notesDone.value(), 0);
}

TEST_F(NFeReports, SubTotalsStopAtAMissingFile) {
    // The file taken away is that of the second note, so the summary has already begun when it
    // fails.
    platform::RemoveFile(saveFolder + notes[1].infNFe.ID.substr(3) + "-NFe.xml");
    EXPECT_ANY_THROW(ShowSubTotals({.database = host.database,
                                    .component = deskComponent,
                                    .printer = printer,
                                    .notes = List(),
                                    .notesDone = notesDone,
                                    .itemsDone = itemsDone,
                                    .parent = window.get()}));
    // The bar must be hidden when the summary ends in an exception too.
    EXPECT_FALSE(notesDone.isVisible());
}

TEST_F(NFeReports, TheGnreReportShowsTheBasesOfAnInterstateNoteToACompany) {
    std::map<std::string, std::string> shown;
    // The labels are read while the dialog is open, as the test has no other hold on it. The step
    // may capture by reference because it runs inside the call below, while the map still exists.
    script.Then([&](QWidget& window) {
        auto& dialog = dynamic_cast<ui::TFormGNRE&>(window);
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            if (!label->objectName().isEmpty())
                shown[label->objectName().toStdString()] = label->text().toStdString();
        Picture(dialog);
        // Closes the dialog last, after the texts and the picture were taken.
        dialog.BtOk->click();
    });
    // Note 22 goes to a company in CE while the firm's state is given as RN, which is the case
    // that the report accepts.
    ShowGnreReport(deskComponent, printer, Selected(22), "RN", window.get());
    const auto base = [&](std::size_t item) { return notes[1].Det.ItemAt(item).Imposto.ICMS.vBC; };
    EXPECT_EQ(shown["LNumero"], "22");
    // In homologation the recipient's name is the environment's warning.
    EXPECT_EQ(shown["LRazao"], "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
    EXPECT_EQ(shown["LUF"], "CE");
    EXPECT_EQ(shown["LTotal"], FormatAmount(notes[1].Total.ICMSTot.vNF));
    // The items of note 22 have the rates 12, 4 and 12, so the first and the third make up the
    // base at 12, and the second alone the base at 4.
    EXPECT_EQ(shown["LBT12"], FormatAmount(base(0) + base(2)));
    EXPECT_EQ(shown["LBPC12"], FormatAmount(base(0)));
    EXPECT_EQ(shown["LBP12"], FormatAmount(base(2)));
    EXPECT_EQ(shown["LBT4"], FormatAmount(base(1)));
    EXPECT_EQ(shown["LBPC4"], FormatAmount(base(1)));
    // The only item at 4 is already in the line above, so this one shows a zero amount and not an
    // empty text.
    EXPECT_EQ(shown["LBP4"], "0,00");
    EXPECT_THAT(script.unexpected, testing::IsEmpty());
}

TEST_F(NFeReports, TheGnreReportRefusesPersonsNotesInsideTheFirmsStateAndMissingFiles) {
    for (int i = 0; i < 4; ++i)
        script.Press("OK");
    // Note 25 is a person's and also stays inside RN. The text expected for it is the one about
    // persons, so that check comes first.
    ShowGnreReport(deskComponent, printer, Selected(25), "RN", window.get());
    ShowGnreReport(deskComponent, printer, Selected(21), "RN", window.get());
    // The firm's own state decides: from Ceará the note to Ceará stays inside.
    ShowGnreReport(deskComponent, printer, Selected(22), "CE", window.get());
    // Note 26 passes both checks, being a company's in CE, so the missing file is what stops it.
    platform::RemoveFile(saveFolder + notes[3].infNFe.ID.substr(3) + "-NFe.xml");
    ShowGnreReport(deskComponent, printer, Selected(26), "RN", window.get());
    // Four texts for four calls, in their order: each refusal is told once and no report dialog
    // opens.
    EXPECT_THAT(script.told, ElementsAre("Informação não permitida para Contribuintes pessoa Física",
                                         "Informação não permitida para Contribuintes de dentro do estado",
                                         "Informação não permitida para Contribuintes de dentro do estado",
                                         "Arquivo não encontrado"));
}

} // namespace
} // namespace emissor::desk
