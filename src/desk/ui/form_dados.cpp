/*
 * Builds the dialog that collects tax codes and rates, and turns them into a TaxChanges. Two
 * helpers make the widgets and two read them back: CodeCombo pairs with Chosen, RateBox with Rate.
 * Both readers return nullopt where nothing is to change. Changes reads the widgets as they stand,
 * so it needs the dialog still alive, and it does not look at whether OK or Cancelar closed it.
 */
#include "desk/ui/form_dados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace emissor::desk::ui {
namespace {

// Puts kKeep at index 0, which Chosen relies on: the first of the given entries ends up at index
// 1.
QComboBox* CodeCombo(const char* name, const std::vector<std::string>& entries) {
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    combo->addItem(TFormDados::kKeep);
    for (const std::string& entry : entries)
        combo->addItem(QString::fromStdString(entry));
    combo->setCurrentIndex(0);
    combo->setMinimumContentsLength(40);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return combo;
}

// Hands the new edit back through the reference while the member initialisers run. EICMS is
// declared after CICMS, so an initialiser of its own would overwrite the pointer set here; the
// same holds for the other three pairs.
QCheckBox* RateBox(const char* name, const char* caption, AmountEdit*& edit, const char* editName) {
    auto* box = new QCheckBox(caption);
    box->setObjectName(name);
    edit = new AmountEdit(2);
    edit->setObjectName(editName);
    edit->setEnabled(false);
    // The lambda copies the pointer, so it outlives the reference parameter; with the edit as
    // context, the connection ends when the edit is destroyed.
    QObject::connect(box, &QCheckBox::toggled, edit, [edit](bool checked) {
        edit->setEnabled(checked);
        if (checked)
            edit->setFocus();
    });
    return box;
}

// Index 0 is kKeep and -1 means no selection; both give nullopt. Otherwise the whole entry text is
// returned, not a code cut out of it.
std::optional<std::string> Chosen(const QComboBox* combo) {
    if (combo->currentIndex() <= 0)
        return std::nullopt;
    return combo->currentText().toStdString();
}

// A checked box at 0 gives a rate of zero, which is not the same as nullopt. An unchecked box
// gives nullopt even if its disabled edit still holds an amount.
std::optional<core::Currency> Rate(const QCheckBox* box, const AmountEdit* edit) {
    if (!box->isChecked())
        return std::nullopt;
    return edit->Value();
}

} // namespace

TFormDados::TFormDados(const TaxCodeLists& codes, QWidget* parent)
    : QDialog(parent), CCFOP(CodeCombo("CCFOP", codes.cfop)), CCSTICMS(CodeCombo("CCSTICMS", codes.icms)),
      CCSTIPI(CodeCombo("CCSTIPI", codes.ipi)), CCSTPIS(CodeCombo("CCSTPIS", codes.pisCofins)),
      CCSTCOFINS(CodeCombo("CCSTCOFINS", codes.pisCofins)), CICMS(RateBox("CICMS", "Alíquota ICMS:", EICMS, "EICMS")),
      CIPI(RateBox("CIPI", "Alíquota IPI:", EIPI, "EIPI")), CPIS(RateBox("CPIS", "Alíquota PIS:", EPIS, "EPIS")),
      CCOFINS(RateBox("CCOFINS", "Alíquota COFINS:", ECOFINS, "ECOFINS")), BtOk(new QPushButton("OK")),
      BtCancelar(new QPushButton("Cancelar")) {
    setObjectName("TFormDados");
    setWindowTitle("Dados Fiscais");
    BtOk->setObjectName("BtOk");
    BtCancelar->setObjectName("BtCancelar");

    auto* fields = new QFormLayout;
    fields->addRow("CFOP:", CCFOP);
    fields->addRow("CST ICMS:", CCSTICMS);
    fields->addRow("CST IPI:", CCSTIPI);
    fields->addRow("CST PIS:", CCSTPIS);
    fields->addRow("CST COFINS:", CCSTCOFINS);
    fields->addRow(CICMS, EICMS);
    fields->addRow(CIPI, EIPI);
    fields->addRow(CPIS, EPIS);
    fields->addRow(CCOFINS, ECOFINS);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtOk);
    buttons->addWidget(BtCancelar);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(fields);
    whole->addLayout(buttons);
    whole->setSizeConstraint(QLayout::SetFixedSize);

    BtOk->setDefault(true);
    connect(BtOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TaxChanges TFormDados::Changes() const {
    return {.cfop = Chosen(CCFOP),
            .cstICMS = Chosen(CCSTICMS),
            .cstIPI = Chosen(CCSTIPI),
            .cstPIS = Chosen(CCSTPIS),
            .cstCOFINS = Chosen(CCSTCOFINS),
            .icmsRate = Rate(CICMS, EICMS),
            .ipiRate = Rate(CIPI, EIPI),
            .pisRate = Rate(CPIS, EPIS),
            .cofinsRate = Rate(CCOFINS, ECOFINS)};
}

} // namespace emissor::desk::ui
