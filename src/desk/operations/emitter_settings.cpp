#include "desk/operations/emitter_settings.h"

#include "core/dfe_util.h"
#include "desk/data/emitters.h"
#include "desk/ui/certificate_choice.h"
#include "desk/ui/form_config_nfe.h"
#include "desk/ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

namespace emissor::desk {
namespace {

using ui::SelectedText;
using ui::SelectText;

void SetText(QLineEdit* edit, const std::string& text) {
    edit->setText(QString::fromStdString(text));
}

std::string TextOf(const QLineEdit* edit) {
    return edit->text().toStdString();
}

std::string YesNo(const QCheckBox* box) {
    return box->isChecked() ? "SIM" : "NÃO";
}

void Fill(ui::TFormConfigNFe& dialog, const Row& emitter) {
    SetText(dialog.edtCaminho, emitter.AsString("CERTIFICADO_CAMINHO"));
    SetText(dialog.edtSenha, emitter.AsString("CERTIFICADO_SENHA"));
    SelectText(*dialog.cbDanfe, emitter.AsString("DANFE_PAGINA"));
    SelectText(*dialog.cbFormaEmissao, emitter.AsString("FORMA_EMISSAO"));
    SetText(dialog.edtLogoMarca, emitter.AsString("LOGOMARCA"));
    dialog.ckSalvar->setChecked(emitter.AsString("SALVAR_RESPOSTA") == "SIM");
    SetText(dialog.edtPathLogs, emitter.AsString("CAMINHO_RESPOSTA"));
    SelectText(*dialog.cbUF, emitter.AsString("WEBSERVICE_UF"));
    SelectText(*dialog.cbAmbiente, emitter.AsString("WEBSERVICE_AMBIENTE"));
    dialog.ckVisualizar->setChecked(emitter.AsString("VISUALIZAR_MSG") == "SIM");
    dialog.CCat->setCurrentIndex(emitter.AsString("CAT") == "SIM" ? 0 : 1);
    dialog.gbProxy->hide();
}

EmitterNFeSettings SettingsOf(const ui::TFormConfigNFe& dialog) {
    return {.certificatePath = TextOf(dialog.edtCaminho),
            .certificatePassword = TextOf(dialog.edtSenha),
            .danfePage = SelectedText(*dialog.cbDanfe),
            .emissionForm = SelectedText(*dialog.cbFormaEmissao),
            .logo = TextOf(dialog.edtLogoMarca),
            .saveAnswers = YesNo(dialog.ckSalvar),
            .answersFolder = TextOf(dialog.edtPathLogs),
            .webServiceState = SelectedText(*dialog.cbUF),
            .environment = SelectedText(*dialog.cbAmbiente),
            .showMessages = YesNo(dialog.ckVisualizar),
            .cat = dialog.CCat->currentIndex() == 1 ? "NÃO" : "SIM"};
}

} // namespace

void EditEmitterNFeSettings(const EmitterSettingsParameters& parameters) {
    parameters.printer.SetNFeComponent(&parameters.component);
    parameters.component.SetDANFE(&parameters.printer);

    // The chosen firm's certificate and password, as its row holds them now: the component may still be set up for
    // the firm chosen before, or for one of another distribution centre.
    const DataSet firm = QueryEmitter(parameters.database, parameters.legalName());
    sefaz::TCertificadosConf& certificates = parameters.component.Configuracoes.Certificados;
    certificates.SetNumeroSerie(firm.Current().AsString("CERTIFICADO_SERIE"));
    certificates.Senha = firm.Current().AsString("CERTIFICADO_SENHA");
    certificates.OnChooseCertificate = ui::CertificateChooserFor(parameters.parent);
    certificates.Titular = core::DFeUtil::DigitsOnly(firm.Current().AsString("CNPJ"));
    const bool chosen = certificates.ChooseCertificateOf(certificates.Titular);
    const std::string serial = certificates.NumeroSerie();
    ui::ShowInformation(parameters.parent, "Número de Série do certificado: " + serial);

    const DataSet emitter = QueryEmitter(parameters.database, parameters.legalName());
    ui::TFormConfigNFe dialog(parameters.parent);
    Fill(dialog, emitter.Current());
    if (dialog.exec() != QDialog::Accepted)
        return;
    EmitterNFeSettings settings = SettingsOf(dialog);
    // Every later operation configures its component from the row: a choice kept only here would be lost to it.
    if (chosen)
        settings.certificateSerial = serial;
    StoreEmitterNFeSettings(parameters.database, parameters.legalName(), settings);
}

} // namespace emissor::desk
