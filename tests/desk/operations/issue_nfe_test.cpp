// From an order to an authorised, printed and recorded note, through the real dialog.
#include "desk/data/host_settings.h"
#include "desk/data/orders.h"
#include "desk/operations/desk_test.h"
#include "desk/operations/issue_nfe.h"
#include "desk/ui/form_nfe.h"
#include "desk/ui/process_state.h"
#include "desk/ui/service_call.h"
#include "support/judges.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <fmt/format.h>

#include <regex>

namespace emissor::desk {
namespace {

using sandbox::Fault;
using sandbox::Service;
using testing::ElementsAre;
using testing::HasSubstr;
namespace orders = sandbox::orders;

// The host's fixture serves the data layer's tests on both roads; these need only one.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(OnBothRoads);

/// The texts of every element of that name, in order.
std::vector<std::string> TagTexts(const std::string& xml, const std::string& tag) {
    std::vector<std::string> texts;
    // Matches elements that hold text only, without attributes or children. The tag goes into the
    // pattern as it is, so it must be a plain name: "vProd" finds <vProd>10.00</vProd> and nothing
    // inside a longer tag name.
    const std::regex element("<" + tag + ">([^<]*)</" + tag + ">");
    for (auto match = std::sregex_iterator(xml.begin(), xml.end(), element); match != std::sregex_iterator(); ++match)
        texts.push_back((*match)[1]);
    return texts;
}

// The first match wins, so a caller that wants a total has to cut the XML down to the totals
// first. A missing element gives an empty text.
std::string TagText(const std::string& xml, const std::string& tag) {
    const auto texts = TagTexts(xml, tag);
    return texts.empty() ? "" : texts.front();
}

/// In hundredths, as the note writes its money.
std::int64_t Cents(std::string_view text) {
    // Currency is scaled by 10000, so dividing by 100 leaves hundredths. Rounding comes first
    // because the division cuts off: 1.057 becomes 1.06, then 10600, then 106, where cutting alone
    // would give 105. Text that does not parse counts as 0.
    return core::Currency::Parse(text).value_or(core::Currency()).Rounded(2).Scaled() / 100;
}

// The database hands amounts over as doubles. Rounded to whole cents they can be compared exactly
// with the text of the XML.
std::int64_t Cents(double value) {
    return core::Currency::FromDouble(value).Rounded(2).Scaled() / 100;
}

/// As the user types: key by key, into the widget that has the focus, and to the focus that Enter moves on.
void Type(QWidget* widget, const QString& keys) {
    widget->setFocus();
    for (const QChar key : keys) {
        // The focus is looked up again for each key, since a Return may have moved it to the next
        // field. The given widget is used only when nothing has the focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : widget;
        // Qt's codes for letters are those of the capitals, so the code is taken from the
        // upper-case character, while the event's text keeps the character as typed.
        const int code = key == '\r' ? int(Qt::Key_Return) : int(key.toUpper().unicode());
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(key));
        // sendEvent returns only after the key has been handled, so the event can live on the
        // stack and the next key already sees the new focus.
        QApplication::sendEvent(target, &press);
    }
}

// When another window is in front, such as an unexpected message, the exception carries its name,
// which a plain failed cast would not tell.
ui::TFormNFe& Form(QWidget& window) {
    auto* form = dynamic_cast<ui::TFormNFe*>(&window);
    if (!form)
        throw std::runtime_error(window.objectName().toStdString() + " in place of the issue dialog");
    return *form;
}

// Tests queue the dialog's steps first and then call Issue(), which returns once the queued
// windows have been dealt with. The inherited constructors let a derived fixture choose the road
// to the database.
class IssueNFeTest : public DeskTest {
protected:
    using DeskTest::DeskTest;

    DataSet Orders(int order) { return QueryOrders(host.database, {.order = order}); }

    // The legal name decides which emitter issues the note, and so which certificate and number
    // sequence are expected. It must fit the order.
    bool Issue(const DataSet& orders, const char* legalName = sandbox::kNormalEmitter.legalName) {
        const IssueNFeParameters parameters{.mainDatabase = host.database,
                                            .supportDatabase = support,
                                            .legalName = legalName,
                                            .orders = orders,
                                            .deskComponent = deskComponent,
                                            .printer = printer,
                                            .parent = window.get()};
        return IssueNFe(parameters);
    }

    /// Fills in the dialog as a clerk would for a note carried by the firm's own truck, and sends it.
    void SendWithTruck(bool printDirectly = true) {
        // Captures by value, because printDirectly belongs to a call that has ended by the time
        // the window opens.
        script.Then([=](QWidget& window) {
            ui::TFormNFe& form = Form(window);
            // Type() follows the application's focus widget, and Qt reports one only for the
            // active window.
            form.activateWindow();
            // The Return ends the entry, as a clerk's Enter would, and moves the focus on.
            Type(form.CTransportador->lineEdit(), QString(sandbox::kDriverName) + "\r");
            Type(form.CVeiculo->lineEdit(), QString(sandbox::kTruckPlate) + "\r");
            Type(form.EQuantidade, "3\r");
            form.CDanfe->setChecked(printDirectly);
            form.BtCriar->click();
        });
    }

    /// The one note that the authority authorised.
    std::string AuthorisedKey() const {
        // Gives an empty key unless exactly one note was authorised, so it suits only tests that
        // issue a single note.
        const auto documents = authority.Documents();
        return documents.size() == 1 ? documents.front().key : "";
    }
};

/// Every amount of the row is the stored document's, to the cent, and the document's totals are its items' sums.
void ExpectRecordAgrees(const DataSet& row, const std::string& xml) {
    // An assertion, because the current row is read next and would mean nothing without a record.
    ASSERT_EQ(row.RecordCount(), 1);
    const Row record = row.Current();
    // Items and totals share tag names such as vProd, and TagText takes the first one it meets.
    // Cutting the text at ICMSTot makes the total the first.
    const std::string totals = xml.substr(xml.find("<ICMSTot>"));
    const std::pair<const char*, const char*> amounts[] = {
        {"PRODUTOS", "vProd"},     {"ICMS_ST", "vST"},    {"FRETE", "vFrete"},  {"SEGURO", "vSeg"}, {"IPI", "vIPI"},
        {"OUTRAS_DESP", "vOutro"}, {"DESCONTO", "vDesc"}, {"TOTAL_NFE", "vNF"}, {"BC_ICMS", "vBC"}, {"ICMS", "vICMS"},
        {"COFINS", "vCOFINS"},     {"PIS", "vPIS"},       {"IMP", "vII"}};
    for (const auto& [column, tag] : amounts)
        EXPECT_EQ(Cents(record.AsFloat(column)), Cents(TagText(totals, tag))) << column;
    EXPECT_EQ(record.AsString("NUMERO"), TagText(xml, "nNF"));
    EXPECT_EQ(record.AsString("CHAVE"), TagText(xml, "chNFe"));
    EXPECT_EQ(record.AsString("PROTOCOLO"), TagText(xml, "nProt"));
    // The row has one CFOP although each item carries its own; it is compared with that of the
    // first item.
    EXPECT_EQ(record.AsString("CFOP"), TagText(xml, "CFOP"));
    EXPECT_EQ(record.AsString("STATUS"), "AUTORIZADA");
    // Weights go through the same rounding as money, so they are compared to two decimals only.
    EXPECT_EQ(Cents(record.AsFloat("PESO_TOTAL")), Cents(TagText(xml, "pesoB")));

    // Whatever stands before the totals belongs to the header or the items, so a sum over this
    // part does not count the total itself.
    const std::string items = xml.substr(0, xml.find("<total>"));
    const auto sum = [&](const char* tag) {
        // Adding whole cents keeps the sum exact. Adding doubles could miss the total by a
        // fraction.
        std::int64_t cents = 0;
        for (const std::string& text : TagTexts(items, tag))
            cents += Cents(text);
        return cents;
    };
    for (const char* tag : {"vProd", "vICMS", "vIPI", "vPIS", "vCOFINS"})
        EXPECT_EQ(sum(tag), Cents(TagText(totals, tag))) << tag;
    // This holds while a note has no freight, insurance, other expenses or discount. The tests
    // that use this check type none of these into the dialog.
    EXPECT_EQ(Cents(TagText(totals, "vNF")),
              Cents(TagText(totals, "vProd")) + Cents(TagText(totals, "vIPI")) + Cents(TagText(totals, "vST")));
}

// Runs the eight orders one after another on one database, so each note also depends on the number
// left behind by the one before it.
TEST_F(IssueNFeTest, OrdersBecomeAuthorisedPrintedAndRecordedNotes) {
    SKIP_WITHOUT_OFFICIAL_SCHEMAS();
    const std::pair<int, const sandbox::Emitter*> cases[] = {
        {orders::kInStateCompany, &sandbox::kNormalEmitter},
        {orders::kInStatePerson, &sandbox::kNormalEmitter},
        {orders::kInterstateCompany, &sandbox::kNormalEmitter},
        {orders::kInterstatePerson, &sandbox::kNormalEmitter},
        {orders::kSimplesInState, &sandbox::kSimplesEmitter},
        {orders::kSimplesInterstate, &sandbox::kSimplesEmitter},
        {orders::kBranch, &sandbox::kNormalEmitter},
        {orders::kWholeCatalogue, &sandbox::kNormalEmitter},
    };
    int printed = 0;
    for (const auto& [order, emitter] : cases) {
        SCOPED_TRACE(order);
        // The authority keeps the documents of earlier passes, so a new note shows as one more
        // than before, and back() below is that note.
        const std::size_t before = authority.Documents().size();
        SendWithTruck();
        ASSERT_TRUE(Issue(Orders(order), emitter->legalName));
        EXPECT_THAT(script.unexpected, ElementsAre());
        ASSERT_EQ(authority.Documents().size(), before + 1);

        const std::string key = authority.Documents().back().key;
        const std::string stored = StoredNote(key);
        EXPECT_TRUE(Verifies(stored));
        EXPECT_TRUE(test::PassesSchema(stored, "procNFe_v2.00.xsd"));
        ExpectRecordAgrees(RecordedNote(key), stored);
        EXPECT_EQ(Committed(fmt::format("select numero_nfe from pedidos_mestre where pedido = {}", order)),
                  TagText(stored, "nNF"));
        // The folder is not emptied between passes, so the expected count grows by one with each
        // note.
        EXPECT_EQ(platform::ListFiles(printFolder).size(), ++printed);
    }
    // Each emitter counts on its own: six of the orders belong to the normal emitter, the branch's
    // among them, and two to the Simples one. Sorting by name fixes the order of the two numbers.
    EXPECT_EQ(
        Committed("select numero_nfe from emitente_nfe order by razao"),
        fmt::format("{} {}", sandbox::kNormalEmitter.lastNFeNumber + 6, sandbox::kSimplesEmitter.lastNFeNumber + 2));
}

TEST_F(IssueNFeTest, WithoutDirectPrintingTheAuthorisedNoteIsPreviewed) {
    SendWithTruck(false);
    std::string previewed;
    // With direct printing off, a second window follows the dialog. It has to be closed here, or
    // the call to Issue() would not come to its end.
    script.Then([&](QWidget& window) {
        previewed = window.objectName().toStdString();
        window.close();
    });
    ASSERT_TRUE(Issue(Orders(orders::kSmallInState)));
    EXPECT_EQ(previewed, "ReportPreview");
    EXPECT_THAT(platform::ListFiles(printFolder), ElementsAre());
    EXPECT_EQ(Committed("select count(*) from nfe"), "1");
    // The clerk's choice is written to the host's settings: the unticked box is kept as "0".
    EXPECT_EQ(HostIni().ReadString("General", "DefDANFE"), "0");
}

// The same fixture, with the database reached through the web server instead of directly.
class IssueOverHttp : public IssueNFeTest {
protected:
    IssueOverHttp() : IssueNFeTest(Road::Http) {}
};

// On this road the weight is not worked out when the dialog opens. It reads zero until the button
// is pressed, and then gross and net weight are both filled in.
TEST_F(IssueOverHttp, TheWeightWaitsToBeAskedForAndTheNoteIsRecordedByTheWebServer) {
    std::vector<std::string> weights;
    script.Then([&](QWidget& window) {
        ui::TFormNFe& form = Form(window);
        weights.push_back(form.EPesoBruto->text().toStdString());
        form.BtPeso->click();
        weights.push_back(form.EPesoBruto->text().toStdString() + " " + form.EPesoLiquido->text().toStdString());
        Type(form.EQuantidade, "1");
        form.CDanfe->setChecked(true);
        form.BtCriar->click();
    });
    ASSERT_TRUE(Issue(Orders(orders::kSmallInState)));
    EXPECT_THAT(weights, ElementsAre("0,0000", "3,2000 3,2000"));
    EXPECT_THAT(script.unexpected, ElementsAre());
    const std::string key = AuthorisedKey();
    ExpectRecordAgrees(RecordedNote(key), StoredNote(key));
    EXPECT_EQ(Committed("select numero_nfe from pedidos_mestre where pedido = 1010"),
              std::to_string(sandbox::kNormalEmitter.lastNFeNumber + 1));
}

TEST_F(IssueNFeTest, TheDialogProposesTheOrdersNoteAndFitsASmallScreen) {
    // Set before Issue(), since the dialog takes its proposals from here when it opens. The ticked
    // repeat boxes and the driver's CPF below come from these values.
    ui::DefaultChoices() = {.driver = sandbox::kDriverName, .vehicle = sandbox::kTruckPlate};
    script.Then([&](QWidget& window) {
        ui::TFormNFe& form = Form(window);
        Picture(form);
        // The frame is measured, title bar and borders included, because that is what has to fit
        // on the screen.
        EXPECT_LE(form.frameGeometry().width(), 1024);
        EXPECT_LE(form.frameGeometry().height(), 740);
        EXPECT_EQ(form.windowTitle().toStdString(), "SEVERINO RAMOS DA SILVA");
        EXPECT_EQ(form.ENumero->text().toStdString(), std::to_string(sandbox::kNormalEmitter.lastNFeNumber + 1));
        EXPECT_EQ(form.COperacao->currentText().toStdString(), "VENDA MERC. ADQ. TERC.");
        EXPECT_EQ(form.CUFPlaca->currentText().toStdString(), "RN");
        EXPECT_EQ(form.ECPFTransportador->text().toStdString(), sandbox::kDriverCPF);
        EXPECT_TRUE(form.CRepetirVeiculo->isChecked() && form.CRepetirTransportador->isChecked());
        EXPECT_EQ(form.focusWidget(), form.EQuantidade);
        EXPECT_EQ(form.ENumeracao->text().toStdString(), "104");
        EXPECT_EQ(form.EPesoBruto->text(), form.EPesoLiquido->text());
        // On this road the weight is already there when the dialog opens, whereas over HTTP it has
        // to be asked for.
        EXPECT_NE(form.EPesoBruto->text().toStdString(), "0,0000");
        EXPECT_THAT(
            platform::SplitLines(form.MInfo->toPlainText().toStdString()),
            ElementsAre("PIS/COFINS PAGO ANTECIPADO CONVENIO 127/02",
                        "OBS:ICMS DESTACADO PARA FINS DE CREDITO DO ADQUIRENTE",
                        "Srs.Clientes: Solicitem os .XML das suas NF-e, através do e-mail nfe@atlantico.example"));

        // The number takes the digits 0 to 9 only, typed or pasted; a letter or another script's digit is dropped.
        // Amounts are typed as on a till.
        Type(form.ENumero, QString("x") + QChar(0x0663) + QChar(0xFF17));
        // The insert stands for a paste that mixes a foreign digit with a valid 1. The field must
        // still show the proposed number further down, so not even the 1 may stay.
        form.ENumero->insert(QString(QChar(0x0663)) + "1");
        // Digits enter from the right and the x is ignored: 0,01, then 0,10, then 1,05. The
        // backspace below drops the 5 and shifts back to 0,10, which is 1000 in units of a
        // ten-thousandth.
        Type(form.EDesconto, "1x05");
        EXPECT_EQ(form.EDesconto->text().toStdString(), "1,05");
        QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(form.EDesconto, &backspace);
        EXPECT_EQ(form.EDesconto->Value(), core::Currency::FromScaled(1000));
        EXPECT_EQ(form.ENumero->text().toStdString(), std::to_string(sandbox::kNormalEmitter.lastNFeNumber + 1));
        // Carried by the recipient, the firm's transporter is no longer asked for.
        form.CTipoTransp->setCurrentIndex(1);
        // Qt emits activated only when a user picks an entry, not when code sets the index, so the
        // signal is sent by hand to run the dialog's handler.
        Q_EMIT form.CTipoTransp->activated(1);
        EXPECT_EQ(form.CTransportador->currentText().toStdString(), "O PROPRIO");
        EXPECT_TRUE(form.ECPFTransportador->text().isEmpty());
        EXPECT_FALSE(form.CTransportador->isEnabled() || form.CRepetirVeiculo->isEnabled());
        form.BtFechar->click();
    });
    // The result is true although the dialog was closed without sending, so true alone does not
    // mean that a note was issued. The empty list of requests shows that nothing went out.
    EXPECT_TRUE(Issue(Orders(orders::kInterstatePerson)));
    EXPECT_THAT(script.unexpected, ElementsAre());
    EXPECT_TRUE(authority.Requests().empty());
}

} // namespace
} // namespace emissor::desk
