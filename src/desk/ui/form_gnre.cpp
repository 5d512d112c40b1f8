/*
 * Builds a read-only report: the details of one note, and a grid of ICMS bases split by the 12 %
 * and 4 % rates. It computes nothing; the labels are members that the caller fills after
 * construction. The note's details start empty and the bases at "0,00". OK and Escape both end the
 * dialog as accepted.
 */
#include "desk/ui/form_gnre.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace emissor::desk::ui {
namespace {

// The text can be selected with the mouse, so that a value can be copied although it cannot be
// edited.
QLabel* NewValue(const char* name, const char* text = "") {
    auto* label = new QLabel(QString::fromUtf8(text));
    label->setObjectName(name);
    // The recipient's name comes from the note as it was written, by this firm or another.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Starts at "0,00", so a base that is not filled in reads as zero rather than as a blank box.
QLabel* NewAmount(const char* name) {
    QLabel* label = NewValue(name, "0,00");
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label->setMinimumWidth(110);
    return label;
}

} // namespace

TFormGNRE::TFormGNRE(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormGNRE");
    setWindowTitle(QString::fromUtf8("Relatório Acessório de GNRE"));

    LNumero = NewValue("LNumero");
    LRazao = NewValue("LRazao");
    LCNPJ = NewValue("LCNPJ");
    LUF = NewValue("LUF");
    LTotal = NewValue("LTotal");
    auto* note = new QGroupBox(QString::fromUtf8("NF-e"));
    auto* noteLayout = new QFormLayout(note);
    noteLayout->addRow(QString::fromUtf8("Número:"), LNumero);
    noteLayout->addRow(QString::fromUtf8("Razão Social:"), LRazao);
    noteLayout->addRow("CNPJ:", LCNPJ);
    noteLayout->addRow("UF:", LUF);
    noteLayout->addRow("Total NF-e:", LTotal);

    LBT12 = NewAmount("LBT12");
    LBT4 = NewAmount("LBT4");
    LBPC12 = NewAmount("LBPC12");
    LBPC4 = NewAmount("LBPC4");
    LBP12 = NewAmount("LBP12");
    LBP4 = NewAmount("LBP4");
    auto* bases = new QGroupBox("Bases de ICMS");
    auto* basesLayout = new QGridLayout(bases);
    basesLayout->addWidget(new QLabel("<b>12 %</b>"), 0, 1, Qt::AlignRight);
    basesLayout->addWidget(new QLabel("<b>4 %</b>"), 0, 2, Qt::AlignRight);
    // Row 0 holds the rate headings, so the bases start at row 1. "Base Peças", the third entry,
    // lands on row 3 with LBP12 in column 1 and LBP4 in column 2.
    int line = 1;
    // The tuples copy the label pointers, so the six labels must have been created before this
    // loop.
    for (const auto& [caption, at12, at4] :
         {std::tuple{"Base Total", LBT12, LBT4}, std::tuple{"Base Pneus/Câmaras", LBPC12, LBPC4},
          std::tuple{"Base Peças", LBP12, LBP4}}) {
        basesLayout->addWidget(new QLabel(QString::fromUtf8(caption)), line, 0);
        basesLayout->addWidget(at12, line, 1);
        basesLayout->addWidget(at4, line, 2);
        ++line;
    }

    BtOk = new QPushButton("OK");
    BtOk->setObjectName("BtOk");
    BtOk->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtOk);
    auto* whole = new QVBoxLayout(this);
    whole->addWidget(note);
    whole->addWidget(bases);
    whole->addLayout(buttons);
    whole->setSizeConstraint(QLayout::SetFixedSize);
    connect(BtOk, &QPushButton::clicked, this, &QDialog::accept);
}

// QDialog would reject on Escape, so it is caught first and accepted. Other keys go on to QDialog,
// where Enter presses the default BtOk.
void TFormGNRE::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        return accept();
    QDialog::keyPressEvent(event);
}

} // namespace emissor::desk::ui
