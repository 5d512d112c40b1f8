// "Configurar NFe": the issuing firm's certificate, DANFE, emission form, folders, web service and CAT settings.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace emissor::desk::ui {

class TFormConfigNFe : public QDialog {
public:
    explicit TFormConfigNFe(QWidget* parent);

    QTabWidget* PageControl1;
    // "Certificado"
    QLineEdit* edtCaminho;
    QPushButton* sbtnCaminhoCert;
    QLineEdit* edtSenha;
    // "Geral"
    QComboBox* cbDanfe;
    QComboBox* cbFormaEmissao;
    QLineEdit* edtLogoMarca;
    QPushButton* sbtnLogoMarca;
    QLineEdit* edtPathLogs;
    QPushButton* sbtnPathSalvar;
    QCheckBox* ckSalvar;
    // "WebService"
    QComboBox* cbAmbiente;
    QComboBox* cbUF;
    QCheckBox* ckVisualizar;
    QGroupBox* gbProxy;
    QLineEdit* edtProxyHost;
    QLineEdit* edtProxyPorta;
    QLineEdit* edtProxyUser;
    QLineEdit* edtProxySenha;
    // "Outros"
    QComboBox* CCat;

    QPushButton* BtSalvar;
    QPushButton* BtFechar;

    // The three choosers, which only fill their edits.
    void ChooseCertificateFile();
    void ChooseLogo();
    void ChooseFolder();
};

/// Selects the entry with exactly that text, or none when the list has no such entry.
void SelectText(QComboBox& list, const std::string& text);
/// The selected entry's text, or the empty text when none is selected.
std::string SelectedText(const QComboBox& list);

} // namespace emissor::desk::ui
