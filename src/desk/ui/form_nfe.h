// "Emitir NF-e": the dialog in which the user completes an order's note before sending it.
#pragma once

#include "desk/rules/rows.h"
#include "desk/ui/amount_edit.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace emissor::desk::ui {

/// Lays out the fields and keeps them consistent with each other; what its three buttons do is given to it.
class TFormNFe : public QDialog {
public:
    static constexpr const char* kByEmitter = "EMITENTE";
    static constexpr const char* kByRecipient = "DESTINATÁRIO";

    /// The cached vehicles ("PLACA", "UF_PLACA") and drivers ("NOME", "CPF_CNPJ").
    TFormNFe(DataSet vehicles, DataSet drivers, QWidget* parent);

    QLineEdit* ENumero;
    QComboBox* COperacao;
    QComboBox* CEntSaida;
    QComboBox* CFinalidade;
    QComboBox* CTipoTransp;
    QComboBox* CTransportador;
    QLineEdit* ECPFTransportador;
    QCheckBox* CRepetirTransportador;
    QComboBox* CVeiculo;
    QComboBox* CUFPlaca;
    QCheckBox* CRepetirVeiculo;
    QLineEdit* EQuantidade;
    QLineEdit* EEspecie;
    QLineEdit* EMarca;
    QLineEdit* ENumeracao;
    AmountEdit* EPesoBruto;
    AmountEdit* EPesoLiquido;
    QPushButton* BtPeso;
    AmountEdit* EDesconto;
    QCheckBox* CFilial;
    QCheckBox* CDanfe;
    QPlainTextEdit* MInfo;
    QPushButton* BtAlterar;
    QPushButton* BtCriar;
    QPushButton* BtFechar;

    std::function<void()> OnSend;
    std::function<void()> OnChangeTaxData;
    /// What these three raise goes to the desk's exception handler.
    std::function<void()> OnComputeWeight;

    /// Fills the vehicle and driver combos and selects the remembered ones, with the plate's state and the driver's
    /// document. Without a vehicle the plate's state stays "RN".
    void FillTransport(const std::string& vehicle, const std::string& driver);
    /// The transport by the emitter or by the recipient, as on a change of "Tipo Transp".
    void ChooseFreight(int index);
    /// The first field to fill in: the volumes when both the driver and the vehicle were found.
    void FocusFirstField();

    /// The state of the vehicle's plate, and the driver's document, when the typed names are known.
    void LookUpVehicle();
    void LookUpDriver();

    /// Refused while a call to the authority or the dialog's own work runs: that work goes on with the dialog, and
    /// a close that it let through (a second click queued behind one of its boxes) would end the dialog under it.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Lay();
    void Connect();
    void Act(const std::function<void()>& action) const;

    bool Busy() const;

    DataSet vehicles_;
    DataSet drivers_;
    /// The dialog's own work that runs, from its buttons.
    mutable int working_ = 0;
    std::vector<QObject*> digitsOnly_;
    std::vector<QObject*> anyKey_;
};

} // namespace emissor::desk::ui
