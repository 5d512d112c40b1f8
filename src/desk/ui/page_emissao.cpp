// The page "Emissão": the open orders of the chosen dates and seller, and the items of the selected one.
#include "desk/ui/edit_xp.h"
#include "desk/ui/form_principal.h"
#include "desk/ui/grid.h"
#include "desk/ui/widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace emissor::desk::ui {
namespace {

// The painter at the end of BuildPageEmissao reads NUMERO_NFE from the same rows, so a rename of
// that field must reach both places.
const std::vector<GridColumn> kOrderColumns = {
    {"DATA", "Data", ColumnFormat::Date},
    {"PEDIDO", "Pedido"},
    {"NUMERO_NFE", "Nº NF-e", ColumnFormat::NoteNumber},
    {"ORDEM_ENTREGA", "Ord. Entrega"},
    {"COD_VENDEDOR", "Cód. Vend."},
    {"NOME", "Vendedor"},
    {"COD_CLIENTE", "Cód. Cliente"},
    {"NOME_RAZAO", "Cliente"},
    {"TOTAL", "Total", ColumnFormat::Amount},
};

// NOME and TOTAL occur in both lists but come from different rows: NOME is the seller under
// "Vendedor" above and the item's name here.
const std::vector<GridColumn> kItemColumns = {
    {"CODIGO", "Código"},
    {"CODIGO_REFERENCIA", "Cód. Ref."},
    {"NOME", "Nome"},
    {"TIPO", "Tipo"},
    {"FABRICANTE", "Fabricante"},
    {"COR", "Cor"},
    {"FILO", "Filo"},
    {"QUANTIDADE", "Quantidade", ColumnFormat::Number},
    {"VALOR_UNITARIO", "Vlr. Unit.", ColumnFormat::Amount},
    {"TOTAL", "Total", ColumnFormat::Amount},
    {"SEQUENCIA", "Sequência"},
    {"CST_ICMS", "CST ICMS"},
    {"CST_IPI", "CST IPI"},
    {"CST_PIS", "CST PIS"},
    {"CST_COFINS", "CST COFINS"},
    {"IPI", "IPI", ColumnFormat::Number},
    {"PIS", "PIS", ColumnFormat::Number},
    {"COFINS", "COFINS", ColumnFormat::Number},
    {"ORIGEM_PRODUTO", "Origem"},
    {"UNIDADE", "Unidade"},
    {"NCM", "NCM"},
    {"CFOP_DENTRO_UF", "CFOP D. UF"},
    {"CFOP_FORA_UF", "CFOP F. UF"},
    {"CAT", "CAT"},
    {"ICMS_ST", "ICMS ST", ColumnFormat::Number},
    {"ICMS_FUF_CNPJ", "ICMS F. UF CNPJ", ColumnFormat::Number},
    {"ICMS_FUF_CPF", "ICMS F. UF CPF", ColumnFormat::Number},
    {"ICMS_DUF_CNPJ", "ICMS D. UF CNPJ", ColumnFormat::Number},
    {"ICMS_DUF_CPF", "ICMS D. UF CPF", ColumnFormat::Number},
    {"EAN", "EAN"},
};

// The buddy makes the letter after "&" work: Alt+D on "&De:" moves the focus to DPedidos1. The
// text goes through fromUtf8 because captions such as "Até" hold accents. The label has no parent
// until a layout takes it in.
QLabel* Caption(const char* text, QWidget* buddy) {
    auto* label = new QLabel(QString::fromUtf8(text));
    label->setBuddy(buddy);
    return label;
}

} // namespace

// Fills the form's members with the controls of the page and returns the page without a parent, so
// the caller must place it in a window or own it. A second call would build a second page and
// leave the members pointing at that one.
QWidget* TFormPrincipal::BuildPageEmissao() {
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");

    // Has no parent yet; adding it to the page's layout near the end hands it, with the controls
    // inside it, to TabSheet1.
    auto* choice = new QGroupBox("Selecionar Pedidos - Indique o número do pedido ou selecione pelas opções");
    DPedidos1 = NewDatePicker(choice, "DPedidos1");
    DPedidos2 = NewDatePicker(choice, "DPedidos2");
    CVendedor = new QComboBox(choice);
    CVendedor->setObjectName("CVendedor");
    // Together with the policy below, this sizes the box for 24 characters instead of its longest
    // entry, so a long seller's name cannot widen the whole row.
    CVendedor->setMinimumContentsLength(24);
    CVendedor->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    EPedido = new TEditXP("EPedido", choice);
    EPedido->EditType = etInteger;
    EPedido->EditKeyByTab = '\0'; // Enter runs the query here
    EPedido->setMaximumWidth(120);
    BtConsultar3 = NewButton(choice, "BtConsultar3", "Consultar");
    auto* choices = new QHBoxLayout(choice);
    choices->addWidget(Caption("&De:", DPedidos1));
    choices->addWidget(DPedidos1);
    choices->addWidget(Caption("A&té:", DPedidos2));
    choices->addWidget(DPedidos2);
    choices->addSpacing(8);
    choices->addWidget(Caption("&Vendedor:", CVendedor));
    // The one stretch in this row: spare width goes to the seller, and the dates and the order
    // number keep their size.
    choices->addWidget(CVendedor, 1);
    choices->addSpacing(8);
    choices->addWidget(Caption("Nº &Pedido:", EPedido));
    choices->addWidget(EPedido);
    choices->addWidget(BtConsultar3);

    BtNfe = NewMenuButton(TabSheet1, "BtNfe", "Emitir NF-e", true);
    NfePeloPedido = NewEntry(*BtNfe->menu(), "Pelo Pedido", Built::Yes);
    NfeAvulsa = NewEntry(*BtNfe->menu(), "Avulsa", Built::No);
    BtCadastro = NewButton(TabSheet1, "BtCadastro", "Consultar CPF/CNPJ", Built::No);
    BtProdutos = NewButton(TabSheet1, "BtProdutos", "Produtos Pedido (MultiCamadas)");
    BtNota = NewButton(TabSheet1, "BtNota", "Configurações", Built::No);
    BtStatusServico = NewButton(TabSheet1, "BtStatusServico", "Status Serviço", Built::No);
    BtNFCe = NewMenuButton(TabSheet1, "BtNFCe", "Emitir NFC-e", true);
    // Unlike the two NF-e entries above, these are not kept in members and can be reached only
    // through the button's menu.
    NewEntry(*BtNFCe->menu(), "Pelo Pedido", Built::No);
    NewEntry(*BtNFCe->menu(), "Avulsa", Built::No);
    auto* buttons = new QHBoxLayout;
    // The element type is spelled out so that pointers to different button classes can stand in
    // one list. The order here is the order on screen.
    for (QWidget* button :
         std::initializer_list<QWidget*>{BtNfe, BtCadastro, BtProdutos, BtNota, BtStatusServico, BtNFCe})
        buttons->addWidget(button);
    buttons->addStretch();

    Grade = new TGrid("Grade", kOrderColumns, TGrid::Titles::Sort);
    Panel1 = new QLabel("<b>PRODUTOS DO PEDIDO</b>");
    Panel1->setObjectName("Panel1");
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    // Measured after the text and the frame are set, since both count in the size hint.
    Panel1->setMinimumHeight(Panel1->sizeHint().height() + 6);
    Grade1 = new TGrid("Grade1", kItemColumns, TGrid::Titles::Sort);
    // A splitter makes a pane of each widget it is given, so the heading and its grid share one
    // wrapper and move together when the divider is dragged.
    auto* items = new QWidget;
    auto* itemsLayout = new QVBoxLayout(items);
    itemsLayout->setContentsMargins(0, 0, 0, 0);
    itemsLayout->setSpacing(2);
    itemsLayout->addWidget(Panel1);
    itemsLayout->addWidget(Grade1);
    auto* lists = new QSplitter(Qt::Vertical);
    lists->addWidget(Grade);
    lists->addWidget(items);
    // The indexes follow the order of the addWidget calls above. The factors favour the orders
    // over the items by 3 to 2 when the height changes; they are not exact sizes, as the splitter
    // also starts from the sizes of its panes.
    lists->setStretchFactor(0, 3);
    lists->setStretchFactor(1, 2);
    lists->setChildrenCollapsible(false);

    auto* page = new QVBoxLayout(TabSheet1);
    page->addWidget(choice);
    page->addLayout(buttons);
    page->addWidget(lists, 1);

    // An order whose NUMERO_NFE is above zero, say 1523, is drawn in red on yellow; with 0 the
    // colours stay as they were passed in. The lambda captures nothing, so it does not depend on
    // the life of the form.
    Grade->Model().SetPainter([](const Row& order, RowColours& colours) {
        if (order.AsInteger("NUMERO_NFE") > 0) {
            colours.background = QColor(Qt::yellow);
            colours.text = QColor(Qt::red);
        }
    });
    return TabSheet1;
}

} // namespace emissor::desk::ui
