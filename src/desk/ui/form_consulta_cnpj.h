// "Consulta de CPF ou CNPJ": a customer's data in the taxpayer registry, behind the registry's captcha, and the
// customer's establishment type recorded from its activities.
#pragma once

#include "desk/data/query.h"
#include "desk/data/taxpayer_registry.h"
#include "desk/operations/taxpayer_lookup.h"

#include <QDialog>
#include <QTimer>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace emissor::desk::ui {

class TFormConsultaCNPJ : public QDialog {
public:
    explicit TFormConsultaCNPJ(QWidget* parent);

    QLineEdit* ECNPJ;
    QLineEdit* ECaptcha;
    QLabel* Image1;
    QLabel* LAtualizarCaptcha;
    QCheckBox* RRemoverEspacosDuplos;
    QPushButton* BtBuscar;
    QPushButton* BtGravar;
    QPushButton* BtFechar;

    QLineEdit* ETipo;
    QLineEdit* ERazaoSocial;
    QLineEdit* EAbertura;
    QLineEdit* EFantasia;
    QLineEdit* EEndereco;
    QLineEdit* ENumero;
    QLineEdit* EComplemento;
    QLineEdit* EBairro;
    QLineEdit* ECidade;
    QLineEdit* EUF;
    QLineEdit* ECEP;
    QLineEdit* ESituacao;
    QLineEdit* ECNAE1;
    QLineEdit* ECNAE2;
    QGroupBox* GCPF;
    QLineEdit* EDigito;
    QLineEdit* EComprovante;
    QLineEdit* EControle;

    /// Started when the dialog is shown; its one tick fetches the first captcha.
    QTimer Timer1;

    TCNPJLookup CNPJ1;
    TCPFLookup CPF1;
    /// Where "Gravar" writes; the caller's.
    TQorIBDatabase* TargetDatabase = nullptr;

    // The handlers, which the buttons, the link and the keys run.
    void Timer1Timer();
    void RefreshCaptcha();
    void BtBuscarClick();
    void BtGravarClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool IsCNPJ() const;
    void ShowResult();

    TDadosContribuinte dados_;
};

} // namespace emissor::desk::ui
