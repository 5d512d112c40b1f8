// The page "NF-e Emitidas": the notes of the chosen dates, situations and recipients, with their totals.
#include "desk/data/selection_list.h"
#include "desk/ui/form_principal.h"
#include "desk/ui/grid.h"
#include "desk/ui/process_state.h"
#include "desk/ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace emissor::desk::ui {
namespace {

// The rows must carry more than these columns: the painter at the end of BuildPageNFeEmitidas also
// reads TOTAL_MONOFASICO, which is not shown, and builds a selection key from the row. A query cut
// down to the fields listed here would break the colouring.
const std::vector<GridColumn> kNoteColumns = {
    {"NUMERO", "Número", ColumnFormat::NoteNumber},
    {"SERIE", "Série"},
    {"DATA_EMISSAO", "Data Emissão", ColumnFormat::Date},
    {"NOME_RAZAO", "Nome/Razão Social"},
    {"COD_CIDADE", "Cód. Cidade"},
    {"CIDADE", "Cidade"},
    {"UF", "UF"},
    {"TIPO_ESTABELECIMENTO", "Tipo Est."},
    {"PRODUTOS", "Produtos", ColumnFormat::Amount},
    {"ICMS_ST", "ICMS ST", ColumnFormat::Amount},
    {"FRETE", "Frete", ColumnFormat::Amount},
    {"SEGURO", "Seguro", ColumnFormat::Amount},
    {"IPI", "IPI", ColumnFormat::Amount},
    {"OUTRAS_DESP", "Outras Desp.", ColumnFormat::Amount},
    {"DESCONTO", "Desconto", ColumnFormat::Amount},
    {"TOTAL_NFE", "Total NFe", ColumnFormat::Amount},
    {"BC_ICMS", "BC ICMS", ColumnFormat::Amount},
    {"ICMS", "ICMS", ColumnFormat::Amount},
    {"PIS", "PIS", ColumnFormat::Amount},
    {"COFINS", "COFINS", ColumnFormat::Amount},
    {"TIPO", "Tipo"},
    {"PESO_TOTAL", "Peso Total", ColumnFormat::Number},
    {"E_S", "E/S"},
    {"STATUS", "Status"},
    {"CHAVE", "Chave"},
    {"CPF_CNPJ_MOTORISTA", "CPF / Transp"},
    {"VEICULO", "Veículo"},
    {"MENSAGEM", "Mensagem"},
    {"PROTOCOLO", "Protocolo"},
    {"RECIBO", "Recibo"},
};

// Without a buddy it is a plain label, as for the totals. With one, the letter after "&" in the
// text becomes the shortcut to that control.
QLabel* Caption(const char* text, QWidget* buddy = nullptr) {
    auto* label = new QLabel(QString::fromUtf8(text));
    label->setBuddy(buddy);
    return label;
}

// The target "#" leads nowhere: it only makes the label emit linkActivated, by mouse or by
// keyboard. The text is put into the markup unescaped, so it must not hold characters such as "<"
// or "&" that HTML would interpret.
QLabel* NewLink(QWidget* parent, const char* name, const char* text) {
    auto* link = new QLabel(QString("<a href=\"#\">%1</a>").arg(QString::fromUtf8(text)), parent);
    link->setObjectName(name);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    return link;
}

} // namespace

// Builds the query options, the grid, the progress bars and the totals first, then stacks them in
// the page's layout, which gives them their parent. The page itself is returned without one, for
// the caller to place.
QWidget* TFormPrincipal::BuildPageNFeEmitidas() {
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");

    auto* options = new QGroupBox("Opções de Consulta");
    DConsultaNFe1 = NewDatePicker(options, "DConsultaNFe1");
    DConsultaNFe2 = NewDatePicker(options, "DConsultaNFe2");
    CAutorizadas = NewCheckBox(options, "CAutorizadas", "Autorizadas", true);
    CRejeitadas = NewCheckBox(options, "CRejeitadas", "Rejeitadas", true);
    CCanceladas = NewCheckBox(options, "CCanceladas", "Canceladas", true);
    COutro = NewCheckBox(options, "COutro", "Outro", true);
    CEntradas = NewCheckBox(options, "CEntradas", "Entradas", true);
    CSaidas = NewCheckBox(options, "CSaidas", "Saídas", true);
    CSelecao = NewCheckBox(options, "CSelecao", "Seleção", false);
    CPessoa = NewList(options, "CPessoa", {"TODAS", "FISICA", "JURIDICA"});
    CDestino = NewList(options, "CDestino", {"TODAS", "INTERNAS", "INTERESTADUAIS"});
    CTipo = NewList(options, "CTipo", {"TODAS", "NORMAL", "COMPLEMENTAR", "AJUSTE", "DEVOLUCAO"});
    CEstabelecimento = NewList(options, "CEstabelecimento", {"TODOS", "ATACADISTA", "VAREJISTA"});

    BtArquivosXML = NewMenuButton(options, "BtArquivosXML", "Consultar", true);
    QMenu& query = *BtArquivosXML->menu();
    NewEntry(query, "Consultar", Built::Yes);
    QMenu* import = query.addMenu("Importar");
    for (const char* entry : {"Todos", "Arquivo XML", "Pasta"})
        NewEntry(*import, entry, Built::No);
    import->setEnabled(false);
    NewEntry(query, "Verificar Arquivos", Built::No);
    query.addSeparator();
    for (const char* entry : {"Imprimir", "Saltos", "Sub-Totais"})
        NewEntry(query, entry, Built::No);
    QMenu* exportTo = query.addMenu("Exportar");
    for (const char* entry : {"Por E-mail", "Para Aquivo", "Para Pasta"})
        NewEntry(*exportTo, entry, Built::No);
    // Disabling a QMenu also disables its entry in the menu above it, so "Exportar" stays visible
    // but cannot be opened, whatever the state of the entries inside. "Importar" is treated the
    // same way.
    exportTo->setEnabled(false);
    query.addSeparator();
    for (const char* entry : {"Download", "Destinadas", "Atualizar Cadastros"})
        NewEntry(query, entry, Built::No);

    BtEventos = NewMenuButton(options, "BtEventos", "Eventos", false);
    for (const char* entry : {"Carta de Correção", "Manifestação do Destinatário", "Imprimir", "Enviar por E-mail"})
        NewEntry(*BtEventos->menu(), entry, Built::No);

    BtOperacaoNFe = NewMenuButton(options, "BtOperacaoNFe", "NF-e", true);
    QMenu& note = *BtOperacaoNFe->menu();
    NewEntry(note, "Localizar NF-e", Built::Yes);
    // Kept in a member so that other methods of the form can reach this one entry; the others of
    // this menu are found only through the menu.
    NFeComplementar = NewEntry(note, "Emitir NF-e Complementar (CE)", Built::No);
    note.addSeparator();
    for (const char* entry :
         {"Imprimir", "Cancelar", "Consultar", "Consultar pela Chave", "Consultar pelo XML", "Cancelar pelo XML",
          "Imprimir pelo XML", "Inutilizar Faixa", "Enviar por E-mail", "Relatório Acessório de GNRE"})
        NewEntry(note, entry, Built::No);
    BtEmitirMDFe = NewButton(options, "BtEmitirMDFe", "Emitir MDF-e", Built::No);

    auto* optionsLayout = new QGridLayout(options);
    // Each row is a box of its own inside the grid, so the controls of one row need not line up
    // with those of the other.
    auto* first = new QHBoxLayout;
    first->addWidget(Caption("&De:", DConsultaNFe1));
    first->addWidget(DConsultaNFe1);
    first->addWidget(Caption("A&té:", DConsultaNFe2));
    first->addWidget(DConsultaNFe2);
    first->addSpacing(12);
    for (QCheckBox* box : {CAutorizadas, CRejeitadas, CCanceladas, COutro, CEntradas, CSaidas, CSelecao})
        first->addWidget(box);
    first->addStretch();
    auto* second = new QHBoxLayout;
    second->addWidget(Caption("&F/J:", CPessoa));
    second->addWidget(CPessoa);
    second->addWidget(Caption("D&est:", CDestino));
    second->addWidget(CDestino);
    second->addWidget(Caption("T&ipo:", CTipo));
    second->addWidget(CTipo);
    second->addWidget(Caption("E&st:", CEstabelecimento));
    second->addWidget(CEstabelecimento);
    second->addStretch();
    for (QWidget* button : std::initializer_list<QWidget*>{BtArquivosXML, BtEventos, BtOperacaoNFe, BtEmitirMDFe})
        second->addWidget(button);
    optionsLayout->addLayout(first, 0, 0);
    optionsLayout->addLayout(second, 1, 0);

    Grade2 = new TGrid("Grade2", kNoteColumns, TGrid::Titles::Sort);
    // Both bars are hidden explicitly, because a child that is merely not yet shown would appear
    // with the page. While hidden they take no room in the layout.
    P1 = new QProgressBar;
    P1->setObjectName("P1");
    P1->hide();
    P2 = new QProgressBar;
    P2->setObjectName("P2");
    P2->hide();

    auto* totals = new QFrame;
    totals->setObjectName("Totais");
    totals->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* totalsLayout = new QGridLayout(totals);
    totalsLayout->setContentsMargins(6, 4, 6, 4);
    totalsLayout->setVerticalSpacing(2);
    // Holds the address of a member pointer, so that one loop can create each label and store it
    // in its own member.
    struct Total {
        const char* caption;
        QLabel** value;
        const char* name;
    };
    // The order of this table decides the place of each total on screen, as the loop below fills
    // the grid from it.
    const Total shown[] = {
        {"Valor Total ICMS:", &LVICMS, "LVICMS"},     {"Valor Total ICMS ST:", &LVICMSST, "LVICMSST"},
        {"Valor Total Frete:", &LVFrete, "LVFrete"},  {"Valor Total NFE:", &LVNF, "LVNF"},
        {"Valor Total Desconto:", &LVDesc, "LVDesc"}, {"Valor Total IMP. IMP.:", &LVImp, "LVImp"},
        {"Valor Total IPI:", &LVIPI, "LVIPI"},        {"Valor Total COFINS:", &LVCofins, "LVCofins"},
        {"Valor Total PIS ST:", &LVPISST, "LVPISST"}, {"Valor Total COFINS ST:", &LVCofinsST, "LVCofinsST"},
        {"Valor Total Seguro:", &LVSeg, "LVSeg"},     {"Valor Total PIS:", &LVPIS, "LVPIS"},
        {"Valor Total ISSQN:", &LVISSQN, "LVISSQN"},  {"Total Monofásico:", &LTMonofasico, "LTMonofasico"},
    };
    // Totals run down five rows and then start a new pair of columns, caption on the left and
    // value on the right. Position 7, the COFINS total, goes to row 7 % 5 = 2 and to columns 7 / 5
    // * 2 = 2 and 3. The integer division must come before the multiplication.
    constexpr int kRows = 5;
    int position = 0;
    for (const auto& [caption, value, name] : shown) {
        *value = NewValue(totals, name);
        totalsLayout->addWidget(Caption(caption), position % kRows, position / kRows * 2);
        totalsLayout->addWidget(*value, position % kRows, position / kRows * 2 + 1);
        ++position;
    }
    // Takes the place after the last total. With 14 totals, position is 14, which gives row 4 and
    // columns 4 and 5, the last free cell of three full column pairs. One more total would push it
    // to row 0 of a fourth pair.
    LQtd = NewValue(totals, "LQtd", "0");
    totalsLayout->addWidget(Caption("Quantidade:"), position % kRows, position / kRows * 2);
    totalsLayout->addWidget(LQtd, position % kRows, position / kRows * 2 + 1);
    // Values sit in the odd columns, here 1, 3 and 5, and share the spare width while the captions
    // keep theirs. This must follow the filling of the grid, since columnCount() grows with the
    // cells added.
    for (int column = 1; column < totalsLayout->columnCount(); column += 2)
        totalsLayout->setColumnStretch(column, 1);

    LSelecaoIndividual = NewLink(totals, "LSelecaoIndividual", "Individual - F5");
    LSelecaoTodos = NewLink(totals, "LSelecaoTodos", "Todos - F6");
    auto* marking = new QHBoxLayout;
    marking->addWidget(LSelecaoIndividual);
    marking->addWidget(LSelecaoTodos);
    marking->addStretch();

    auto* summary = new QGroupBox("Resumo CFOP");
    // Row 0 holds the headings and column 0 the captions, with the corner left empty. A value's
    // cell gives its meaning: LFCNPJ at row 2, column 2 is "Fora UF" under "CNPJ:".
    auto* summaryLayout = new QGridLayout(summary);
    summaryLayout->setVerticalSpacing(2);
    LDCPF = NewValue(summary, "LDCPF");
    LDCNPJ = NewValue(summary, "LDCNPJ");
    LFCPF = NewValue(summary, "LFCPF");
    LFCNPJ = NewValue(summary, "LFCNPJ");
    // The pairs are written out because bare nested braces would give the loop no type to deduce.
    for (const auto& [column, text] : {std::pair{1, "CPF:"}, std::pair{2, "CNPJ:"}}) {
        QLabel* caption = Caption(text);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        summaryLayout->addWidget(caption, 0, column);
    }
    summaryLayout->addWidget(Caption("Dentro UF"), 1, 0);
    summaryLayout->addWidget(LDCPF, 1, 1);
    summaryLayout->addWidget(LDCNPJ, 1, 2);
    summaryLayout->addWidget(Caption("Fora UF"), 2, 0);
    summaryLayout->addWidget(LFCPF, 2, 1);
    summaryLayout->addWidget(LFCNPJ, 2, 2);

    auto* side = new QVBoxLayout;
    side->addLayout(marking);
    side->addWidget(summary);
    auto* bottom = new QHBoxLayout;
    // The totals take the spare width, and the links and the summary stay narrow at the right.
    bottom->addWidget(totals, 1);
    bottom->addLayout(side);

    auto* page = new QVBoxLayout(TabSheet2);
    page->addWidget(options);
    page->addWidget(Grade2, 1);
    // A bar that is shown takes its height from the grid above, the only part of the page with a
    // stretch.
    page->addWidget(P1);
    page->addWidget(P2);
    page->addLayout(bottom);

    // The order of the two tests matters. A note with a monofásico total above zero gets blue
    // text; if it is also marked, the second test replaces that with white on red, as blue would
    // be hard to read there.
    Grade2->Model().SetPainter([](const Row& note, RowColours& colours) {
        if (AmountOf(note, "TOTAL_MONOFASICO") > core::Currency())
            colours.text = QColor(Qt::blue);
        // The marks are looked up each time the painter runs and are kept outside the grid, under
        // a key made from the row, so they do not depend on a row's position and outlast a refill
        // of the grid.
        if (DeskSelectionList().IsSelected(NFeSelectionKey(note))) {
            colours.background = QColor(Qt::red);
            colours.text = QColor(Qt::white);
        }
    });
    return TabSheet2;
}

} // namespace emissor::desk::ui
