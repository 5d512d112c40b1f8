// "Dados Fiscais": the CFOP, tax situations and rates that replace the items' own for one note.
#pragma once

#include "desk/data/tax_codes.h"
#include "desk/rules/issue_preparation.h"
#include "desk/ui/amount_edit.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace emissor::desk::ui {

class TFormDados : public QDialog {
public:
    /// The first entry of every combo, which keeps what each item has.
    static constexpr const char* kKeep = "Manter os dados atuais";

    TFormDados(const TaxCodeLists& codes, QWidget* parent);

    QComboBox* CCFOP;
    QComboBox* CCSTICMS;
    QComboBox* CCSTIPI;
    QComboBox* CCSTPIS;
    QComboBox* CCSTCOFINS;
    QCheckBox* CICMS;
    AmountEdit* EICMS;
    QCheckBox* CIPI;
    AmountEdit* EIPI;
    QCheckBox* CPIS;
    AmountEdit* EPIS;
    QCheckBox* CCOFINS;
    AmountEdit* ECOFINS;
    QPushButton* BtOk;
    QPushButton* BtCancelar;

    /// What was chosen; nothing is left for a combo on kKeep or an unchecked rate.
    TaxChanges Changes() const;
};

} // namespace emissor::desk::ui
