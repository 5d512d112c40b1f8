// "Emissão de MDF-e": the manifest's number and remarks, its drivers, its route, and the notes it carries with where
// they are unloaded.
#pragma once

#include "desk/rules/manifest.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace emissor::desk::ui {

class TFormMDFe : public QDialog {
public:
    /// The cached driver list gives the names to choose from, with their CPF.
    TFormMDFe(platform::DataSet drivers, QWidget* parent);

    QTabWidget* PageControl1;
    QLineEdit* ENumero;
    QPlainTextEdit* MInfo;
    QComboBox* CMotoristas;
    QLineEdit* ECPF;
    QListWidget* LCondutores;
    QPushButton* BtAdicionarCondutor;
    QPushButton* BtExcluirCondutor;
    QComboBox* CUFs;
    QListWidget* LPercurso;
    QPushButton* BtAdicionarPer;
    QPushButton* BtExcluirPer;
    QTreeWidget* LNFe;
    QComboBox* CUFDest;
    QPushButton* BtEnviar;
    QPushButton* BtFechar;
    QPushButton* BtStatus;

    /// Shows the load: its notes by municipality, its drivers, and its destination states, one of which is chosen
    /// when there is only one.
    void ShowLoad(const ManifestLoad& load);

    /// What the user has made of the load. Each is kept as the lists change, and is what the manifest is made of.
    const std::vector<ManifestDriver>& Drivers() const { return drivers_; }
    const std::vector<std::string>& Route() const { return route_; }
    const std::vector<UnloadingPlace>& Places() const { return places_; }

    std::function<void()> OnSend;
    std::function<void()> OnStatus;

    /// Refused while a call to the authority or the dialog's own work runs: that work goes on with the dialog, and
    /// a close that it let through (the status window lets the host's events through) would end the dialog under it.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Act(const std::function<void()>& action);
    bool Busy() const;

    QWidget* BuildInitialPage();
    QWidget* BuildDriversPage();
    QWidget* BuildRoutePage();
    QWidget* BuildNotesPage();

    void CMotoristasChange();
    void BtAdicionarCondutorClick();
    void BtExcluirCondutorClick();
    void BtAdicionarPerClick();
    void BtExcluirPerClick();

    platform::DataSet drivers_list_;
    std::vector<ManifestDriver> drivers_;
    std::vector<std::string> route_;
    std::vector<UnloadingPlace> places_;
    /// The dialog's own work that runs, from its buttons.
    int working_ = 0;
};

} // namespace emissor::desk::ui
