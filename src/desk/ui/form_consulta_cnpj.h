// "Consulta de CPF ou CNPJ": a customer's data in the taxpayer registry, behind the registry's captcha, and the
// customer's establishment type recorded from its activities.
#pragma once

#include "desk/data/database.h"
#include "desk/data/taxpayer_registry.h"

#include <QDialog>
#include <QTimer>

class QCheckBox;
class QGroupBox;
class QImage;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace emissor::desk::ui {

/// The result of one lookup. A company fills all but the last three; a person only the name, the situation and those.
struct TDadosContribuinte {
    std::string EmpresaTipo;
    std::string RazaoSocial;
    core::TDateTime Abertura;
    std::string Fantasia;
    std::string Endereco;
    std::string Numero;
    std::string Complemento;
    std::string Bairro;
    std::string Cidade;
    std::string UF;
    std::string CEP;
    std::string Situacao;
    std::string CNAE1;
    /// One activity a line.
    std::string CNAE2;
    std::string DigitoVerificador;
    std::string Emissao;
    std::string CodCtrlControle;

    /// Every text empty, and the opening date today, as before every lookup.
    void Clear();
};

/// Each empties the record first and, with an empty captcha, tells the user and asks the registry nothing. What the
/// registry refuses is raised with its message. True when the record holds the registry's answer.
bool LookupCNPJ(TCNPJLookup& lookup, const std::string& cnpj, const std::string& captcha, TDadosContribuinte& result,
                bool removeDoubleBlanks, QWidget* parent);
bool LookupCPF(TCPFLookup& lookup, const std::string& cpf, const std::string& captcha, TDadosContribuinte& result,
               QWidget* parent);

/// Shows the current captcha of the CNPJ lookup when there is one, else of the CPF lookup.
void LoadLookupCaptcha(TCNPJLookup* cnpj, TCPFLookup* cpf, QLabel& image);
/// A captcha larger than its box is shrunk to fit, keeping its proportions, so that no letter is cut off.
void ShowCaptcha(QLabel& image, const QImage& picture);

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
    /// The secondary activities, one a line, each whole however long.
    QPlainTextEdit* ECNAE2;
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
    /// As tall as the activities shown need, up to a few lines; more than that scroll.
    void FitActivities();
    void ShowResult();
    /// The number in the field is no longer the one looked up: its result goes, so that it cannot be recorded for it.
    void ECNPJChange();

    TDadosContribuinte dados_;
    /// The text of the field for which the result shown was looked up; empty while it shows none.
    std::string lookedUp_;
};

} // namespace emissor::desk::ui
