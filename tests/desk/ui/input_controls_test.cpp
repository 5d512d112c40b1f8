/*
 * Types into the desk's own edits, memo and combo as a user would, and checks what they keep, how
 * they format it and which colour they take. Keys are filtered as they arrive, while padding and
 * decimals are applied when the focus leaves, so the fixture provides a second edit to go to. The
 * last tests open a desk and follow the combo of distribution centres, whose choice changes the
 * database, the certificate and the save folders together.
 */
#include "desk.h"

#include "desk/ui/cd_combo_box.h"
#include "desk/ui/combo_box_xp.h"
#include "desk/ui/edit_xp.h"
#include "platform/data_packet.h"
#include "sandbox/database/databases.h"

#include <QComboBox>
#include <QTest>
#include <QVBoxLayout>

namespace emissor::desk::ui {
namespace {

using testing::ElementsAre;

/// Two edits in a window of their own, so that the focus can leave the first.
class Edits : public testing::Test {
protected:
    // The window is shown and activated before the focus is set, since a widget has the focus only
    // in an active window. Both edits belong to the window, which deletes them.
    Edits() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit = new TEditXP("Edit", &window));
        layout->addWidget(next = new TEditXP("Next", &window));
        window.show();
        QApplication::setActiveWindow(&window);
        edit->setFocus();
    }

    /// Types into the edit, and leaves it as the user does.
    std::string TypeAndLeave(const char* typed) {
        // The focus is taken back each time because the previous call left it on the other edit;
        // the text is read only after leaving, when it has been formatted.
        edit->setFocus();
        QTest::keyClicks(edit, QString::fromUtf8(typed));
        next->setFocus();
        return edit->text().toStdString();
    }

    // Stays the first member: members are built in order and destroyed in reverse, so the screen
    // is there before the window and outlasts it.
    OffScreen screen;
    QWidget window;
    TEditXP* edit;
    TEditXP* next;
};

TEST_F(Edits, FilterTheKeysAndFormatTheTextOnExit) {
    struct Case {
        TEditType type;
        TEditAlign align;
        int length;
        int precision;
        const char* typed;
        const char* shown;
        double value;
    };
    // Decimals are cut, not rounded: "3,456" gives 3,45. A dot becomes a comma and only the first
    // separator stays, so "1 a.2.3" gives 1,23. A minus goes to the front wherever it is typed,
    // and a second one is ignored. etAlignValue fills floats with zeros, integers with blanks, and
    // leaves strings alone. A lone "-" or a number too large for an integer stays in the text and
    // has the value 0. Centring ABC at length 10 puts four blanks on each side.
    const Case cases[] = {
        {etFloat, etAlignNone, 0, 2, "3", "3,00", 3},
        {etFloat, etAlignNone, 0, 2, "3,456", "3,45", 3.45},
        {etFloat, etAlignNone, 0, 2, "", "0,00", 0},
        {etFloat, etAlignValue, 8, 2, "3", "00003,00", 3},
        {etFloat, etAlignNone, 0, 0, ".,5", ",5", 0.5},
        {etFloat, etAlignNone, 0, 0, "1 a.2.3", "1,23", 1.23},
        {etInteger, etAlignValue, 5, 0, "42", "   42", 42},
        {etInteger, etAlignNone, 0, 0, "12-", "-12", -12},
        {etInteger, etAlignNone, 0, 0, "1-2-x ", "-12", -12},
        {etInteger, etAlignNone, 0, 0, "-", "-", 0},
        {etInteger, etAlignNone, 0, 0, "99999999999", "99999999999", 0},
        {etString, etAlignCenter, 10, 0, "ABC", "    ABC    ", 0},
        {etString, etAlignRight, 6, 0, "ABC", "   ABC", 0},
        {etString, etAlignLeft, 6, 0, "  AB", "AB    ", 0},
        {etString, etAlignValue, 6, 0, "AB", "AB", 0},
    };
    for (const Case& test : cases) {
        edit->clear();
        edit->EditType = test.type;
        edit->EditAlign = test.align;
        edit->EditLengthAlign = test.length;
        edit->EditPrecision = test.precision;
        // No case expects 7, so a result of 0 shows that leaving the edit wrote the value.
        edit->ValueInteger = 7;
        edit->ValueFloat = 7;
        EXPECT_EQ(TypeAndLeave(test.typed), test.shown) << test.typed;
        if (test.type == etInteger) {
            EXPECT_EQ(edit->ValueInteger, test.value) << test.typed;
        }
        if (test.type == etFloat) {
            EXPECT_DOUBLE_EQ(edit->ValueFloat, test.value) << test.typed;
        }
    }
}

TEST_F(Edits, MoveOnWithEnterAndFollowTheFocusInColour) {
    bool returned = false;
    // Enter is spent on moving the focus, so the edit's own returnPressed must not fire as well.
    QObject::connect(edit, &QLineEdit::returnPressed, [&] { returned = true; });
    edit->FirstCharUpper = true;
    edit->setFocus();
    QTest::keyClicks(edit, "maria");
    EXPECT_EQ(edit->palette().color(QPalette::Base), edit->ColorOnFocus);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(next->hasFocus());
    EXPECT_FALSE(returned);
    EXPECT_EQ(edit->text(), "Maria");
    EXPECT_EQ(edit->palette().color(QPalette::Base), edit->ColorOnNotFocus);
    // Being disabled has a colour of its own, which replaces the one for lost focus.
    edit->setEnabled(false);
    EXPECT_EQ(edit->palette().color(QPalette::Base), edit->ColorNotEnabled);

    next->setText("apagar");
    QTest::keyClick(next, Qt::Key_Escape);
    EXPECT_EQ(next->text(), "");
}

TEST_F(Edits, TheMemoAndTheComboShareTheLook) {
    auto* memo = new TMemoXP("Memo", &window);
    auto* combo = new TComboBoxXP("Combo", &window);
    window.layout()->addWidget(memo);
    window.layout()->addWidget(combo);
    memo->show();
    combo->show();
    memo->CharCase = TEditCharCase::ecUpperCase;
    int entered = 0;
    // The sum tells how often and when the handler ran: 1 if the memo already had its focus
    // colour, 100 if not. The combo's handler below counts the other way round, because there the
    // colour changes after OnEnter.
    memo->OnEnter = [&] { entered += memo->palette().color(QPalette::Base) == memo->ColorOnFocus ? 1 : 100; };
    memo->setFocus();
    QTest::keyClicks(memo, "corre");
    // One event with two letters and no known key, so the capitals must come from the event's text
    // and not from a key code.
    QKeyEvent accented(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, "çã");
    QApplication::sendEvent(memo, &accented);
    QTest::keyClicks(memo, "o");
    EXPECT_EQ(memo->toPlainText(), "CORREÇÃO");
    EXPECT_EQ(entered, 1);
    combo->OnEnter = [&] { entered += combo->palette().color(QPalette::Base) == combo->ColorOnFocus ? 100 : 1; };
    combo->setFocus();
    EXPECT_EQ(entered, 2);
    EXPECT_EQ(memo->palette().color(QPalette::Base), memo->ColorOnNotFocus);
    EXPECT_EQ(combo->palette().color(QPalette::Base), combo->ColorOnFocus);
}

TEST_F(DeskTest, ChoosingADistributionCentreReconnectsToItsDatabase) {
    const std::string branch = host.folder.Path("mossoro.fdb");
    // The branch starts as a copy of the host's database, made before the desk opens that file.
    platform::WriteFileWhole(branch, platform::ReadFile(host.file));
    Open();
    DataSet centres(std::vector<platform::Field>{{"NOME"}, {"DB"}});
    centres.Append({{"NOME", "TESSALY"}, {"DB", host.file}});
    centres.Append({{"NOME", "MOSSORO"}, {"DB", branch}});
    form->CDs = centres;
    // Only the branch gets these values, so finding them in the desk later proves which of the two
    // databases was read.
    sandbox::ExecuteOn(branch, std::string("update emitente_nfe set razao = 'FILIAL', certificado_serie = 'F1L1A1', "
                                           "caminho_resposta = 'C:\\FILIAL\\' where cnpj = '") +
                                   sandbox::kNormalEmitter.cnpj + "'");

    auto& combo = Find<TQorCDDBComboBox>("CCDs");
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user, so it is emitted by hand.
    combo.setCurrentIndex(1);
    Q_EMIT combo.activated(1);
    EXPECT_EQ(form->AIBKVT.DatabaseName, branch);
    EXPECT_TRUE(form->AIBKVT.IsConnected());
    // The first name is padded to 20 characters, 7 letters and 13 blanks; the name after the bar
    // is the one written to the branch.
    EXPECT_EQ(Find<QComboBox>("CRazao").currentText().toStdString(),
              std::string("TESSALY") + std::string(13, ' ') + " | FILIAL");
    EXPECT_EQ(Column("Grade", "Pedido").size(), sandbox::orders::kCount);
    // What the desk then shows and signs is the branch's: its certificate and its save folder.
    EXPECT_EQ(form->NFeConsulta.Configuracoes.Certificados.NumeroSerie(), "F1L1A1");
    EXPECT_EQ(form->NFeConsulta.Configuracoes.Geral.PathSalvar, "C:\\FILIAL\\");
    EXPECT_EQ(form->MDFeConsulta.Configuracoes.Certificados.NumeroSerie(), "F1L1A1");
    EXPECT_EQ(form->MDFeConsulta.Configuracoes.Geral.PathSalvar, "C:\\FILIAL\\");

    // In the combo but not among the centres, so it has no database: the user is told, and the
    // connection to the branch stays.
    combo.addItem("NATAL");
    combo.setCurrentIndex(2);
    Q_EMIT combo.activated(2);
    EXPECT_THAT(user.Told(), ElementsAre("CD não encontrado"));
    EXPECT_EQ(form->AIBKVT.DatabaseName, branch);
    EXPECT_TRUE(form->AIBKVT.IsConnected());
}

TEST_F(DeskTest, TheFirstDistributionCentreIsTheOneTheHostNames) {
    // Written in small letters on purpose: the name is matched whatever its case. NATAL matches no
    // centre, and the desk falls back to TESSALY.
    host.SetIni("StoreDefault", "mossoro");
    Open();
    EXPECT_EQ(Find<QComboBox>("CCDs").currentText(), "MOSSORO");
    host.SetIni("StoreDefault", "NATAL");
    // Opened a second time because the changed setting is to be read again.
    form->Open({"Emissão NF-e", host.file, host.database.User(), host.database.Password()});
    EXPECT_EQ(Find<QComboBox>("CCDs").currentText(), "TESSALY");
}

} // namespace
} // namespace emissor::desk::ui
