#include "desk/operations/mdfe_component_setup.h"

#include "desk/ui/form_status.h"
#include "platform/text.h"

#include <QApplication>
#include <QPointer>

namespace emissor::desk {
namespace {

using namespace mdfe;

bool Says(const Row& row, std::string_view column, std::string_view word) {
    return platform::Contains(platform::ToLower(row.AsString(column)), word);
}

bool IsYes(const Row& row, std::string_view column) {
    return row.AsString(column) == "SIM";
}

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
    default:
        return nullptr;
    }
}

} // namespace

void ConfigureMDFeComponent(TMDFeComponent& component, const Row& emitter, QWidget* mainWindow) {
    TConfiguracoes& settings = component.Configuracoes;
    settings.Certificados.SetNumeroSerie(emitter.AsString("CERTIFICADO_SERIE"));
    settings.Certificados.Senha = emitter.AsString("CERTIFICADO_SENHA");
    if (Says(emitter, "FORMA_EMISSAO", "normal"))
        settings.Geral.SetFormaEmissao(core::teNormal);
    settings.Geral.Salvar = IsYes(emitter, "SALVAR_RESPOSTA");
    settings.WebServices.SetUF(emitter.AsString("WEBSERVICE_UF"));
    settings.WebServices.SetAmbiente(Says(emitter, "WEBSERVICE_AMBIENTE", "producao") ? core::taProducao
                                                                                      : core::taHomologacao);
    if (TDAMDFEPrinter* printer = component.DAMDFe()) {
        printer->TipoDAMDFe = Says(emitter, "DANFE_PAGINA", "retrato") ? core::tiRetrato : core::tiPaisagem;
        printer->Logo = emitter.AsString("LOGOMARCA");
    }
    const std::string folder = emitter.AsString("CAMINHO_RESPOSTA");
    settings.Arquivos.AdicionarLiteral = true;
    settings.Arquivos.EmissaoPathMDFe = true;
    settings.Arquivos.PastaMensal = false;
    settings.Arquivos.PathMDFe = folder;
    // The desk's operations read the manifests from the folder where the sending stores them.
    settings.Arquivos.Salvar = true;
    settings.Geral.VersaoDF = ve100;
    settings.WebServices.Visualizar = IsYes(emitter, "VISUALIZAR_MSG");
    settings.Geral.PathSalvar = folder;
    settings.WebServices.ProxyHost = emitter.AsString("PROXY_HOST");
    settings.WebServices.ProxyPort = emitter.AsString("PROXY_PORTA");
    settings.WebServices.ProxyUser = emitter.AsString("PROXY_USUARIO");
    settings.WebServices.ProxyPass = emitter.AsString("PROXY_SENHA");
    component.OnStatusChange = [window = QPointer<QWidget>(mainWindow)](TMDFeComponent& sender) {
        ShowServiceStatus(sender, window);
    };
    settings.WebServices.AguardarConsultaRet = 0;
    settings.WebServices.SetIntervaloTentativas(0);
    settings.WebServices.AjustaAguardaConsultaRet = false;
    settings.WebServices.SetTentativas(5);
}

void ShowServiceStatus(const TMDFeComponent& sender, QWidget* mainWindow) {
    const TMDFeProcessStatus status = sender.Status();
    if (status == msIdle) {
        if (ui::TFormStatus* window = ui::ProgressWindow(mainWindow, false))
            window->hide();
    } else if (const char* text = StepText(status)) {
        ui::ProgressWindow(mainWindow, true)->ShowStep(QString::fromUtf8(text));
    }
    QApplication::processEvents();
}

} // namespace emissor::desk
