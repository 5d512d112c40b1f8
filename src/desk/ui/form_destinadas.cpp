/*
 * Lays out the query for notes addressed to the firm: two filters and a starting NSU above, the
 * grid of results in the middle, and the actions on them below. The dialog fetches nothing itself.
 * Its buttons run OnQuery, OnDownload and OnManifest, which its owner assigns, and the grid starts
 * with the empty data set of EmptyNotes. The grid's columns and that data set share their field
 * names, so the two lists have to change together.
 */
#include "desk/ui/form_destinadas.h"

#include "desk/ui/combo_box_xp.h"
#include "desk/ui/edit_xp.h"
#include "desk/ui/exception_handler.h"
#include "desk/ui/grid.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace emissor::desk::ui {
namespace {

// The first text of each entry is a field name of EmptyNotes, the second the title shown. The
// formats go with the field kinds there: Date for DATA_EMISSAO, Amount for the Float VALOR.
const std::vector<GridColumn> kColumns = {
    {"CHAVE", "Chave"},
    {"CPF_CNPJ", "CPF/CNPJ"},
    {"NOME_RAZAO", "Nome/Razão Social"},
    {"IE", "IE"},
    {"DATA_EMISSAO", "Emissão", ColumnFormat::Date},
    {"VALOR", "Valor", ColumnFormat::Amount},
    {"SITUACAO", "Sit"},
};

// Push buttons in a QDialog are auto-default, so a focused one would take over the Enter key.
// Turning that off leaves Enter to BtEnviar, which the constructor makes the default.
QPushButton* Button(const char* name, const char* text) {
    auto* button = new QPushButton(QString::fromUtf8(text));
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// The entries passed in start with their own index, so "1 - ..." sits at index 1; a new entry has
// to keep that order. The width comes from the 60 characters set here, not from the longest entry,
// which would stretch the dialog.
TComboBoxXP* List(const char* name, std::initializer_list<const char*> items) {
    auto* list = new TComboBoxXP(name);
    for (const char* item : items)
        list->addItem(QString::fromUtf8(item));
    list->setCurrentIndex(0);
    list->setMinimumContentsLength(60);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return list;
}

// Calling an empty std::function throws std::bad_function_call, so a button whose handler was not
// assigned does nothing instead.
void Call(const std::function<void()>& handler) {
    if (handler)
        handler();
}

} // namespace

// Static, so rows with the right fields can be prepared without a dialog.
platform::DataSet TFormDestinadas::EmptyNotes() {
    using platform::FieldKind;
    return platform::DataSet({{"CHAVE"},
                              {"CPF_CNPJ"},
                              {"NOME_RAZAO"},
                              {"IE"},
                              {"DATA_EMISSAO", FieldKind::Date},
                              {"VALOR", FieldKind::Float},
                              {"SITUACAO", FieldKind::Integer}});
}

TFormDestinadas::TFormDestinadas(QWidget* parent)
    : QDialog(parent),
      CNFe(List("CNFe", {"0 - Todas as NF-e",
                         "1 - NF-e(Desconhecimento da operação, Operação não Realizada ou Confirmação da Operação)",
                         "2 - NF-e(Desconhecimento da operação, Operação não Realizada ou Confirmação da Operação, "
                         "incluindo as NF-e que também não tiveram a Ciência da Operação)"})),
      CEmissor(List("CEmissor", {"0 - Todos os Emitentes / Remetentes",
                                 "1 - NF-e emitidas por emissores / remetentes que não tenham a mesma raiz do CNPJ do "
                                 "destinatário"})),
      ENSU(new TEditXP("ENSU")), BtEnviar(Button("BtEnviar", "Consultar")), BtFechar(Button("BtFechar", "Fechar")),
      GradeNFE(new TGrid("GradeNFE", kColumns, TGrid::Titles::Sort)), BtDownload(Button("BtDownload", "Download")),
      BtManifestacao(Button("BtManifestacao", "Manif. Dest.")) {
    setObjectName("TFormDestinadas");
    setWindowTitle("Consultar NF-e Destinadas");
    // The NSU is typed as an integer of at most 15 characters.
    ENSU->EditType = etInteger;
    ENSU->setMaxLength(15);
    ENSU->setMaximumWidth(160);
    GradeNFE->setSelectionBehavior(QAbstractItemView::SelectRows);
    GradeNFE->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Wide enough for a whole key beside the supplier, its date, amount and situation, on the smallest screen.
    GradeNFE->setMinimumSize(1000, 300);
    GradeNFE->SetRows(EmptyNotes());

    auto* fields = new QFormLayout;
    auto* notes = new QLabel("&NF-e:");
    // The mnemonic of a QLabel works only through a buddy, and QFormLayout sets one by itself only
    // for labels given as text. These labels are widgets, so each is tied by hand; here Alt+N
    // moves to CNFe.
    notes->setBuddy(CNFe);
    fields->addRow(notes, CNFe);
    auto* issuer = new QLabel("&Emissor:");
    issuer->setBuddy(CEmissor);
    fields->addRow(issuer, CEmissor);
    auto* nsu = new QLabel("Últ.NS&U:");
    nsu->setBuddy(ENSU);
    auto* hint = new QLabel("Especifique \"0\" para NF-e dos últimos 15 dias");
    hint->setStyleSheet("color: red;");
    auto* nsuRow = new QHBoxLayout;
    nsuRow->addWidget(ENSU);
    nsuRow->addWidget(hint, 1);
    fields->addRow(nsu, nsuRow);

    auto* top = new QHBoxLayout;
    top->addLayout(fields, 1);
    auto* topButtons = new QVBoxLayout;
    topButtons->addWidget(BtEnviar);
    topButtons->addWidget(BtFechar);
    topButtons->addStretch();
    top->addLayout(topButtons);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BtDownload);
    bottom->addWidget(BtManifestacao);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(top);
    whole->addWidget(GradeNFE, 1);
    whole->addLayout(bottom);
    whole->setSizeConstraint(QLayout::SetFixedSize);

    BtEnviar->setDefault(true);
    // The lambdas look up the handler at the click, not now, so handlers may be assigned or
    // replaced after construction. None of these three buttons closes the dialog by itself.
    connect(BtEnviar, &QPushButton::clicked, this, Guard([this] { Call(OnQuery); }));
    connect(BtDownload, &QPushButton::clicked, this, Guard([this] { Call(OnDownload); }));
    connect(BtManifestacao, &QPushButton::clicked, this, Guard([this] { Call(OnManifest); }));
    connect(BtFechar, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace emissor::desk::ui
