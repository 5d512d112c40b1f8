// The desk stays open under its own running work: a close pressed while a rebuild, a report, a dialog or a status
// window lets the host's events through is refused, the work ends as it would have, and the host hears of no close.
#include "desk.h"

#include "desk/data/host_settings.h"
#include "desk/data/query.h"
#include "desk/ui/form_mdfe.h"
#include "desk/ui/form_status.h"
#include "desk/ui/process_state.h"
#include "fixtures/sample_note.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "sandbox/certificates.h"
#include "sandbox/database/databases.h"
#include "sandbox/project_files.h"
#include "sefaz/certificate_settings.h"
#include "sefaz/installation.h"
#include "sefaz/signing.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>

namespace emissor::desk::ui {
namespace {

using testing::Contains;
using testing::Not;
using testing::StartsWith;

class DeskClose : public DeskTest {
protected:
    DeskClose() {
        // The authority's services answer from nowhere: a confirmation gets as far as its status window, and fails.
        for (const std::string_view role : sefaz::kHostRoles)
            HostIni().WriteString("SefazHosts", role, "127.0.0.1:1");
        // The rebuild judges each note's signer by the installation's roots.
        platform::WriteFileWhole(host.folder.Path("raiz.pem"), issuer.RootPem());
        HostIni().WriteString("Sefaz", "TrustedRoots", host.folder.Path("raiz.pem"));
        delete form;
        form = new TFormPrincipal(hostWindow.get());
        platform::CreateFolders(host.folder.Path("Report"));
        platform::WriteFileWhole(host.folder.Path("Report/RELATORIO_GERENCIAL.fr3"),
                                 platform::ReadFile(sandbox::ProjectFile("reports/RELATORIO_GERENCIAL.fr3")));
        // Signed by a certificate of the firm's name, as a rebuild takes only the notes that their signature holds for.
        const std::string password = "s3gredo";
        platform::CreateFolders(host.folder.Path("certificados"));
        platform::WriteFileWhole(host.folder.Path("certificados/firma.pfx"), firm.Pkcs12(password));
        certificates.Store.folder = host.folder.Path("certificados");
        certificates.SetNumeroSerie(firm.SerialNumber());
        certificates.Senha = password;
        for (const int number : {31, 32, 33})
            Store(number);
    }

    /// A note to another state's firm, stored under its key and listed among the issued notes.
    void Store(int number) {
        const std::string customer = host.Committed("select cpf_cnpj from clientes where codigo = 103").front();
        core::TNFe nfe = test::SampleNote({.number = number, .issued = core::TDateTime::Now()});
        nfe.Emit.CNPJCPF = sandbox::kNormalEmitter.cnpj;
        nfe.Dest.CNPJCPF = customer;
        for (core::TDetCollectionItem& item : nfe.Det)
            item.Prod.cProd = "101";
        const std::string xml = sefaz::NotaUtil::SignXml(test::WriteNote(nfe), *certificates.FindCertificate());
        const std::string key = nfe.infNFe.ID.substr(3);
        platform::WriteFileWhole(saveFolder + key + "-NFe.xml", xml);
        ExecuteTogether(host.database, {InsertStatement("NFE", {{"NUMERO", number},
                                                                {"SERIE", "1"},
                                                                {"DATA_EMISSAO", core::TDateTime::Now().DatePart()},
                                                                {"EMITENTE", sandbox::kNormalEmitter.legalName},
                                                                {"CHAVE", key},
                                                                {"CNPJ", customer},
                                                                {"STATUS", "AUTORIZADA"},
                                                                {"E_S", "S"},
                                                                {"TIPO", "NORMAL"},
                                                                {"PESSOA_F_J", "J"},
                                                                {"UF_DESTINO", "CE"},
                                                                {"TOTAL_NFE", nfe.Total.ICMSTot.vNF}})});
    }

    bool Running(const char* bar) const {
        const auto& progress = Find<QProgressBar>(bar);
        return progress.isVisible() && progress.value() > 0 && progress.value() < progress.maximum();
    }

    template <typename Window>
    static bool Showing(const char* name = nullptr) {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        return window && window->isVisible() && (!name || window->objectName() == name);
    }

    /// Where the firm's row, which names no folder, has the desk keep its documents: beside the host.
    std::string saveFolder = host.folder.Path() + "/";
    sandbox::CertificateAuthority issuer;
    sandbox::Identity firm = issuer.IssueFirm(sandbox::kNormalEmitter.legalName, sandbox::kNormalEmitter.cnpj);
    sefaz::TCertificadosConf certificates;
};

TEST_F(DeskClose, IsRefusedWhileTheDesksWorkLetsEventsThroughAndTheWorkEndsAsItWould) {
    enum class Asked { CloseControl, CtrlF4, HostWindow, WindowSystem };
    // A call to the authority is under way while its status window tells the step.
    const auto serviceCalled = [this] {
        const TFormStatus* status = ProgressWindow(form, false);
        return status && status->isVisible();
    };
    const struct {
        const char* work;
        std::function<void()> start;
        /// When the close is pressed: the work is under way and lets events through.
        std::function<bool()> underWay;
        /// What the clerk was told besides the refusal, once the work ended.
        std::vector<std::string> alsoTold;
        /// How the clerk asks for the close.
        Asked asked = Asked::CloseControl;
    } works[] = {
        {"Importar > Todos, from the files alone",
         [this] {
             user.WillAnswer(QMessageBox::No);
             Trigger("BtArquivosXML", "Todos");
         },
         [this] { return Running("P1"); },
         {"Deseja consultar diretamente na Receita?"}},
        {"Importar > Todos, by Ctrl+F4",
         [this] {
             user.WillAnswer(QMessageBox::No);
             Trigger("BtArquivosXML", "Todos");
         },
         [this] { return Running("P1"); },
         {"Deseja consultar diretamente na Receita?"},
         Asked::CtrlF4},
        {"Importar > Todos, by closing the host's window",
         [this] {
             user.WillAnswer(QMessageBox::No);
             Trigger("BtArquivosXML", "Todos");
         },
         [this] { return Running("P1"); },
         {"Deseja consultar diretamente na Receita?"},
         Asked::HostWindow},
        {"Importar > Todos, by the window system's close of the host's window",
         [this] {
             user.WillAnswer(QMessageBox::No);
             Trigger("BtArquivosXML", "Todos");
         },
         [this] { return Running("P1"); },
         {"Deseja consultar diretamente na Receita?"},
         Asked::WindowSystem},
        {"Importar > Todos, confirmed at the authority",
         [this] { Trigger("BtArquivosXML", "Todos"); },
         [this] {
             const TFormStatus* status = ProgressWindow(form, false);
             return status && status->isVisible();
         },
         {"Deseja consultar diretamente na Receita?"}},
        {"Imprimir, the note's DANFE in its preview",
         [this] {
             platform::WriteFileWhole(host.folder.Path("Report/DANFE.fr3"),
                                      platform::ReadFile(sandbox::ProjectFile("reports/DANFE.fr3")));
             Trigger("BtOperacaoNFe", "Imprimir");
         },
         [] { return Showing<QDialog>("ReportPreview"); },
         {"<ReportPreview>"}},
        {"Enviar por E-mail, while the note's situation is asked",
         [this] {
             ExecuteTogether(host.database,
                             {{"UPDATE CLIENTES SET E_MAIL = 'compras@cliente.com.br' WHERE CODIGO = 103", {}}});
             Trigger("BtOperacaoNFe", "Enviar por E-mail");
         },
         serviceCalled,
         {}},
        {"Status do Serviço, by the close control", [this] { Click("BtStatusServico"); }, serviceCalled, {}},
        {"Status do Serviço, by Ctrl+F4", [this] { Click("BtStatusServico"); }, serviceCalled, {}, Asked::CtrlF4},
        {"Sub-Totais",
         [this] { Trigger("BtArquivosXML", "Sub-Totais"); },
         [this] { return Running("P1"); },
         {"BICICLETAS:"}},
        {"Relatório Acessório de GNRE",
         [this] { Trigger("BtOperacaoNFe", "Relatório Acessório de GNRE"); },
         [] { return Showing<QDialog>("TFormGNRE"); },
         {"<TFormGNRE>"}},
        {"Imprimir, the management report",
         [this] { Trigger("BtArquivosXML", "Imprimir"); },
         [] { return Showing<QDialog>("ReportPreview"); },
         {"<ReportPreview>"}},
        {"Exportar > Para Aquivo, asking the month",
         [this] { Trigger("BtArquivosXML", "Para Aquivo"); },
         [] { return Showing<QInputDialog>(); },
         {"Especifique o Mês / Mês:"}},
        {"Exportar > Para Pasta, choosing the folder", [this] { Trigger("BtArquivosXML", "Para Pasta"); },
         [] { return Showing<QFileDialog>(); }},
    };
    for (const auto& work : works) {
        if (!form)
            form = new TFormPrincipal(hostWindow.get());
        Open();
        form->show();
        QApplication::setActiveWindow(hostWindow.get());
        Find<QTabWidget>("PageControl1").setCurrentIndex(1);
        Click("BtArquivosXML");
        Grid("Grade2").GoTo(0);
        Find("Grade2").setFocus();
        user.Told();
        ASSERT_EQ(Column("Grade2", "Número").size(), 3u) << work.work;
        int told = 0;
        form->onClosed = [&] { ++told; };
        QPointer<TFormPrincipal> window = form;

        // Pressed after the look, as the clerk's click comes: from the host's events, which the work lets through.
        // Until it lands, the user leaves the windows as they are.
        bool pressed = false;
        bool landed = false;
        user.meanwhile = [&] {
            if (landed)
                return false;
            if (!pressed && !work.underWay())
                return false;
            if (!pressed)
                QTimer::singleShot(0, form, [&] {
                    landed = true;
                    switch (work.asked) {
                    case Asked::CloseControl:
                        Find<QToolButton>("BtFecharModulo").click();
                        break;
                    case Asked::CtrlF4:
                        // The boxes of the work before took the keyboard; the clerk is back at the desk.
                        QApplication::setActiveWindow(hostWindow.get());
                        QTest::keyClick(&Find("Grade2"), Qt::Key_F4, Qt::ControlModifier);
                        break;
                    case Asked::HostWindow:
                        // The window that holds the desk would take it, and the work's components, with it.
                        EXPECT_FALSE(hostWindow->close());
                        break;
                    case Asked::WindowSystem:
                        // As the title bar's close comes: to the host's native window, from outside the toolkit.
                        ASSERT_TRUE(hostWindow->windowHandle());
                        hostWindow->windowHandle()->close();
                        break;
                    }
                });
            pressed = true;
            return true;
        };
        work.start();
        user.meanwhile = {};
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        ASSERT_TRUE(window) << work.work;
        EXPECT_TRUE(hostWindow->isVisible()) << work.work;
        const std::vector<std::string> saw = user.Told();
        EXPECT_TRUE(landed) << work.work << testing::PrintToString(saw);
        EXPECT_EQ(told, 0) << work.work;
        EXPECT_EQ(std::ranges::count(saw, TFormPrincipal::kCloseWaitsForWork), 1)
            << work.work << testing::PrintToString(saw);
        for (const std::string& text : work.alsoTold)
            EXPECT_THAT(saw, Contains(StartsWith(text))) << work.work;
        EXPECT_FALSE(Find("P1").isVisible()) << work.work;

        // Once the work has ended, the desk closes as it always does.
        Click("BtFecharModulo");
        EXPECT_EQ(told, 1) << work.work;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(window) << work.work;
        form = nullptr;
        EXPECT_THAT(user.Told(), Not(Contains(TFormPrincipal::kCloseWaitsForWork))) << work.work;
    }
}

/// What the clerk does with the keyboard and the mouse while the work runs, one step at each of the user's looks.
struct Disturbance {
    const char* what;
    std::vector<std::function<void()>> steps;
    /// What the disturbance would have the desk tell, had it reached it.
    std::vector<std::string> wouldTell;
};

class DeskBlocks : public DeskClose {
protected:
    DeskBlocks() {
        // The other firm keeps its documents in a folder of its own, where none of the first firm's notes lie.
        ExecuteTogether(host.database,
                        {{"UPDATE EMITENTE_NFE SET CAMINHO_RESPOSTA = :xPasta WHERE RAZAO = :xRazao",
                          {{"xPasta", otherFolder}, {"xRazao", std::string(sandbox::kSimplesEmitter.legalName)}}}});
        // The host's own menu, from which it opens the plug-in's functions.
        auto* bar = new QMenuBar(hostWindow.get());
        hostMenu = bar->addMenu("Contabilidade Digital");
        QObject::connect(hostMenu->addAction("Emissão NF-e"), &QAction::triggered, [this] { ++hostEntries; });
    }

    /// Six notes of the first firm, stored and listed, as many files as the rebuild lets events through after; two
    /// rows of the other firm; and for "Pasta", the first firm's notes in a folder of their own, behind a file that is
    /// no note. Whatever a case before may have done to them.
    void Seed() {
        ExecuteTogether(host.database, {{"DELETE FROM NFE", {}}});
        for (const std::string& folder : {host.folder.Path(), otherFolder, batchFolder}) {
            platform::CreateFolders(folder);
            for (const std::string& name : platform::ListFiles(folder))
                if (platform::ToLower(name).ends_with("-nfe.xml"))
                    platform::RemoveFile(platform::JoinPath(folder, name));
        }
        for (const int number : {31, 32, 33, 34, 35, 36})
            Store(number);
        for (const int number : {7, 8})
            ExecuteTogether(host.database, {InsertStatement("NFE", {{"NUMERO", number},
                                                                    {"SERIE", "1"},
                                                                    {"DATA_EMISSAO", core::TDateTime::Now().DatePart()},
                                                                    {"EMITENTE", sandbox::kSimplesEmitter.legalName},
                                                                    {"CHAVE", std::string(44, '0' + number)},
                                                                    {"STATUS", "AUTORIZADA"},
                                                                    {"E_S", "S"}})});
        platform::WriteFileWhole(batchFolder + "/0-nfe.xml", "<nada/>");
        for (const std::string& name : platform::ListFiles(host.folder.Path()))
            if (name.ends_with("-NFe.xml"))
                platform::WriteFileWhole(batchFolder + "/" + name, platform::ReadFile(saveFolder + name));
    }

    std::vector<std::string> Rows() const {
        return host.Committed("select emitente || ':' || numero || ':' || chave from nfe order by 1");
    }

    /// Presses a key on a control of the desk, as the clerk does.
    std::function<void()> Press(const char* control, Qt::Key key) const {
        return [this, control, key] { QTest::keyClick(&Find(control), key); };
    }

    /// Turns the mouse's wheel one notch down over a control, as the clerk does to run through a list.
    std::function<void()> Wheel(const char* control) const {
        return [this, control] {
            QWidget& widget = Find(control);
            const QPointF at = QRectF(widget.rect()).center();
            QWheelEvent wheel(at, widget.mapToGlobal(at), {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&widget, &wheel);
        };
    }

    /// Clicks the entry of the menu that is open, when there is one.
    static void ClickEntry(const char* text) {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions())
            if (action->text() == QString::fromUtf8(text))
                return QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }

    std::string otherFolder = host.folder.Path("outra");
    std::string batchFolder = host.folder.Path("lote");
    QMenu* hostMenu = nullptr;
    int hostEntries = 0;
};

TEST_F(DeskBlocks, NoClickOrKeyReachesTheDeskOrTheHostsMenuWhileALoopRuns) {
    const auto openMenu = [this] {
        QMenuBar& bar = *hostWindow->findChild<QMenuBar*>();
        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(hostMenu->menuAction()).center());
    };
    const Disturbance firm{"the other firm in the combo", {Press("CRazao", Qt::Key_Down)}};
    const Disturbance centre{"the other CD", {Press("CCDs", Qt::Key_Down)}};
    const Disturbance hostsMenu{"the host's menu", {openMenu, [] { ClickEntry("Emissão NF-e"); }}, {"["}};
    const Disturbance secondTodos{
        "a second Todos",
        {Press("BtArquivosXML", Qt::Key_F4), [] { ClickEntry("Importar"); }, [] { ClickEntry("Todos"); }},
        {"Deseja consultar diretamente na Receita?", "["}};
    const Disturbance wheel{"the mouse's wheel over the firm combo", {Wheel("CRazao")}};
    const Disturbance settings{
        "the firm's settings", {[this] { QTest::mouseClick(&Find("BtNota"), Qt::LeftButton); }}, {"<"}};
    const Disturbance subTotals{
        "Sub-Totais", {Press("BtArquivosXML", Qt::Key_F4), [] { ClickEntry("Sub-Totais"); }}, {"BICICLETAS:", "["}};

    const auto todos = [this] {
        user.WillAnswer(QMessageBox::No);
        Trigger("BtArquivosXML", "Todos");
    };
    const auto todosUnderWay = [this] { return Running("P1"); };
    const auto statusShown = [this] {
        const TFormStatus* status = ProgressWindow(form, false);
        return status && status->isVisible();
    };
    const auto brokenFile = [this] { platform::WriteFileWhole(saveFolder + "0-nfe.xml", "<nada/>"); };
    const auto boxSays = [](const char* text) {
        return [text] {
            const auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return box && box->text().startsWith(QString::fromUtf8(text));
        };
    };
    const struct {
        const char* work;
        std::function<void()> start;
        std::function<bool()> underWay;
        Disturbance disturbance;
        /// What the work itself tells once.
        std::vector<std::string> told;
        /// What lies in the save folder besides the notes.
        std::function<void()> prepare = [] {};
    } cases[] = {
        {"Todos", todos, todosUnderWay, firm, {"Deseja consultar diretamente na Receita?"}},
        {"Todos", todos, todosUnderWay, centre, {"Deseja consultar diretamente na Receita?"}},
        {"Todos", todos, todosUnderWay, hostsMenu, {"Deseja consultar diretamente na Receita?"}},
        {"Todos", todos, todosUnderWay, secondTodos, {"Deseja consultar diretamente na Receita?"}},
        {"Todos", todos, todosUnderWay, subTotals, {"Deseja consultar diretamente na Receita?"}},
        {"Todos", todos, todosUnderWay, wheel, {"Deseja consultar diretamente na Receita?"}},
        {"Todos", todos, todosUnderWay, settings, {"Deseja consultar diretamente na Receita?"}},
        // The error told of one file runs an event loop of its own, in the middle of the rebuild.
        {"Todos, while a file that is no note is told",
         todos,
         boxSays("Erro:"),
         firm,
         {"Deseja consultar diretamente na Receita?", "Erro:"},
         brokenFile},
        {"Todos, while a file that is no note is told",
         todos,
         boxSays("Erro:"),
         hostsMenu,
         {"Deseja consultar diretamente na Receita?", "Erro:"},
         brokenFile},
        {"Todos, while a file that is no note is told",
         todos,
         boxSays("Erro:"),
         secondTodos,
         {"Deseja consultar diretamente na Receita?", "Erro:"},
         brokenFile},
        {"Todos, while a file that is no note is told",
         todos,
         boxSays("Erro:"),
         settings,
         {"Deseja consultar diretamente na Receita?", "Erro:"},
         brokenFile},
        {"Todos, confirmed at the authority",
         [this] { Trigger("BtArquivosXML", "Todos"); },
         statusShown,
         firm,
         {"Deseja consultar diretamente na Receita?"}},
        // The desk's window stays enabled while the authority is asked, so that its close control answers.
        {"Status do Serviço", [this] { Click("BtStatusServico"); }, statusShown, firm, {"WebService Consulta Status"}},
        {"Status do Serviço",
         [this] { Click("BtStatusServico"); },
         statusShown,
         hostsMenu,
         {"WebService Consulta Status"}},
        {"Status do Serviço",
         [this] { Click("BtStatusServico"); },
         statusShown,
         settings,
         {"WebService Consulta Status"}},
        {"Sub-Totais", [this] { Trigger("BtArquivosXML", "Sub-Totais"); }, todosUnderWay, firm, {"BICICLETAS:"}},
        {"Sub-Totais", [this] { Trigger("BtArquivosXML", "Sub-Totais"); }, todosUnderWay, hostsMenu, {"BICICLETAS:"}},
        {"Pasta, while a file that is no note is told",
         [this] { Trigger("BtArquivosXML", "Pasta"); },
         boxSays("Erro:"),
         firm,
         {"Erro:"}},
        {"Verificar Arquivos, choosing where to write",
         [this] { Trigger("BtArquivosXML", "Verificar Arquivos"); },
         [] { return Showing<QFileDialog>("SaveDialog1"); },
         firm,
         {"<SaveDialog1>"}},
    };
    for (const auto& each : cases) {
        const std::string name = std::string(each.work) + ", " + each.disturbance.what;
        Seed();
        each.prepare();
        if (!form)
            form = new TFormPrincipal(hostWindow.get());
        Open();
        form->show();
        QApplication::setActiveWindow(hostWindow.get());
        Find<QTabWidget>("PageControl1").setCurrentIndex(1);
        Click("BtArquivosXML");
        Grid("Grade2").GoTo(0);
        Find("Grade2").setFocus();
        user.Told();
        const std::vector<std::string> rowsBefore = Rows();
        ASSERT_EQ(rowsBefore.size(), 8u) << name;
        const QString firmBefore = Find<QComboBox>("CRazao").currentText();
        const QString centreBefore = Find<QComboBox>("CCDs").currentText();
        hostEntries = 0;

        std::size_t step = 0;
        user.meanwhile = [&] {
            if (auto* folders = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                folders && folders->objectName() == "FolderDialog") {
                folders->selectFile(QString::fromStdString(batchFolder));
                static_cast<QDialog*>(folders)->accept();
                return true;
            }
            if (step == each.disturbance.steps.size() || !each.underWay())
                return false;
            each.disturbance.steps[step++]();
            return true;
        };
        each.start();
        user.meanwhile = {};
        const std::vector<std::string> saw = user.Told();

        EXPECT_EQ(step, each.disturbance.steps.size()) << name << testing::PrintToString(saw);
        EXPECT_EQ(Rows(), rowsBefore) << name;
        EXPECT_EQ(Find<QComboBox>("CRazao").currentText(), firmBefore) << name;
        EXPECT_EQ(Find<QComboBox>("CCDs").currentText(), centreBefore) << name;
        EXPECT_EQ(hostEntries, 0) << name;
        EXPECT_TRUE(platform::ListFiles(otherFolder).empty()) << name;
        for (const std::string& text : each.told)
            EXPECT_EQ(std::ranges::count_if(saw, [&](const std::string& line) { return line.starts_with(text); }), 1)
                << name << ": " << text << testing::PrintToString(saw);
        for (const std::string& text : each.disturbance.wouldTell) {
            if (std::ranges::find(each.told, text) == each.told.end()) {
                EXPECT_THAT(saw, Not(Contains(StartsWith(text)))) << name;
            }
        }
        EXPECT_FALSE(Find("P1").isVisible()) << name;
        // Nothing of what was dropped acts once the work has ended.
        QTest::qWait(20);
        EXPECT_EQ(Find<QComboBox>("CRazao").currentText(), firmBefore) << name;
        EXPECT_EQ(hostEntries, 0) << name;
        EXPECT_THAT(user.Told(), Not(Contains(StartsWith("[")))) << name;

        Click("BtFecharModulo");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        form = nullptr;
    }
}

/// The manifests' work, the exports and the dialogs that an operation opens block the desk as the loops do: what the
/// clerk does meanwhile at the desk, at the host's menu or at the dialog that waits for the work reaches none of them,
/// and the work ends as it would have, for the firm it began for.
TEST_F(DeskBlocks, TheManifestsWorkAndTheExportsBlockTheDeskToo) {
    const auto openMenu = [this] {
        QMenuBar& bar = *hostWindow->findChild<QMenuBar*>();
        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(hostMenu->menuAction()).center());
    };
    const Disturbance firm{"the other firm in the combo", {Press("CRazao", Qt::Key_Down)}};
    const Disturbance centre{"the other CD", {Press("CCDs", Qt::Key_Down)}};
    const Disturbance hostsMenu{"the host's menu", {openMenu, [] { ClickEntry("Emissão NF-e"); }}, {"["}};
    const Disturbance settings{"the firm's settings",
                               {[this] { QTest::mouseClick(&Find("BtNota"), Qt::LeftButton); }},
                               {"Número de Série do certificado", "<TFormConfigNFe>"}};
    const Disturbance secondImport{"a second Importar of the manifests",
                                   {Press("BtMDFe", Qt::Key_F4), [] { ClickEntry("Importar"); }},
                                   {"<OpenDialog1>", "["}};
    // The dialog that the work opened, and that waits for it, is no way around the rule either.
    const Disturbance dialogClose{"the dialog's Fechar", {[] {
                                      for (QWidget* window : QApplication::topLevelWidgets())
                                          if (auto* dialog = dynamic_cast<TFormMDFe*>(window))
                                              QTest::mouseClick(dialog->BtFechar, Qt::LeftButton);
                                  }}};

    const auto boxSays = [](const char* text) {
        return [text] {
            const auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return box && box->text().startsWith(QString::fromUtf8(text));
        };
    };
    const auto statusShown = [this] {
        const TFormStatus* status = ProgressWindow(form, false);
        return status && status->isVisible();
    };
    const auto emitManifest = [this] {
        QTest::keyClick(&Find("Grade2"), Qt::Key_F6);
        Click("BtEmitirMDFe");
    };
    const std::string noManifest = batchFolder + "/0-mdfe.xml";
    const auto noManifestFile = [&] { platform::WriteFileWhole(noManifest, "<nada/>"); };
    // What the clerk does in the windows that the work opens, once the disturbance is over: the file or the folder is
    // chosen, the dialog is filled and its button pressed. True when it acted.
    using Drive = std::function<bool(bool disturbed)>;
    const auto chooseFile = [&](const char* dialogName, const std::string& file, bool first = false) -> Drive {
        return [dialogName, file, first](bool disturbed) {
            auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!chooser || chooser->objectName() != dialogName || (first && !disturbed))
                return false;
            chooser->selectFile(QString::fromStdString(file));
            static_cast<QDialog*>(chooser)->accept();
            return true;
        };
    };
    bool pressedInDialog = false;
    bool landedInDialog = false;
    const auto pressInDialog = [&](const char* button, bool otherNumber) -> Drive {
        return [&pressedInDialog, &landedInDialog, button, otherNumber](bool) {
            auto* dialog = dynamic_cast<TFormMDFe*>(QApplication::activeModalWidget());
            // While its call runs the dialog is greyed out, and the clerk waits.
            if (dialog && landedInDialog && !dialog->isEnabled())
                return true;
            if (!dialog || landedInDialog)
                return false;
            // Until the press lands, the dialog is left as it is.
            if (pressedInDialog)
                return true;
            pressedInDialog = true;
            if (otherNumber)
                dialog->ENumero->setText(QString::number(dialog->ENumero->text().toInt() + 5));
            dialog->CMotoristas->setEditText("MOTORISTA DE TESTE");
            dialog->ECPF->setText("11144477735");
            dialog->BtAdicionarCondutor->click();
            auto* pressed = dialog->findChild<QPushButton*>(button);
            QTimer::singleShot(0, pressed, [&landedInDialog, pressed] {
                landedInDialog = true;
                pressed->click();
            });
            return true;
        };
    };
    const struct {
        const char* work;
        std::function<void()> start;
        std::function<bool()> underWay;
        std::vector<Disturbance> disturbances;
        std::vector<std::string> told;
        std::function<void()> prepare = [] {};
        Drive drive = [](bool) { return false; };
    } cases[] = {
        {"Importar of the manifests, choosing the file",
         [this] { Trigger("BtMDFe", "Importar"); },
         [] { return Showing<QFileDialog>("OpenDialog1"); },
         {firm},
         {"Erro:"},
         noManifestFile,
         chooseFile("OpenDialog1", noManifest, true)},
        {"Importar of the manifests, while a file that is no manifest is told",
         [this] { Trigger("BtMDFe", "Importar"); },
         boxSays("Erro:"),
         {firm, hostsMenu, secondImport, settings},
         {"Erro:"},
         noManifestFile,
         chooseFile("OpenDialog1", noManifest)},
        {"Emitir MDF-e, while the other number is asked about",
         emitManifest,
         boxSays("Foi digitado um número diferente"),
         {firm, centre, hostsMenu, settings},
         {"Foi digitado um número diferente", "<TFormMDFe>"},
         [] {},
         pressInDialog("BtEnviar", true)},
        {"Emitir MDF-e > Status, while the authority is asked",
         emitManifest,
         statusShown,
         {firm, hostsMenu, dialogClose},
         {"<TFormMDFe>"},
         [] {},
         pressInDialog("BtStatus", false)},
        {"Exportar > Para Pasta, choosing the folder",
         [this] { Trigger("BtArquivosXML", "Para Pasta"); },
         [] { return Showing<QFileDialog>("FolderDialog"); },
         {firm},
         {},
         [] {},
         chooseFile("FolderDialog", batchFolder, true)},
        {"Exportar > Para Aquivo, asking the month",
         [this] { Trigger("BtArquivosXML", "Para Aquivo"); },
         [] { return Showing<QInputDialog>(); },
         {firm},
         {"Especifique o Mês / Mês:"}},
        {"Exportar > Por E-mail, asking the month",
         [this] { Trigger("BtArquivosXML", "Por E-mail"); },
         [] { return Showing<QInputDialog>(); },
         {hostsMenu},
         {"Especifique o Mês / Mês:"}},
    };
    for (const auto& each : cases)
        for (const Disturbance& disturbance : each.disturbances) {
            const std::string name = std::string(each.work) + ", " + disturbance.what;
            Seed();
            platform::RemoveFile(noManifest);
            each.prepare();
            DeskSelectionList().ClearSelection();
            pressedInDialog = landedInDialog = false;
            if (!form)
                form = new TFormPrincipal(hostWindow.get());
            Open();
            form->show();
            QApplication::setActiveWindow(hostWindow.get());
            Find<QTabWidget>("PageControl1").setCurrentIndex(1);
            Click("BtArquivosXML");
            Grid("Grade2").GoTo(0);
            Find("Grade2").setFocus();
            user.Told();
            const std::vector<std::string> rowsBefore = Rows();
            const auto firms = [this] {
                return host.Committed(
                    "select razao || ':' || coalesce(numero_mdfe, 0) || ':' || coalesce(ultnsu, '') || "
                    "':' || coalesce(caminho_resposta, '') from emitente_nfe order by 1");
            };
            const auto manifests = [this] {
                return host.Committed("select emitente || ':' || chave from mdfe order by 1");
            };
            const std::vector<std::string> firmsBefore = firms();
            const std::vector<std::string> manifestsBefore = manifests();
            const QString firmBefore = Find<QComboBox>("CRazao").currentText();
            const QString centreBefore = Find<QComboBox>("CCDs").currentText();
            hostEntries = 0;

            std::size_t step = 0;
            user.meanwhile = [&] {
                const bool disturbed = step == disturbance.steps.size();
                if (!disturbed && each.underWay()) {
                    disturbance.steps[step++]();
                    return true;
                }
                return each.drive(disturbed);
            };
            each.start();
            user.meanwhile = {};
            const std::vector<std::string> saw = user.Told();

            EXPECT_EQ(step, disturbance.steps.size()) << name << testing::PrintToString(saw);
            EXPECT_EQ(Rows(), rowsBefore) << name;
            EXPECT_EQ(firms(), firmsBefore) << name;
            EXPECT_EQ(manifests(), manifestsBefore) << name;
            EXPECT_EQ(Find<QComboBox>("CRazao").currentText(), firmBefore) << name;
            EXPECT_EQ(Find<QComboBox>("CCDs").currentText(), centreBefore) << name;
            EXPECT_EQ(hostEntries, 0) << name;
            EXPECT_TRUE(platform::ListFiles(otherFolder).empty()) << name;
            for (const std::string& text : each.told)
                EXPECT_EQ(std::ranges::count_if(saw, [&](const std::string& line) { return line.starts_with(text); }),
                          1)
                    << name << ": " << text << testing::PrintToString(saw);
            for (const std::string& text : disturbance.wouldTell) {
                if (std::ranges::find(each.told, text) == each.told.end()) {
                    EXPECT_THAT(saw, Not(Contains(StartsWith(text)))) << name << testing::PrintToString(saw);
                }
            }
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << name;
            EXPECT_FALSE(Find("P1").isVisible()) << name;
            QTest::qWait(20);
            EXPECT_EQ(Find<QComboBox>("CRazao").currentText(), firmBefore) << name;
            EXPECT_EQ(hostEntries, 0) << name;
            EXPECT_THAT(user.Told(), Not(Contains(StartsWith("[")))) << name;

            Click("BtFecharModulo");
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            form = nullptr;
        }
}

/// The lists of issued notes and manifests are of the firm they were asked for. Once another firm is chosen (in the
/// combo or by another CD), every operation on a listed row acts with the chosen firm's component, folder, certificate
/// and name: a row of the firm before would be mailed to the recipient of the chosen firm's note of the same number,
/// exported, checked or marked for a manifest as the chosen firm's. The lists start again empty.
TEST_F(DeskBlocks, ChoosingAnotherFirmLeavesNoRowOfTheFirmBeforeToActOn) {
    const struct {
        const char* how;
        std::function<void()> choose;
    } choices[] = {
        {"the combo", [this] { QTest::keyClick(&Find("CRazao"), Qt::Key_Down); }},
        {"the CD", [this] { QTest::keyClick(&Find("CCDs"), Qt::Key_Down); }},
    };
    for (const auto& choice : choices) {
        Seed();
        if (!form)
            form = new TFormPrincipal(hostWindow.get());
        Open();
        form->show();
        QApplication::setActiveWindow(hostWindow.get());
        Find<QTabWidget>("PageControl1").setCurrentIndex(1);
        Click("BtArquivosXML");
        Click("BtConsultarMDFe");
        ASSERT_EQ(Column("Grade2", "Número").size(), 6u) << choice.how;
        const QString firmBefore = Find<QComboBox>("CRazao").currentText();
        const QString centreBefore = Find<QComboBox>("CCDs").currentText();
        user.Told();

        choice.choose();
        ASSERT_TRUE(Find<QComboBox>("CRazao").currentText() != firmBefore ||
                    Find<QComboBox>("CCDs").currentText() != centreBefore)
            << choice.how;
        EXPECT_THAT(Column("Grade2", "Número"), testing::IsEmpty()) << choice.how;
        EXPECT_EQ(Grid("Grade3").Rows().IsOpen() ? Grid("Grade3").Rows().RecordCount() : 0, 0) << choice.how;
        EXPECT_EQ(Text("LQtd"), "0") << choice.how;
        // What the clerk then asks of "the selected note" is told that there is none, and nothing is mailed.
        Trigger("BtOperacaoNFe", "Enviar por E-mail");
        EXPECT_THAT(user.Told(), testing::ElementsAre("Nenhuma NF-e selecionada")) << choice.how;

        // Asked again, the list is the chosen firm's: another CD may name the same firm first.
        const bool sameFirm = Find<QComboBox>("CRazao").currentText() == firmBefore;
        Click("BtArquivosXML");
        const std::vector<std::string> firstFirms = {"31", "32", "33", "34", "35", "36"};
        if (sameFirm)
            EXPECT_EQ(Column("Grade2", "Número"), firstFirms) << choice.how;
        else
            for (const std::string& number : Column("Grade2", "Número"))
                EXPECT_THAT(firstFirms, Not(Contains(number))) << choice.how;

        Click("BtFecharModulo");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        form = nullptr;
    }
}

} // namespace
} // namespace emissor::desk::ui
