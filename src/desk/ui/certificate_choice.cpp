#include "desk/ui/certificate_choice.h"

#include "desk/ui/exception_handler.h"
#include "desk/ui/messages.h"
#include "platform/text.h"
#include "sefaz/certificate_holder.h"

#include <QBrush>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <fmt/format.h>

#include <algorithm>

namespace emissor::desk::ui {
namespace {

/// The last column: a path may be long, and the row is read without it.
constexpr int kSituationColumn = 4;
constexpr int kFileColumn = 5;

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

TFormCertificados::TFormCertificados(const sefaz::CertificateOffer& offer, QWidget* parent)
    : QDialog(parent), refusals_(offer.refusals) {
    setObjectName("TFormCertificados");
    setWindowTitle(Text(offer.title));
    LTexto = new QLabel(Text(offer.text), this);
    LTexto->setTextFormat(Qt::PlainText);
    ListaCertificados = new QTreeWidget(this);
    ListaCertificados->setObjectName("ListaCertificados");
    ListaCertificados->setRootIsDecorated(false);
    // What decides the choice comes first; the file's path, the longest, last, where it may be shortened.
    ListaCertificados->setHeaderLabels({"Titular", "CNPJ/CPF", "Validade", QString::fromUtf8("Número de Série"),
                                        QString::fromUtf8("Situação"), "Arquivo"});
    ListaCertificados->setTextElideMode(Qt::ElideMiddle);
    refusals_.resize(offer.certificates.size());
    for (std::size_t at = 0; at < offer.certificates.size(); ++at) {
        const platform::CertificateInfo& certificate = offer.certificates[at];
        const std::string situation = at < offer.situations.size() ? offer.situations[at] : "";
        auto* row = new QTreeWidgetItem({Text(CommonName(certificate.subject)), Text(sefaz::HolderTaxId(certificate)),
                                         Text(ValidUntil(certificate.validUntil)), Text(certificate.serialNumber),
                                         Text(situation), Text(certificate.source)});
        row->setToolTip(0, Text("Emitido por " + CommonName(certificate.issuer)));
        row->setToolTip(kFileColumn, Text(certificate.source));
        if (!refusals_[at].empty()) {
            // Shown in grey, so that the clerk sees whose the file is; "OK" on it says why it cannot be used.
            for (int column = 0; column < row->columnCount(); ++column) {
                row->setForeground(column, QBrush(Qt::gray));
                row->setToolTip(column, Text(refusals_[at]));
            }
            // Why it cannot be saved stands out of the grey.
            row->setForeground(kSituationColumn, QBrush(Qt::darkRed));
        }
        ListaCertificados->addTopLevelItem(row);
    }
    QHeaderView& header = *ListaCertificados->header();
    header.setStretchLastSection(true);
    for (int column = 0; column < kFileColumn; ++column)
        header.setSectionResizeMode(column, QHeaderView::ResizeToContents);
    if (offer.start)
        ListaCertificados->setCurrentItem(ListaCertificados->topLevelItem(static_cast<int>(*offer.start)));
    else if (const auto own = std::ranges::find(refusals_, std::string()); own != refusals_.end())
        ListaCertificados->setCurrentItem(ListaCertificados->topLevelItem(static_cast<int>(own - refusals_.begin())));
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
    // Wide enough that every column but the file's reads whole without scrolling.
    const QAbstractItemView& view = *ListaCertificados;
    int columns = 0;
    for (int column = 0; column < kFileColumn; ++column)
        columns += std::max(view.sizeHintForColumn(column), header.sectionSizeHint(column));
    constexpr int kFileWidth = 240;
    constexpr int kFrame = 60;
    resize(std::max(columns + kFileWidth + kFrame, 860), 320);

    connect(BtOk, &QPushButton::clicked, this, Guard([this] { Confirm(); }));
    connect(BtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListaCertificados, &QTreeWidget::itemDoubleClicked, this, Guard([this] { Confirm(); }));
}

int TFormCertificados::CurrentRow() const {
    return ListaCertificados->indexOfTopLevelItem(ListaCertificados->currentItem());
}

void TFormCertificados::Confirm() {
    // Another firm's certificate would sign this firm's notes in its name, and the authority would refuse them all.
    if (const int row = CurrentRow(); row >= 0 && !refusals_.at(static_cast<std::size_t>(row)).empty())
        return ShowInformation(this, refusals_[static_cast<std::size_t>(row)]);
    accept();
}

std::optional<std::size_t> TFormCertificados::Chosen() const {
    const int row = CurrentRow();
    if (result() != QDialog::Accepted || row < 0 || !refusals_.at(static_cast<std::size_t>(row)).empty())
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
