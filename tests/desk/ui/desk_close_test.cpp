// The desk stays open under its own running work: a close pressed while a rebuild, a report, a dialog or a status
// window lets the host's events through is refused, the work ends as it would have, and the host hears of no close.
#include "desk.h"

#include "desk/data/host_settings.h"
#include "desk/data/query.h"
#include "desk/ui/form_status.h"
#include "fixtures/sample_note.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "sandbox/certificates.h"
#include "sandbox/database/databases.h"
#include "sandbox/project_files.h"
#include "sefaz/certificate_settings.h"
#include "sefaz/installation.h"
#include "sefaz/signing.h"

#include <QFileDialog>
#include <QPointer>
#include <QProgressBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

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
    const struct {
        const char* work;
        std::function<void()> start;
        /// When the close is pressed: the work is under way and lets events through.
        std::function<bool()> underWay;
        /// What the clerk was told besides the refusal, once the work ended.
        std::vector<std::string> alsoTold;
        bool withKeys = false;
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
         true},
        {"Importar > Todos, confirmed at the authority",
         [this] { Trigger("BtArquivosXML", "Todos"); },
         [this] {
             const TFormStatus* status = ProgressWindow(form, false);
             return status && status->isVisible();
         },
         {"Deseja consultar diretamente na Receita?"}},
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
                    if (work.withKeys) {
                        // The boxes of the work before took the keyboard; the clerk is back at the desk.
                        QApplication::setActiveWindow(hostWindow.get());
                        QTest::keyClick(&Find("Grade2"), Qt::Key_F4, Qt::ControlModifier);
                    } else {
                        Find<QToolButton>("BtFecharModulo").click();
                    }
                });
            pressed = true;
            return true;
        };
        work.start();
        user.meanwhile = {};
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        ASSERT_TRUE(window) << work.work;
        const std::vector<std::string> saw = user.Told();
        EXPECT_TRUE(landed) << work.work << testing::PrintToString(saw);
        EXPECT_EQ(told, 0) << work.work;
        EXPECT_EQ(std::ranges::count(saw, TFormPrincipal::kCloseWaitsForWork), 1) << work.work;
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

} // namespace
} // namespace emissor::desk::ui
