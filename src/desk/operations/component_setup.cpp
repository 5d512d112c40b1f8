#include "desk/operations/component_setup.h"

#include "desk/data/emitters.h"
#include "desk/ui/form_status.h"
#include "desk/ui/messages.h"
#include "platform/text.h"

#include <QApplication>
#include <QMetaObject>
#include <QPointer>

namespace emissor::desk {
namespace {

using namespace sefaz;

bool Says(const Row& row, std::string_view column, std::string_view word) {
    return platform::Contains(platform::ToLower(row.AsString(column)), word);
}

bool IsYes(const Row& row, std::string_view column) {
    return row.AsString(column) == "SIM";
}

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

void ConfigureNFeComponent(TNFeComponent& component, const Row& emitter, QWidget* mainWindow) {
    TConfiguracoes& settings = component.Configuracoes;
    settings.Certificados.SetNumeroSerie(emitter.AsString("CERTIFICADO_SERIE"));
    settings.Certificados.Senha = emitter.AsString("CERTIFICADO_SENHA");
    if (Says(emitter, "FORMA_EMISSAO", "normal"))
        settings.Geral.SetFormaEmissao(core::teNormal);
    settings.Geral.Salvar = IsYes(emitter, "SALVAR_RESPOSTA");
    settings.WebServices.SetUF(emitter.AsString("WEBSERVICE_UF"));
    // The desk's other operations read the documents that the send saves, so they are always saved.
    settings.Geral.Salvar = true;
    settings.WebServices.SetAmbiente(Says(emitter, "WEBSERVICE_AMBIENTE", "producao") ? core::taProducao
                                                                                      : core::taHomologacao);
    if (TDANFEPrinter* printer = component.DANFE()) {
        printer->TipoDANFE = Says(emitter, "DANFE_PAGINA", "retrato") ? core::tiRetrato : core::tiPaisagem;
        printer->Logo = emitter.AsString("LOGOMARCA");
    }
    settings.WebServices.Visualizar = IsYes(emitter, "VISUALIZAR_MSG");
    const std::string folder = emitter.AsString("CAMINHO_RESPOSTA");
    settings.Geral.PathSalvar = folder;
    settings.WebServices.ProxyHost = emitter.AsString("PROXY_HOST");
    settings.WebServices.ProxyPort = emitter.AsString("PROXY_PORTA");
    settings.WebServices.ProxyUser = emitter.AsString("PROXY_USUARIO");
    settings.WebServices.ProxyPass = emitter.AsString("PROXY_SENHA");
    component.OnStatusChange = [window = QPointer<QWidget>(mainWindow)](TNFeComponent& sender) {
        ShowServiceStatus(sender, window);
    };
    // What VISUALIZAR_MSG asks to see of each exchange.
    component.OnShowMessage = [window = QPointer<QWidget>(mainWindow)](const std::string& text) {
        ui::ShowInformation(window, text);
    };
    // Mail goes out in threads of its own; what fails there comes back to the clerk on this thread. The box has no
    // owner, because a failure may still be shown while the window that sent it is closing.
    component.Mail.Hooks.ShowError = [](const std::string& text) { ui::ShowError(nullptr, text); };
    component.Mail.Hooks.PostToUserInterface = [](std::function<void()> job) {
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(application, std::move(job), Qt::QueuedConnection);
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
    ConfigureNFeComponent(component, emitter.Current(), mainWindow);
}

void ShowServiceStatus(const TNFeComponent& sender, QWidget* mainWindow) {
    const TNFeProcessStatus status = sender.Status();
    if (status == nsIdle) {
        if (ui::TFormStatus* window = ui::ProgressWindow(mainWindow, false))
            window->hide();
    } else if (const char* text = StepText(status)) {
        ui::ProgressWindow(mainWindow, true)->ShowStep(QString::fromUtf8(text));
    }
    QApplication::processEvents();
}

} // namespace emissor::desk
