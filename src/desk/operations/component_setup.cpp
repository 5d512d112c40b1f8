#include "desk/operations/component_setup.h"

#include "desk/data/emitters.h"
#include "desk/operations/firm_settings.h"
#include "desk/ui/error_log.h"
#include "desk/ui/exception_handler.h"
#include "desk/ui/messages.h"

#include <QApplication>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

namespace emissor::desk {
namespace {

using namespace sefaz;

const char* StepText(TNFeProcessStatus status) {
    switch (status) {
    case nsStatusServico:
        return "Verificando Status do servico...";
    case nsRecepcao:
        return "Enviando dados da NFe...";
    case nsRetRecepcao:
        return "Recebendo dados da NFe...";
    case nsConsulta:
        return "Consultando NFe...";
    case nsCancelamento:
        return "Enviando cancelamento de NFe...";
    case nsInutilizacao:
        return "Enviando pedido de Inutilização...";
    case nsRecibo:
        return "Consultando Recibo de Lote...";
    default:
        return nullptr;
    }
}

} // namespace

bool& EmitenteCAT() {
    static bool invoicesCAT = false;
    return invoicesCAT;
}

void ConfigureFromRow(TNFeComponent& component, const Row& emitter, QWidget* mainWindow) {
    TConfiguracoes& settings = component.Configuracoes;
    ApplyFirmIdentity(settings, emitter);
    // The desk's other operations read the documents that the send saves, so they are always saved.
    settings.Geral.Salvar = true;
    if (TDANFEPrinter* printer = component.DANFE()) {
        printer->TipoDANFE = Says(emitter, "DANFE_PAGINA", "retrato") ? core::tiRetrato : core::tiPaisagem;
        printer->Logo = emitter.AsString("LOGOMARCA");
    }
    ApplyFirmSurroundings(settings, emitter);
    const std::string folder = emitter.AsString("CAMINHO_RESPOSTA");
    component.OnStatusChange = [window = QPointer<QWidget>(mainWindow)](TNFeComponent& sender) {
        ShowServiceStatus(sender, window);
    };
    // What VISUALIZAR_MSG asks to see of each exchange.
    component.OnShowMessage = [window = QPointer<QWidget>(mainWindow)](const std::string& text) {
        ui::ShowInformation(window, text);
    };
    // Mail goes out in threads of its own; what fails there comes back to the clerk on this thread, as work of the
    // desk, so that the window waits for the box. Once the window has closed, no window is left to tell: the failure
    // goes to the error log, and closing never waits for a server.
    component.Mail.Hooks.ShowError = [](const std::string& text) { ui::ShowError(nullptr, text); };
    component.Mail.Hooks.ReportAfterClose = [caption = mainWindow ? mainWindow->windowTitle().toStdString()
                                                                  : std::string()](const std::string& text) {
        ui::WriteErrorLog({.message = text, .className = "ESmtpError", .caption = caption, .focusedControl = {}});
    };
    component.Mail.Hooks.PostToUserInterface = [](std::function<void()> job) {
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                application, [job = std::move(job)] { ui::Guarded(job); }, Qt::QueuedConnection);
    };
    component.Mail.Hooks.ProcessMessages = [] { QCoreApplication::processEvents(); };
    EmitenteCAT() = IsYes(emitter, "CAT");
    settings.Arquivos.PastaMensal = false;
    settings.Arquivos.PathCan = settings.Arquivos.PathDPEC = settings.Arquivos.PathInu = settings.Arquivos.PathNFe =
        folder;
}

void ConfigureNFeComponent(TNFeComponent& component, TQorIBDatabase& database, const std::string& legalName,
                           QWidget* mainWindow) {
    const DataSet emitter = QueryEmitter(database, legalName);
    ConfigureFromRow(component, emitter.Current(), mainWindow);
}

void ShowServiceStatus(const TNFeComponent& sender, QWidget* mainWindow) {
    ShowProgressStep(mainWindow, sender.Status() == nsIdle, StepText(sender.Status()));
}

} // namespace emissor::desk
