/*
 * Shows a list of events and ends as accepted only with one selected. The caller fills CEventos
 * and, after acceptance, finds the choice in its current index; nothing is printed here.
 */
#include "desk/ui/form_eventos.h"

#include "desk/ui/messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace emissor::desk::ui {

TFormEventos::TFormEventos(QWidget* parent)
    : QDialog(parent), CEventos(new QComboBox), BtImprimir(new QPushButton("Imprimir")),
      BtFechar(new QPushButton("Fechar")) {
    setObjectName("TFormEventos");
    setWindowTitle("Eventos");
    CEventos->setObjectName("CEventos");
    CEventos->setMinimumContentsLength(48);
    CEventos->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    BtImprimir->setObjectName("BtImprimir");
    BtFechar->setObjectName("BtFechar");

    auto* label = new QLabel("&Eventos Vinculados a essa NF-e:");
    label->setBuddy(CEventos);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtImprimir);
    buttons->addWidget(BtFechar);
    auto* whole = new QVBoxLayout(this);
    whole->addWidget(label);
    whole->addWidget(CEventos);
    whole->addSpacing(8);
    whole->addLayout(buttons);
    whole->setSizeConstraint(QLayout::SetFixedSize);

    BtImprimir->setDefault(true);
    // QDialog::accept is virtual, so this connection reaches the override below and its check.
    connect(BtImprimir, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtFechar, &QPushButton::clicked, this, &QDialog::reject);
}

// The index is -1 when the combo is empty or its selection was cleared. Qt selects the first item
// added to an empty combo, so a filled list normally passes at once.
void TFormEventos::accept() {
    if (CEventos->currentIndex() < 0)
        return ShowInformation(this, "Nenhum evento selecionado");
    QDialog::accept();
}

} // namespace emissor::desk::ui
