/*
 * Copies one firm's row into an MDF-e component and ties the component's status changes to the
 * progress window. The row comes either from the caller or from a query made here, and both ways
 * end in the same configuration.
 */
#include "desk/operations/mdfe_component_setup.h"

#include "desk/data/emitters.h"
#include "desk/operations/firm_settings.h"

#include <QPointer>
#include <QWidget>

namespace emissor::desk {
namespace {

using namespace mdfe;

const char* StepText(TMDFeProcessStatus status) {
    switch (status) {
    case msStatusServico:
        return "Verificando Status do servico...";
    case msRecepcao:
        return "Enviando dados do MDFe...";
    case msRetRecepcao:
        return "Recebendo dados do MDFe...";
    case msConsulta:
        return "Consultando MDFe...";
    case msRecibo:
        return "Consultando Recibo de Lote...";
    case msEvento:
        return "Enviando cancelamento/encerramento de MDFe...";
    // Idle lands here too, so a null text goes along with the idle flag.
    default:
        return nullptr;
    }
}

} // namespace

void ConfigureFromRow(TMDFeComponent& component, const Row& emitter, QWidget* mainWindow) {
    TConfiguracoes& settings = component.Configuracoes;
    // Comes first because a bad state stops here, before any other setting is touched.
    ApplyFirmIdentity(settings, emitter);
    if (TDAMDFEPrinter* printer = component.DAMDFe()) {
        // Portrait needs "retrato" in the row; any other value gives landscape.
        printer->TipoDAMDFe = Says(emitter, "DANFE_PAGINA", "retrato") ? core::tiRetrato : core::tiPaisagem;
        printer->Logo = emitter.AsString("LOGOMARCA");
    }
    const std::string folder = emitter.AsString("CAMINHO_RESPOSTA");
    // StoredManifestFile expects manifests directly in a sub-folder "MDFe" with no month level, so
    // these folder options and that path must change together.
    settings.Arquivos.AdicionarLiteral = true;
    settings.Arquivos.EmissaoPathMDFe = true;
    settings.Arquivos.PastaMensal = false;
    settings.Arquivos.PathMDFe = folder;
    // The desk's operations read the manifests from the folder where the sending stores them.
    settings.Arquivos.Salvar = true;
    settings.Geral.VersaoDF = ve100;
    ApplyFirmSurroundings(settings, emitter);
    // The component may outlive the window; QPointer turns null when the widget is destroyed, so
    // the handler never holds a dangling pointer.
    component.OnStatusChange = [window = QPointer<QWidget>(mainWindow)](TMDFeComponent& sender) {
        ShowServiceStatus(sender, window);
    };
    settings.WebServices.AguardarConsultaRet = 0;
    settings.WebServices.SetIntervaloTentativas(0);
    settings.WebServices.AjustaAguardaConsultaRet = false;
    settings.WebServices.SetTentativas(5);
}

void ConfigureMDFeComponent(TMDFeComponent& component, TQorIBDatabase& database, const std::string& legalName,
                            QWidget* mainWindow) {
    const DataSet emitter = QueryEmitter(database, legalName);
    ConfigureFromRow(component, emitter.Current(), mainWindow);
}

void ShowServiceStatus(const TMDFeComponent& sender, QWidget* mainWindow) {
    ShowProgressStep(mainWindow, sender.Status() == msIdle, StepText(sender.Status()));
}

} // namespace emissor::desk
