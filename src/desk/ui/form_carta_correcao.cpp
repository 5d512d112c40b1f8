/*
 * Shows the conditions for a correction letter and collects its sequence number and text. Typing
 * in the memo updates the counter, while "Enviar" runs accept, which checks the number and then
 * the text before it lets the dialog close. The caller reads Sequence and Correction after an
 * accepted run; nothing is sent from here.
 */
#include "desk/ui/form_carta_correcao.h"

#include "desk/rules/event_texts.h"
#include "desk/rules/typed_numbers.h"
#include "desk/ui/combo_box_xp.h"
#include "desk/ui/edit_xp.h"
#include "desk/ui/event_text.h"
#include "desk/ui/messages.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace emissor::desk::ui {
namespace {

/// The layout writes an event's sequence number in two digits.
constexpr NumberRange kSequence{.what = "o Número da Ocorrência", .lowest = 1, .highest = 99};

constexpr const char* kConditions =
    "A Carta de Correção é disciplinada pelo § 1º-A do art. 7º do Convênio S/N, de 15 de dezembro de 1970, e pode ser "
    "utilizada para regularização de erro ocorrido na emissão de documento fiscal, desde que o erro não esteja "
    "relacionado com:\n"
    "I - as variáveis que determinam o valor do imposto tais como: base de cálculo, alíquota, diferença de preço, "
    "quantidade, valor da operação ou da prestação;\n"
    "II - a correção de dados cadastrais que implique mudança do remetente ou do destinatário;\n"
    "III - a data de emissão ou de saída.";

} // namespace

// The widgets are created without a parent; they get one when their layouts join the dialog's own
// layout, and are then destroyed with the dialog.
TFormCartaCorrecao::TFormCartaCorrecao(QWidget* parent)
    : QDialog(parent), ENumeroOcorrencia(new TEditXP("ENumeroOcorrencia")), MCorrecao(new TMemoXP("MCorrecao")),
      LCaracteres(new QLabel), BtEnviar(new QPushButton("Enviar")), BtFechar(new QPushButton("Fechar")) {
    setObjectName("TFormCartaCorrecao");
    setWindowTitle("Carta de Correção");

    auto* heading = new QLabel("<b>Condições de uso da Carta de Correção:</b>");
    auto* conditions = new QLabel(QString::fromUtf8(kConditions));
    conditions->setObjectName("LCondicoes");
    conditions->setWordWrap(true);
    // The window takes its size from its contents, so this width decides where the conditions wrap
    // and how high the label grows.
    conditions->setFixedWidth(560);

    ENumeroOcorrencia->EditType = etInteger;
    ENumeroOcorrencia->setMaximumWidth(80);
    SetUpEventText(*MCorrecao, *LCaracteres, kLimit, 120);

    auto* fields = new QFormLayout;
    AddCaptionedRow(*fields, "&Número da Ocorrência:", ENumeroOcorrencia);
    AddCaptionedRow(*fields, "&Correção:", MCorrecao);
    fields->addRow(QString(), LCaracteres);

    auto* whole = new QVBoxLayout(this);
    whole->addWidget(heading);
    whole->addWidget(conditions);
    whole->addSpacing(8);
    whole->addLayout(fields);
    whole->addLayout(SendAndCloseButtons(*this, *BtEnviar, *BtFechar));
    // Fixes the window at the size that its contents ask for, so the user cannot resize it.
    whole->setSizeConstraint(QLayout::SetFixedSize);

    connect(MCorrecao, &QPlainTextEdit::textChanged, this, [this] { MCorrecaoChange(); });
    MCorrecao->setFocus();
}

std::string TFormCartaCorrecao::Correction() const {
    return MCorrecao->toPlainText().toStdString();
}

// The button is connected to QDialog::accept, which is virtual, so a click arrives here. The
// number is checked before the text; the first refusal is shown and its field gets the focus, so
// one message appears for each attempt.
void TFormCartaCorrecao::accept() {
    // The dialog stays open with what was typed, so that the clerk mends it rather than writing it again.
    if (const std::string refusal = TypedNumberRefusal(ENumeroOcorrencia->text().toStdString(), kSequence);
        !refusal.empty()) {
        ShowError(this, refusal);
        return ENumeroOcorrencia->setFocus();
    }
    if (const std::string refusal = CorrectionTextRefusal(Correction()); !refusal.empty()) {
        ShowError(this, refusal);
        return MCorrecao->setFocus();
    }
    QDialog::accept();
}

// The cast loses nothing after an accepted dialog, since accept has held the number to the range
// from 1 to 99.
int TFormCartaCorrecao::Sequence() const {
    return static_cast<int>(TypedNumber(ENumeroOcorrencia->text().toStdString()));
}

// With 40 characters typed, the counter shows 960. It does not cut a longer text; accept is where
// the text can be refused.
void TFormCartaCorrecao::MCorrecaoChange() {
    LCaracteres->setText(RemainingCharacters(kLimit, MCorrecao->toPlainText()));
}

} // namespace emissor::desk::ui
