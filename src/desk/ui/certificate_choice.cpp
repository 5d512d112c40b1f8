#include "desk/ui/certificate_choice.h"

#include "platform/text.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <fmt/format.h>

namespace emissor::desk::ui {
namespace {

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

std::string ValidUntil(const std::tm& end) {
    return fmt::format("{:02}/{:02}/{:04}", end.tm_mday, end.tm_mon + 1, end.tm_year + 1900);
}

/// The common name alone, as a person knows the certificate.
std::string CommonName(const std::string& subject) {
    for (const std::string& part : platform::Split(subject, ','))
        if (const std::string trimmed = platform::Trim(part); trimmed.starts_with("CN="))
            return trimmed.substr(3);
    return subject;
}

} // namespace

TFormCertificados::TFormCertificados(const sefaz::CertificateOffer& offer, QWidget* parent) : QDialog(parent) {
    setObjectName("TFormCertificados");
    setWindowTitle(Text(offer.title));
    LTexto = new QLabel(Text(offer.text), this);
    LTexto->setTextFormat(Qt::PlainText);
    ListaCertificados = new QTreeWidget(this);
    ListaCertificados->setObjectName("ListaCertificados");
    ListaCertificados->setRootIsDecorated(false);
    ListaCertificados->setHeaderLabels(
        {"Emitido para", "Emitido por", QString::fromUtf8("Validade"), QString::fromUtf8("Número de Série")});
    for (const platform::CertificateInfo& certificate : offer.certificates)
        ListaCertificados->addTopLevelItem(
            new QTreeWidgetItem({Text(CommonName(certificate.subject)), Text(CommonName(certificate.issuer)),
                                 Text(ValidUntil(certificate.validUntil)), Text(certificate.serialNumber)}));
    ListaCertificados->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    if (!offer.certificates.empty())
        ListaCertificados->setCurrentItem(ListaCertificados->topLevelItem(0));
    LProblemas = new QLabel(Text(platform::Join(offer.problems, "\n")), this);
    LProblemas->setObjectName("LProblemas");
    // What is wrong with a certificate quotes the file and the certificate's own names.
    LProblemas->setTextFormat(Qt::PlainText);
    LProblemas->setWordWrap(true);
    LProblemas->setVisible(!offer.problems.empty());

    BtOk = new QPushButton("OK", this);
    BtOk->setObjectName("BtOk");
    BtOk->setDefault(true);
    BtCancelar = new QPushButton("Cancelar", this);
    BtCancelar->setObjectName("BtCancelar");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtOk);
    buttons->addWidget(BtCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LTexto);
    layout->addWidget(ListaCertificados, 1);
    layout->addWidget(LProblemas);
    layout->addLayout(buttons);
    resize(860, 320);

    connect(BtOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListaCertificados, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
}

std::optional<std::size_t> TFormCertificados::Chosen() const {
    const int row = ListaCertificados->indexOfTopLevelItem(ListaCertificados->currentItem());
    if (result() != QDialog::Accepted || row < 0)
        return std::nullopt;
    return static_cast<std::size_t>(row);
}

sefaz::CertificateChooser CertificateChooserFor(QWidget* parent) {
    return [parent](const sefaz::CertificateOffer& offer) -> std::optional<std::size_t> {
        TFormCertificados dialog(offer, parent);
        dialog.exec();
        return dialog.Chosen();
    };
}

} // namespace emissor::desk::ui
