#include "desk/ui/form_manifestacao.h"

#include "desk/rules/event_texts.h"
#include "desk/rules/typed_numbers.h"
#include "desk/ui/combo_box_xp.h"
#include "desk/ui/edit_xp.h"
#include "desk/ui/event_text.h"
#include "desk/ui/messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace emissor::desk::ui {

TFormManifestacao::TFormManifestacao(QWidget* parent)
    : QDialog(parent), EChave(new TEditXP("EChave")), CTipo(new QComboBox),
      MJustificativa(new TMemoXP("MJustificativa")), LCaracteres(new QLabel), BtEnviar(new QPushButton("Enviar")),
      BtFechar(new QPushButton("Fechar")) {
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
    SetUpEventText(*MJustificativa, *LCaracteres, kLimit, 90);
    MJustificativa->setEnabled(false);

    auto* fields = new QFormLayout;
    AddCaptionedRow(*fields, "&Chave:", EChave);
    AddCaptionedRow(*fields, "&Tipo:", CTipo);
    AddCaptionedRow(*fields, "&Justificativa", MJustificativa);
    fields->addRow(QString(), LCaracteres);

    auto* whole = new QVBoxLayout(this);
    whole->addLayout(fields);
    whole->addLayout(SendAndCloseButtons(*this, *BtEnviar, *BtFechar));
    whole->setSizeConstraint(QLayout::SetFixedSize);

    connect(CTipo, &QComboBox::currentIndexChanged, this, [this] { CTipoClick(); });
    connect(MJustificativa, &QPlainTextEdit::textChanged, this, [this] { MJustificativaChange(); });
}

void TFormManifestacao::accept() {
    // The dialog stays open with what was typed, so that the clerk mends it rather than writing it again.
    const std::string key = EChave->text().trimmed().toStdString();
    if (const std::string refusal = TypedAccessKeyRefusal(key); !refusal.empty()) {
        ShowError(this, refusal);
        return EChave->setFocus();
    }
    if (MJustificativa->isEnabled()) {
        const std::string refusal =
            NotCarriedOutJustificationRefusal(MJustificativa->toPlainText().toStdString(), "da NF-e de chave " + key);
        if (!refusal.empty()) {
            ShowError(this, refusal);
            return MJustificativa->setFocus();
        }
    }
    QDialog::accept();
}

void TFormManifestacao::CTipoClick() {
    MJustificativa->setEnabled(CTipo->currentIndex() == kNotCarriedOut);
}

void TFormManifestacao::MJustificativaChange() {
    LCaracteres->setText(RemainingCharacters(kLimit, MJustificativa->toPlainText()));
}

} // namespace emissor::desk::ui
