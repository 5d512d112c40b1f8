// "Eventos": the events that the authority registered for a note, of which the user picks one to print.
#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

namespace emissor::desk::ui {

class TFormEventos : public QDialog {
public:
    explicit TFormEventos(QWidget* parent);

    QComboBox* CEventos;
    QPushButton* BtImprimir;
    QPushButton* BtFechar;

    /// OK stays open, after telling the user, until an event is chosen.
    void accept() override;
};

} // namespace emissor::desk::ui
