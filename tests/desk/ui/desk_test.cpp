#include "desk.h"

#include "desk/data/host_settings.h"
#include "desk/ui/edit_xp.h"
#include "desk/ui/form_nfe.h"
#include "desk/ui/messages.h"
#include "desk/ui/process_state.h"
#include "desk/ui/service_call.h"
#include "sandbox/database/databases.h"
#include "support/raised.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <fmt/format.h>

namespace emissor::desk::ui {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

const std::string kFirmEntry =
    std::string("TESSALY") + std::string(13, ' ') + " | " + sandbox::kNormalEmitter.legalName;

TEST_F(DeskTest, OpensOnTheOrdersOfTodayForTheFirstFirm) {
    host.SetIni("DefMotorista", sandbox::kDriverName);
    host.SetIni("DefDANFE", "1");
    Open();

    EXPECT_EQ(form->windowTitle().toStdString(), "Emissão NF-e");
    EXPECT_TRUE(form->AIBKVT.IsConnected());
    EXPECT_EQ(form->DBSuporte.Params, form->AIBKVT.Params);
    EXPECT_FALSE(form->DBSuporte.IsConnected());
    EXPECT_EQ(Find<QComboBox>("CRazao").currentText().toStdString(), kFirmEntry);
    EXPECT_EQ(Find<QComboBox>("CCDs").currentText(), "TESSALY");
    EXPECT_EQ(Find<QComboBox>("CVendedor").itemText(0), "TODOS");
    EXPECT_EQ(Find<QComboBox>("CVendedor").itemText(2).toStdString(), "0007 - ANA PAULA MEDEIROS");
    EXPECT_EQ(Find<QDateEdit>("DConsultaNFe2").date(), QDate::currentDate());
    EXPECT_EQ(Find<QTabWidget>("PageControl1").currentIndex(), 0);
    EXPECT_TRUE(platform::FileExists(host.folder.Path("TempData/seg11.data")));
    EXPECT_EQ(DefaultChoices().driver, sandbox::kDriverName);
    EXPECT_TRUE(DefaultChoices().printDirectly);
    EXPECT_EQ(form->DANFEConsulta.NFeComponent(), &form->NFeConsulta);
    EXPECT_EQ(form->NFeConsulta.DANFE(), &form->DANFEConsulta);

    EXPECT_THAT(Column("Grade", "Pedido"), SizeIs(sandbox::orders::kCount));
    EXPECT_EQ(Column("Grade", "Pedido").front(), "1001");
    // The items follow the selected order.
    EXPECT_EQ(Text("Panel1"), "<b>PRODUTOS DO PEDIDO: 1001</b>");
    EXPECT_THAT(Column("Grade1", "Código"), testing::IsSupersetOf({"101", "102"}));
    Grid("Grade").GoTo(1);
    EXPECT_EQ(Text("Panel1"), "<b>PRODUTOS DO PEDIDO: 1002</b>");
    EXPECT_THAT(Column("Grade1", "Total"), testing::Contains("489,00"));
    EXPECT_THAT(user.Told(), IsEmpty());
}

TEST_F(DeskTest, AsksWhetherToEmptyTheMarkedNotesOfTheLastDay) {
    const std::string file = host.folder.Path("NFE.selist");
    const std::string entry = "[00000001231000001235000000012311444777000161      31012014]\r\n";
    platform::WriteFileWhole(file, entry);
    user.WillAnswer(QMessageBox::No);
    Open();
    EXPECT_THAT(user.Told(), ElementsAre("Há uma lista selecionada. Deseja limpar?"));
    EXPECT_EQ(DeskSelectionList().SelectionCount(), 1);
    EXPECT_EQ(platform::ReadFile(file), entry);

    form->Open({"Emissão NF-e", host.file, host.database.User(), host.database.Password()});
    EXPECT_THAT(user.Told(), ElementsAre("Há uma lista selecionada. Deseja limpar?"));
    EXPECT_EQ(DeskSelectionList().SelectionCount(), 0);
    EXPECT_EQ(platform::ReadFile(file), "");
}

TEST_F(DeskTest, StopsAtTheFirstStepThatFails) {
    EXPECT_ANY_THROW(form->Open({"Emissão NF-e", host.folder.Path("nenhum.fdb"), "SYSDBA", ""}));
    EXPECT_EQ(form->windowTitle().toStdString(), "Emissão NF-e");

    // Without the host's list of distribution centres the desk cannot choose a database.
    EXPECT_THAT(test::Raised([&] {
                    form->Open({"Emissão NF-e", host.file, "SYSDBA", ""});
                }),
                testing::HasSubstr("seg07.data"));
    EXPECT_TRUE(form->AIBKVT.IsConnected());
    EXPECT_EQ(Find<QComboBox>("CRazao").count(), 0);
}

TEST_F(DeskTest, WithoutAFirmListsNothing) {
    sandbox::ExecuteOn(host.file, "delete from emitente_nfe");
    EXPECT_ANY_THROW(Open());
    Click("BtArquivosXML");
    EXPECT_THAT(Column("Grade2", "Número"), IsEmpty());
    EXPECT_EQ(Text("LDCPF"), "0,00");
    EXPECT_THAT(user.Told(), IsEmpty());
}

TEST_F(DeskTest, FindsOrdersByNumberSellerAndDate) {
    Open();
    auto& number = Find<TEditXP>("EPedido");
    auto& seller = Find<QComboBox>("CVendedor");
    const auto typeAndEnter = [&](const char* text) {
        number.setText(text);
        QTest::keyClick(&number, Qt::Key_Return);
    };

    typeAndEnter("1003");
    EXPECT_THAT(Column("Grade", "Pedido"), ElementsAre("1003"));
    typeAndEnter("990"); // closed long ago
    EXPECT_THAT(Column("Grade", "Pedido"), IsEmpty());
    EXPECT_THAT(Column("Grade1", "Código"), IsEmpty());
    EXPECT_THAT(user.Told(), ElementsAre("Pedido não encontrado"));
    typeAndEnter("12x");
    EXPECT_THAT(user.Told(), ElementsAre("Número de pedido inválido."));

    number.clear();
    seller.setCurrentIndex(seller.findText("0007", Qt::MatchStartsWith));
    Click("BtConsultar3");
    EXPECT_THAT(Column("Grade", "Pedido"), ElementsAre("1002", "1004", "1005", "1011"));
    EXPECT_THAT(Column("Grade", "Vendedor"), testing::Each(std::string("ANA PAULA MEDEIROS")));

    Find<QDateEdit>("DPedidos1").setDate(QDate::currentDate().addDays(-3));
    seller.setCurrentIndex(0);
    Click("BtConsultar3");
    EXPECT_EQ(Column("Grade", "Pedido").front(), "995");
    EXPECT_EQ(Column("Grade", "Data").front(), QDate::currentDate().addDays(-3).toString("dd/MM/yyyy").toStdString());
    EXPECT_THAT(user.Told(), IsEmpty());
}

TEST_F(DeskTest, AnotherFirmListsItsOrdersAndSetsTheComponentUp) {
    sandbox::ExecuteOn(host.file,
                       std::string("update emitente_nfe set caminho_resposta = 'C:\\SERIDO' where cnpj = '") +
                           sandbox::kSimplesEmitter.cnpj + "'");
    Open();
    auto& firms = Find<QComboBox>("CRazao");
    EXPECT_NE(form->NFeConsulta.Configuracoes.Geral.PathSalvar, "C:\\SERIDO");
    Find<TEditXP>("EPedido").setText("1003");
    Click("BtConsultar3");
    firms.setCurrentIndex(1);
    Q_EMIT firms.activated(1);
    EXPECT_EQ(form->EmitterName(), sandbox::kSimplesEmitter.legalName);
    EXPECT_EQ(Find<TEditXP>("EPedido").text(), "");
    EXPECT_THAT(Column("Grade", "Pedido"), SizeIs(sandbox::orders::kCount));
    EXPECT_EQ(form->NFeConsulta.Configuracoes.Geral.PathSalvar, "C:\\SERIDO");
}

TEST_F(DeskTest, EachOperationTakesTheFirmsSettingsAsTheyWereSavedSinceTheDeskOpened) {
    Open();
    const std::pair<const char*, const char*> entries[] = {{"BtOperacaoNFe", "Imprimir pelo XML"},
                                                           {"BtOperacaoNFe", "Consultar pelo XML"},
                                                           {"BtArquivosXML", "Verificar Arquivos"},
                                                           {"BtMDFe", "Imprimir"}};
    int saved = 0;
    for (const auto& [button, entry] : entries) {
        // As the settings dialog, or another desk, saves them.
        const std::string folder = fmt::format("C:\\PASTA{}", ++saved);
        sandbox::ExecuteOn(host.file,
                           "update emitente_nfe set caminho_resposta = ?, webservice_ambiente = ? where razao = ?",
                           {{.value = folder},
                            {.value = std::string(saved % 2 ? "Producao" : "Teste")},
                            {.value = std::string(sandbox::kNormalEmitter.legalName)}});
        Trigger(button, entry);
        const bool manifests = std::string_view(button) == "BtMDFe";
        const core::TTipoAmbiente environment = manifests ? form->MDFeConsulta.Configuracoes.WebServices.Ambiente()
                                                          : form->NFeConsulta.Configuracoes.WebServices.Ambiente();
        EXPECT_EQ(environment, saved % 2 ? core::taProducao : core::taHomologacao) << entry;
        EXPECT_EQ(manifests ? form->MDFeConsulta.Configuracoes.Geral.PathSalvar
                            : form->NFeConsulta.Configuracoes.Geral.PathSalvar,
                  folder)
            << entry;
    }
    user.Told();
}

TEST_F(DeskTest, PaintsTheOrdersThatAlreadyHaveANote) {
    sandbox::ExecuteOn(host.file, "update pedidos_mestre set numero_nfe = 4871 where pedido = 1002");
    Open();
    const DataSetModel& orders = Grid("Grade").Model();
    const auto colour = [&](int row, Qt::ItemDataRole role) {
        return orders.data(orders.index(row, 0), role).value<QColor>();
    };
    EXPECT_EQ(Column("Grade", "Nº NF-e")[1], "4.871");
    EXPECT_EQ(colour(1, Qt::BackgroundRole), QColor(Qt::yellow));
    EXPECT_EQ(colour(1, Qt::ForegroundRole), QColor(Qt::red));
    // Odd and even records alternate.
    EXPECT_EQ(colour(0, Qt::BackgroundRole), colour(2, Qt::BackgroundRole));
    EXPECT_NE(colour(0, Qt::BackgroundRole), colour(3, Qt::BackgroundRole));
    EXPECT_FALSE(orders.data(orders.index(0, 0), Qt::ForegroundRole).isValid());
}

TEST_F(DeskTest, SortsEachGridByTheTitleClicked) {
    Open();
    auto& items = Grid("Grade1");
    const int cst = 11;
    ASSERT_EQ(items.Model().headerData(cst, Qt::Horizontal, Qt::DisplayRole), "CST ICMS");
    const auto ordersBefore = Column("Grade", "Pedido");
    Grid("Grade").GoTo(11); // the whole catalogue, by name
    const auto byName = Column("Grade1", "CST ICMS");
    Q_EMIT items.horizontalHeader()->sectionClicked(cst);
    const auto sorted = Column("Grade1", "CST ICMS");
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    EXPECT_NE(sorted, byName);
    EXPECT_EQ(Column("Grade", "Pedido"), ordersBefore);
    EXPECT_EQ(items.currentIndex().row(), 0);
    EXPECT_EQ(items.toolTip(), "Pressione no título para ordenar");

    // The manifests sort by their own titles too.
    for (const char* manifest : {"(7, 'MARIA SOUZA', 1234.5", "(8, 'ANTONIO LIMA', 80"})
        sandbox::ExecuteOn(host.file,
                           std::string("insert into mdfe (numero, motorista, peso, status, emitente) values ") +
                               manifest + ", 'AUTORIZADO', '" + sandbox::kNormalEmitter.legalName + "')");
    Click("BtConsultarMDFe");
    auto& manifests = Grid("Grade3");
    ASSERT_THAT(Column("Grade3", "Motorista"), ElementsAre("MARIA SOUZA", "ANTONIO LIMA"));
    EXPECT_THAT(Column("Grade3", "Peso"), ElementsAre("1.234,50", "80,00"));
    const int driver = 4;
    ASSERT_EQ(manifests.Model().headerData(driver, Qt::Horizontal, Qt::DisplayRole), "Motorista");
    Q_EMIT manifests.horizontalHeader()->sectionClicked(driver);
    EXPECT_THAT(Column("Grade3", "Motorista"), ElementsAre("ANTONIO LIMA", "MARIA SOUZA"));
    EXPECT_EQ(Column("Grade1", "CST ICMS"), sorted);
}

TEST_F(DeskTest, ListsEachManifestWithTheFirmThatIssuedIt) {
    Open();
    sandbox::ExecuteOn(host.file,
                       "insert into mdfe (numero, protocolo, status, emitente, cpf_cnpj_emitente) values (9, "
                       "'958150000000009', 'AUTORIZADO', ?, ?)",
                       {{.value = std::string(sandbox::kNormalEmitter.legalName)},
                        {.value = std::string(sandbox::kNormalEmitter.cnpj)}});
    Click("BtConsultarMDFe");
    const auto& manifests = Grid("Grade3");
    std::vector<std::string> titles;
    for (int column = 0; column < manifests.Model().columnCount(); ++column)
        titles.push_back(
            manifests.Model().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
    EXPECT_THAT(titles, ElementsAre("Número", "Data Emissão", "Chave", "CPF", "Motorista", "UF Desc", "Total", "Peso",
                                    "Status", "CPF_CNPJ_EMITENTE", "EMITENTE", "Protocolo"));
    EXPECT_THAT(Column("Grade3", "CPF_CNPJ_EMITENTE"), ElementsAre(sandbox::kNormalEmitter.cnpj));
    EXPECT_THAT(Column("Grade3", "EMITENTE"), ElementsAre(sandbox::kNormalEmitter.legalName));
    EXPECT_THAT(Column("Grade3", "Protocolo"), ElementsAre("958150000000009"));
}

TEST_F(DeskTest, AVehicleOrDriverListWithoutItsColumnIsToldAndTheIssueDialogStays) {
    Open();
    DataSet vehicles({platform::Field{"PLACA"}});
    vehicles.Append({{"PLACA", sandbox::kTruckPlate}});
    DataSet drivers({platform::Field{"NOME"}});
    drivers.Append({{"NOME", sandbox::kDriverName}});
    TFormNFe dialog(vehicles, drivers, form);
    dialog.FillTransport({}, {});
    dialog.CVeiculo->setCurrentIndex(0);
    Q_EMIT dialog.CVeiculo->activated(0);
    dialog.CTransportador->setCurrentIndex(0);
    Q_EMIT dialog.CTransportador->activated(0);
    QTest::keyClick(dialog.CVeiculo->lineEdit(), Qt::Key_Return);
    QTest::keyClick(dialog.CTransportador->lineEdit(), Qt::Key_Return);
    const auto told = user.Told();
    EXPECT_THAT(told, SizeIs(4));
    EXPECT_THAT(told, testing::Each(testing::EndsWith("Para mais informações fale com o Administrador do Sistema")));
}

TEST_F(DeskTest, SpeaksPortugueseInItsStandardButtons) {
    Open();
    EXPECT_TRUE(AskConfirmation(form, "Deseja continuar?"));
    EXPECT_THAT(user.Buttons(), ElementsAre("Sim", "Não"));
    ShowInformation(form, "Pronto");
    EXPECT_THAT(user.Buttons(), ElementsAre("OK"));
    // What the file dialogs list as the kind of a folder.
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(QDir::tempPath())), "Pasta");
}

} // namespace
} // namespace emissor::desk::ui

namespace emissor::desk::ui {
namespace {

class DeskThroughTheWebServer : public DeskTest {
protected:
    DeskThroughTheWebServer() : DeskTest(Road::Http) {}
};

TEST_F(DeskThroughTheWebServer, LoadsTheItemsOnlyWhenAsked) {
    Open();
    EXPECT_TRUE(form->AIBKVT.UsesHttpRoad());
    EXPECT_THAT(Column("Grade", "Cliente"), testing::Contains("MARIA DA CONCEIÇÃO ARAÚJO"));
    EXPECT_THAT(Column("Grade1", "Código"), testing::IsEmpty());
    Grid("Grade").GoTo(1);
    Click("BtProdutos");
    EXPECT_THAT(Column("Grade1", "Total"), testing::Contains("489,00"));
    Grid("Grade").GoTo(2);
    EXPECT_THAT(Column("Grade1", "Código"), testing::IsEmpty());
    Q_EMIT Grid("Grade").doubleClicked(Grid("Grade").currentIndex());
    EXPECT_EQ(Text("Panel1"), "<b>PRODUTOS DO PEDIDO: 1003</b>");
}

TEST_F(DeskThroughTheWebServer, ShowsTheWaitWindowWhileTheServerIsAsked) {
    host.SetIni("WebServerShowWait", "1");
    Open();
    // What the clerk sees while each request runs, and after it.
    std::vector<std::string> seen;
    const auto shown = [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == "Aguarde" && window->isVisible())
                return window;
        return static_cast<QWidget*>(nullptr);
    };
    const auto show = form->AIBKVT.Feedback.showWait;
    ASSERT_TRUE(show);
    form->AIBKVT.Feedback.showWait = [&](bool visible) {
        show(visible);
        QWidget* window = shown();
        auto* panel = window ? window->findChild<QLabel*>("Panel1") : nullptr;
        seen.push_back(!window ? "none"
                               : fmt::format("{} {}x{} {} {}", window->windowTitle().toStdString(), window->width(),
                                             window->height(), panel ? panel->text().toStdString() : "",
                                             window->hasFocus() || window->isActiveWindow() ? "focused" : "unfocused"));
    };
    Click("BtConsultar3");
    EXPECT_THAT(seen, ElementsAre("Aguarde... 300x40 Conectando ao WebServer unfocused", "none"));
    EXPECT_EQ(shown(), nullptr);

    // Without the key, nothing is put up.
    host.SetIni("WebServerShowWait", "0");
    form->AIBKVT.OpenConnection();
    seen.clear();
    Click("BtConsultar3");
    EXPECT_THAT(seen, IsEmpty());
}

TEST_F(DeskThroughTheWebServer, TellsOfARefusedLogin) {
    Open();
    form->AIBKVT.AlwaysConnected = true;
    form->AIBKVT.SetLogin(form->AIBKVT.User(), "errada");
    form->AIBKVT.OpenConnection();
    EXPECT_FALSE(form->AIBKVT.IsConnected());
    EXPECT_THAT(user.Told(), ElementsAre("Não foi possível conectar. Usuário/Senha inválidos\rfalse"));
}

TEST_F(DeskTest, IssuesFromTheSelectedOrderAndGivesTheOtherButtonsTheirState) {
    Open();
    Grid("Grade").GoTo(2);
    Click("BtNfe");
    EXPECT_THAT(user.Told(), ElementsAre("<TFormNFe>"));
    Trigger("BtNfe", "Pelo Pedido");
    EXPECT_THAT(user.Told(), ElementsAre("<TFormNFe>"));
    // Once the dialog closes, the day's orders are listed again, whatever number was looked up.
    Find<TEditXP>("EPedido").setText("1003");
    Click("BtConsultar3");
    ASSERT_THAT(Column("Grade", "Pedido"), ElementsAre("1003"));
    Click("BtNfe");
    EXPECT_THAT(user.Told(), ElementsAre("<TFormNFe>"));
    EXPECT_THAT(Column("Grade", "Pedido"), SizeIs(sandbox::orders::kCount));
    Click("BtNFCe");
    EXPECT_THAT(user.Told(), ElementsAre("Em construção"));
    Find<TEditXP>("EPedido").setText("990");
    Click("BtConsultar3");
    EXPECT_THAT(user.Told(), ElementsAre("Pedido não encontrado"));
    EXPECT_FALSE(Find("BtNfe").isEnabled());
    Find<TEditXP>("EPedido").setText("1001");
    Click("BtConsultar3");
    EXPECT_TRUE(Find("BtNfe").isEnabled());
    EXPECT_TRUE(Find("BtProdutos").isEnabled());

    // The captions lead to their fields, and the menus open from the keyboard too.
    QApplication::setActiveWindow(hostWindow.get());
    QTest::keyClick(form, Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(Find("EPedido").hasFocus());
    QTest::keyClick(form, Qt::Key_V, Qt::AltModifier);
    EXPECT_TRUE(Find("CVendedor").hasFocus());
    QTest::keyClick(&Find("BtNfe"), Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(&Find("BtNFCe"), Qt::Key_F4);
    EXPECT_THAT(user.Told(), ElementsAre("[Pelo Pedido|Avulsa]", "[Pelo Pedido|Avulsa]"));
    EXPECT_TRUE(Find("BtConsultarMDFe").isEnabled());
}

TEST_F(DeskThroughTheWebServer, TellsOfAServerThatIsGoneAndStaysUsable) {
    Open();
    host.server.reset();
    Click("BtConsultar3");
    const auto told = user.Told();
    ASSERT_EQ(told.size(), 1);
    EXPECT_THAT(told[0], testing::EndsWith("Para mais informações fale com o Administrador do Sistema"));
    EXPECT_THAT(Column("Grade", "Pedido"), SizeIs(sandbox::orders::kCount));
    Click("BtNFCe");
    EXPECT_THAT(user.Told(), ElementsAre("Em construção"));
}

TEST_F(DeskTest, ClosingDisconnectsBeforeTellingTheHost) {
    Open();
    bool connectedWhenTold = true;
    int told = 0;
    form->onClosed = [&] {
        connectedWhenTold = form->AIBKVT.IsConnected();
        ++told;
    };
    QPointer<TFormPrincipal> window = form;
    form->close();
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(connectedWhenTold);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(DeskTest, TheClerkClosesTheDeskFromItsCornerOrWithCtrlF4ButNotDuringACall) {
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"the close control", [this] { Click("BtFecharModulo"); }},
        {"Ctrl+F4", [this] { QTest::keyClick(&Find("EPedido"), Qt::Key_F4, Qt::ControlModifier); }}};
    for (const auto& [way, closeIt] : ways) {
        if (!form)
            form = new TFormPrincipal(hostWindow.get());
        Open();
        // As the host opens it once more.
        form->show();
        QApplication::setActiveWindow(hostWindow.get());
        Find("EPedido").setFocus();
        int told = 0;
        form->onClosed = [&] { ++told; };
        QPointer<TFormPrincipal> window = form;

        // Where a window's close usually is: the top right corner.
        const auto& control = Find<QToolButton>("BtFecharModulo");
        const QPoint corner = control.mapTo(form, control.rect().topRight());
        EXPECT_GT(corner.x(), form->width() - 40) << way;
        EXPECT_LT(corner.y(), 40) << way;

        {
            const ServiceCallScope call(form);
            EXPECT_FALSE(form->close()) << way;
        }
        EXPECT_EQ(told, 0) << way;
        // Refused with its word, once; the box took the keyboard, and the clerk is back at the desk.
        EXPECT_THAT(user.Told(), ElementsAre(TFormPrincipal::kCloseWaitsForWork)) << way;
        QApplication::setActiveWindow(hostWindow.get());
        Find("EPedido").setFocus();
        closeIt();
        EXPECT_EQ(told, 1) << way;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull()) << way;
        form = nullptr;
    }
    EXPECT_THAT(user.Told(), IsEmpty());
}

TEST_F(DeskTest, TheIssueDialogStaysOpenUnderItsOwnWorkAndClosesOnceItEnds) {
    Open();
    TFormNFe dialog(DataSet({platform::Field{"PLACA"}}), DataSet({platform::Field{"NOME"}}), form);
    dialog.show();
    // A close that the work let through, by the dialog's button, by Esc or by the window's own control.
    bool visibleAfter = false;
    int worked = 0;
    dialog.OnComputeWeight = [&] {
        if (++worked > 1)
            return;
        dialog.BtFechar->click();
        dialog.BtPeso->click();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        dialog.close();
        visibleAfter = dialog.isVisible();
    };
    user.Told();
    dialog.BtPeso->click();
    EXPECT_TRUE(visibleAfter);
    EXPECT_EQ(worked, 1);
    // Each refused close says why; Esc is a key, which reaches no window while the work runs.
    EXPECT_EQ(user.Told(), std::vector<std::string>(2, TFormPrincipal::kCloseWaitsForWork));
    dialog.BtFechar->click();
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
} // namespace emissor::desk::ui
