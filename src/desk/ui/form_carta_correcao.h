// "Carta de Correção": the conditions under which the law admits a correction letter, its sequence number and text.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace emissor::desk::ui {

class TEditXP;
class TMemoXP;

class TFormCartaCorrecao : public QDialog {
public:
    /// The authority's limit on the text of a correction.
    static constexpr int kLimit = 1000;

    explicit TFormCartaCorrecao(QWidget* parent);

    TEditXP* ENumeroOcorrencia;
    TMemoXP* MCorrecao;
    QLabel* LCaracteres;
    QPushButton* BtEnviar;
    QPushButton* BtFechar;

    /// The correction as it is sent, with its line breaks.
    std::string Correction() const;

    /// The sequence number typed, once the dialog was accepted.
    int Sequence() const;

    /// "Enviar" closes the dialog only with a sequence number and a text that the layout admits; otherwise the clerk
    /// is told why, and what was typed stays to be mended.
    void accept() override;

private:
    void MCorrecaoChange();
};

} // namespace emissor::desk::ui
