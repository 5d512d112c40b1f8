#include "desk/ui/form_manifestacao.h"

#include "desk/ui/combo_box_xp.h"
#include "desk/ui/edit_xp.h"
#include "desk/ui/form_carta_correcao.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace emissor::desk::ui {

TFormManifestacao::TFormManifestacao(QWidget* parent)
    : QDialog(parent), EChave(new TEditXP("EChave")), CTipo(new QComboBox),
      MJustificativa(new TMemoXP("MJustificativa")), LCaracteres(new QLabel(RemainingCharacters(kLimit, {}))),
      BtEnviar(new QPushButton("Enviar")), BtFechar(new QPushButton("Fechar")) {
    setObjectName("TFormManifestacao");
    setWindowTitle("Manifestação do Destinatário");

    EChave->EditType = etInteger;
    EChave->setMaxLength(44);
    EChave->setMinimumWidth(EChave->fontMetrics().horizontalAdvance(QString(46, '0')));
    CTipo->setObjectName("CTipo");
    for (const char* type : {"210200 - Confirmação da Operação", "210210 - Ciência da Operação",
                             "210220 - Desconhecimento da Operação", "210240 - Operação não Realizada"})
        CTipo->addItem(QString::fromUtf8(type));
    CTipo->setCurrentIndex(0);
    MJustificativa->CharCase = TEditCharCase::ecUpperCase;
    MJustificativa->setTabChangesFocus(true);
    MJustificativa->setMinimumHeight(90);
    MJustificativa->setEnabled(false);
    LCaracteres->setObjectName("LCaracteres");
    LCaracteres->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    BtEnviar->setObjectName("BtEnviar");
    BtFechar->setObjectName("BtFechar");

    auto* fields = new QFormLayout;
    auto* key = new QLabel("&Chave:");
    key->setBuddy(EChave);
    fields->addRow(key, EChave);
    auto* type = new QLabel("&Tipo:");
    type->setBuddy(CTipo);
    fields->addRow(type, CTipo);
    auto* justification = new QLabel("&Justificativa");
    justification->setBuddy(MJustificativa);
    fields->addRow(justification, MJustificativa);
    fields->addRow(QString(), LCaracteres);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtEnviar);
    buttons->addWidget(BtFechar);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(fields);
    whole->addLayout(buttons);
    whole->setSizeConstraint(QLayout::SetFixedSize);

    connect(CTipo, &QComboBox::currentIndexChanged, this, [this] { CTipoClick(); });
    connect(MJustificativa, &QPlainTextEdit::textChanged, this, [this] { MJustificativaChange(); });
    connect(BtEnviar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtFechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormManifestacao::CTipoClick() {
    MJustificativa->setEnabled(CTipo->currentIndex() == kNotCarriedOut);
}

void TFormManifestacao::MJustificativaChange() {
    LCaracteres->setText(RemainingCharacters(kLimit, MJustificativa->toPlainText()));
}

} // namespace emissor::desk::ui
