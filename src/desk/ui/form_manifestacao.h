// "Manifestação do Destinatário": what the firm says of a note that another firm issued to it.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace emissor::desk::ui {

class TEditXP;
class TMemoXP;

class TFormManifestacao : public QDialog {
public:
    /// The authority's limit on a justification.
    static constexpr int kLimit = 255;
    /// The item of CTipo that alone takes a justification.
    static constexpr int kNotCarriedOut = 3;

    explicit TFormManifestacao(QWidget* parent);

    TEditXP* EChave;
    QComboBox* CTipo;
    TMemoXP* MJustificativa;
    QLabel* LCaracteres;
    QPushButton* BtEnviar;
    QPushButton* BtFechar;

    /// "Enviar" closes the dialog only when the justification that the chosen type takes is one that the layout
    /// admits; otherwise the clerk is told why, and the text stays to be mended.
    void accept() override;

private:
    void CTipoClick();
    void MJustificativaChange();
};

} // namespace emissor::desk::ui
