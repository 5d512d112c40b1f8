// "Relatório Acessório de GNRE": the ICMS bases of an interstate note at 12 % and 4 %, for the interstate tax guide.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace emissor::desk::ui {

class TFormGNRE : public QDialog {
public:
    explicit TFormGNRE(QWidget* parent);

    QLabel* LNumero;
    QLabel* LRazao;
    QLabel* LCNPJ;
    QLabel* LUF;
    QLabel* LTotal;
    QLabel* LBT12;
    QLabel* LBT4;
    QLabel* LBPC12;
    QLabel* LBPC4;
    QLabel* LBP12;
    QLabel* LBP4;
    QPushButton* BtOk;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace emissor::desk::ui
