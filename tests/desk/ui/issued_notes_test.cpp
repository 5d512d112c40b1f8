/*
 * Puts four notes into the sandbox database, opens the desk on them and works through its list of
 * issued notes: filters, totals, marks, search and layout. Changing a filter does nothing until
 * the next query, so the tests set the boxes first and then call Query. Marks live in a selection
 * list reached through DeskSelectionList() and not in the grid, which is why they last from one
 * query to the next. Expected figures come from the fixture's table, where a note's number is its
 * row plus one.
 */
#include "desk.h"

#include "desk/data/query.h"
#include "desk/ui/process_state.h"
#include "sandbox/database/databases.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QTabWidget>
#include <QTest>

namespace emissor::desk::ui {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class IssuedNotes : public DeskTest {
protected:
    // The notes are committed and the connection closed before the desk opens. The selection is
    // cleared last, so that each test starts with no marks, whatever the list held.
    IssuedNotes() {
        struct Note {
            int customer;
            const char *status, *person, *uf, *cfop;
            double total, singlePhase;
        };
        // Each note differs where a filter or a total looks: 1 and 2 stay in RN, 3 and 4 leave it,
        // 3 is cancelled, and only 2 has a single-phase amount.
        const Note notes[] = {
            {101, "AUTORIZADA", "J", "RN", "5102", 1000.10, 0},
            {102, "AUTORIZADA", "F", "RN", "5405", 200, 5},
            {103, "CANCELADA", "J", "CE", "6102", 3000, 0},
            {104, "AUTORIZADA", "F", "PB", "6102", 40, 0},
        };
        for (int number = 1; const Note& note : notes) {
            // Read from the sandbox's customers, so that each note carries the document of one
            // that exists.
            const auto cnpj =
                host.Committed("select cpf_cnpj from clientes where codigo = " + std::to_string(note.customer));
            // The key is 43 zeros and the number, 44 characters in all, which holds only for
            // numbers of one digit.
            ExecuteTogether(host.database,
                            {InsertStatement("NFE", {{"NUMERO", number},
                                                     {"SERIE", "1"},
                                                     {"DATA_EMISSAO", core::TDateTime::Now().DatePart()},
                                                     {"EMITENTE", sandbox::kNormalEmitter.legalName},
                                                     {"CHAVE", std::string(43, '0') + std::to_string(number)},
                                                     {"CNPJ", cnpj.at(0)},
                                                     {"STATUS", note.status},
                                                     {"E_S", "S"},
                                                     {"PESSOA_F_J", note.person},
                                                     {"UF_DESTINO", note.uf},
                                                     {"CFOP", note.cfop},
                                                     {"TIPO", "NORMAL"},
                                                     {"TOTAL_NFE", note.total},
                                                     {"ICMS", note.total / 10},
                                                     {"TOTAL_MONOFASICO", note.singlePhase}})});
            ++number;
        }
        host.database.CloseConnection();
        Open();
        DeskSelectionList().ClearSelection();
    }

    void Query() { Click("BtArquivosXML"); }
    std::vector<std::string> Numbers() const { return Column("Grade2", "Número"); }
    // A role without a value gives an invalid colour, which equals none of the named ones; a row
    // that is not painted therefore passes an EXPECT_NE.
    QColor Colour(int row, Qt::ItemDataRole role) const {
        const DataSetModel& notes = Grid("Grade2").Model();
        return notes.data(notes.index(row, 0), role).value<QColor>();
    }
};

TEST_F(IssuedNotes, AreListedWithTheirTotals) {
    Query();
    EXPECT_THAT(Numbers(), ElementsAre("1", "2", "3", "4"));
    EXPECT_EQ(Column("Grade2", "Total NFe")[0], "1.000,10");
    EXPECT_EQ(Text("LQtd"), "4");
    // All four notes count here, the cancelled one too: 1000.10 + 200 + 3000 + 40 = 4240.10, and
    // the tax is a tenth of it.
    EXPECT_EQ(Text("LVNF"), "4.240,10");
    EXPECT_EQ(Text("LVICMS"), "424,01");
    EXPECT_EQ(Text("LTMonofasico"), "5,00");
    // The summary counts only the authorised notes, by the firm's state and the recipient's kind.
    EXPECT_EQ(Text("LDCNPJ"), "1.000,10");
    EXPECT_EQ(Text("LDCPF"), "200,00");
    EXPECT_EQ(Text("LFCPF"), "40,00");
    // Zero because the only company outside RN is on note 3, which is cancelled and so left out of
    // the summary.
    EXPECT_EQ(Text("LFCNPJ"), "0,00");
    EXPECT_EQ(Colour(1, Qt::ForegroundRole), QColor(Qt::blue));

    // Companies are on notes 1 and 3, and without the cancelled ones only 1 is left.
    Find<QComboBox>("CPessoa").setCurrentText("JURIDICA");
    Find<QCheckBox>("CCanceladas").setChecked(false);
    Trigger("BtArquivosXML", "Consultar");
    EXPECT_THAT(Numbers(), ElementsAre("1"));
    EXPECT_EQ(Text("LQtd"), "1");

    // With no situation to look for, the list stays as it was.
    for (const char* box : {"CAutorizadas", "CRejeitadas", "COutro"})
        Find<QCheckBox>(box).setChecked(false);
    // CCanceladas is still off, so no situation is chosen and the query is refused. The rows stay,
    // but the count goes to 0.
    Query();
    EXPECT_THAT(user.Told(), ElementsAre("Selecione pelo menos um status de NFe para consultar."));
    EXPECT_THAT(Numbers(), ElementsAre("1"));
    EXPECT_EQ(Text("LQtd"), "0");

    // With a situation but neither entries nor exits, the query does run: the list is emptied
    // instead of kept.
    Find<QCheckBox>("CAutorizadas").setChecked(true);
    Find<QCheckBox>("CEntradas").setChecked(false);
    Find<QCheckBox>("CSaidas").setChecked(false);
    Query();
    EXPECT_THAT(Numbers(), IsEmpty());
    EXPECT_EQ(Text("LVNF"), "0,00");
}

TEST_F(IssuedNotes, AreMarkedOneByOneOrAllAtOnce) {
    Query();
    TGrid& grid = Grid("Grade2");
    // F5 marks the current row and steps to the next. From row 0 it lands on row 1, Down goes to
    // row 2, and the second F5 marks that one: notes 1 and 3 are marked and row 1 is not.
    QTest::keyClick(&grid, Qt::Key_F5);
    EXPECT_EQ(grid.currentIndex().row(), 1);
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_F5);
    EXPECT_EQ(DeskSelectionList().SelectionCount(), 2);
    EXPECT_EQ(Colour(0, Qt::BackgroundRole), QColor(Qt::red));
    EXPECT_EQ(Colour(0, Qt::ForegroundRole), QColor(Qt::white));
    EXPECT_NE(Colour(1, Qt::BackgroundRole), QColor(Qt::red));
    // The marks change the list in memory only; the file follows at the next start.
    EXPECT_EQ(platform::ReadFile(host.folder.Path("NFE.selist")), "");

    Find<QCheckBox>("CSelecao").setChecked(true);
    Query();
    EXPECT_THAT(Numbers(), ElementsAre("1", "3"));

    Find<QCheckBox>("CSelecao").setChecked(false);
    Query();
    // With two notes marked the link clears them all; pressed again with none marked, it marks all
    // four. The current row is the first, so the other link then unmarks that one and leaves
    // three.
    Q_EMIT Find<QLabel>("LSelecaoTodos").linkActivated("#");
    EXPECT_EQ(DeskSelectionList().SelectionCount(), 0);
    Q_EMIT Find<QLabel>("LSelecaoTodos").linkActivated("#");
    EXPECT_EQ(DeskSelectionList().SelectionCount(), 4);
    EXPECT_EQ(grid.currentIndex().row(), 0);
    Q_EMIT Find<QLabel>("LSelecaoIndividual").linkActivated("#");
    EXPECT_EQ(DeskSelectionList().SelectionCount(), 3);
}

TEST_F(IssuedNotes, OnlyAnInterstateOneMayBeComplemented) {
    Query();
    QAction* complement = form->NFeComplementar;
    EXPECT_FALSE(complement->isEnabled());
    // Row 2 is note 3, sent to CE under CFOP 6102; the first row, where the list opens, stays
    // within RN.
    Grid("Grade2").GoTo(2);
    EXPECT_TRUE(complement->isEnabled());
    Find<QComboBox>("CDestino").setCurrentText("INTERNAS");
    Find<QComboBox>("CPessoa").setCurrentText("JURIDICA");
    // No note passes these filters. An empty list has no current note to judge by, and the action
    // keeps the state it had; it is disabled once note 1 is listed again.
    Find<QComboBox>("CTipo").setCurrentText("COMPLEMENTAR");
    Query();
    EXPECT_THAT(Numbers(), IsEmpty());
    EXPECT_TRUE(complement->isEnabled());
    Find<QComboBox>("CTipo").setCurrentText("TODAS");
    Query();
    EXPECT_THAT(Numbers(), ElementsAre("1"));
    EXPECT_FALSE(complement->isEnabled());
}

TEST_F(IssuedNotes, AreFoundByTheirNumber) {
    Query();
    // The answer is given before the click, because the click returns only after the box that asks
    // for the number has closed.
    user.WillType("3");
    Click("BtOperacaoNFe");
    EXPECT_EQ(Grid("Grade2").currentIndex().row(), 2);
    EXPECT_EQ(Grid("Grade2").Rows().Current().AsString("STATUS"), "CANCELADA");

    user.WillType("9");
    Trigger("BtOperacaoNFe", "Localizar NF-e");
    user.WillType("três");
    Click("BtOperacaoNFe");
    // The questions are kept along with the messages: entries 0, 1 and 3 are the three prompts, 2
    // is the answer to 9, and 4 is the conversion error for a word that is no number. Neither
    // failure moves the current row.
    const auto told = user.Told();
    ASSERT_EQ(told.size(), 5);
    EXPECT_EQ(told[0], "Localizar NF-e / Número:");
    EXPECT_EQ(told[2], "Não foi possível encontrar essa NF-e");
    EXPECT_THAT(told[4], testing::EndsWith("\n\nPara mais informações fale com o Administrador do Sistema"));
    EXPECT_EQ(Grid("Grade2").currentIndex().row(), 2);
}

TEST_F(IssuedNotes, ShowTheirKeysWhole) {
    Query();
    EXPECT_THAT(Column("Grade2", "Chave"), testing::Each(testing::SizeIs(44)));
    // Each and IsEmpty would both pass on an empty grid, so there must be rows for the checks
    // around this to mean anything.
    ASSERT_FALSE(Column("Grade2", "Chave").empty());
    EXPECT_THAT(CutCells(Grid("Grade2"), "Chave"), IsEmpty());

    sandbox::ExecuteOn(host.file,
                       std::string("insert into mdfe (numero, chave, motorista, status, emitente) values (7, '") +
                           std::string(43, '9') + "1', 'MARIA SOUZA', 'AUTORIZADO', '" +
                           sandbox::kNormalEmitter.legalName + "')");
    Click("BtConsultarMDFe");
    EXPECT_THAT(Column("Grade3", "Chave"), ElementsAre(std::string(43, '9') + "1"));
    EXPECT_THAT(CutCells(Grid("Grade3"), "Chave"), IsEmpty());
}

/// The desk at the smallest screen it is made for. EMISSOR_SCREENS names a folder to keep the pictures in.
TEST_F(IssuedNotes, FitOnEachPageOfTheSmallestScreen) {
    // Queried first, so that the sizes are taken with rows and totals in place.
    Query();
    const QSize smallest(1024, 768);
    EXPECT_LE(form->minimumSizeHint().width(), smallest.width());
    EXPECT_LE(form->minimumSizeHint().height(), smallest.height());

    auto& pages = Find<QTabWidget>("PageControl1");
    // Null when the variable is not set, and then no picture is saved.
    const char* folder = std::getenv("EMISSOR_SCREENS");
    for (int page = 0; page < pages.count(); ++page) {
        pages.setCurrentIndex(page);
        // Resized again on each page, since a page that needs more room could enlarge the window.
        // A window cannot be made smaller than its layout allows, so a picture of exactly this
        // size shows that the page fits.
        form->resize(smallest);
        const QPixmap picture = form->grab();
        EXPECT_EQ(picture.size(), smallest);
        if (folder)
            picture.save(QString("%1/TFormPrincipal-%2.png").arg(folder).arg(page + 1));
    }
}

} // namespace
} // namespace emissor::desk::ui
