// The list of the certificates that the firm's password opens, from which the user picks the one that signs: the
// firm's own, while another firm's is shown as such and cannot be picked.
#pragma once

#include "sefaz/certificate_settings.h"

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace emissor::desk::ui {

class TFormCertificados : public QDialog {
public:
    TFormCertificados(const sefaz::CertificateOffer& offer, QWidget* parent);

    QLabel* LTexto;
    QTreeWidget* ListaCertificados;
    /// Why some files or tokens are not in the list; hidden when all are.
    QLabel* LProblemas;
    QPushButton* BtOk;
    QPushButton* BtCancelar;

    /// The row picked, when the dialog was accepted with one that may be chosen.
    std::optional<std::size_t> Chosen() const;

private:
    int CurrentRow() const;
    /// "OK": refuses another firm's certificate with its reason, and the dialog stays open.
    void Confirm();

    std::vector<std::string> refusals_;
};

/// A chooser for TCertificadosConf that shows the dialog over that window.
sefaz::CertificateChooser CertificateChooserFor(QWidget* parent);

} // namespace emissor::desk::ui
