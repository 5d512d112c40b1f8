// The page "MDF-e Emitidos": the firm's manifests that are authorised or in another situation.
#include "desk/ui/form_principal.h"
#include "desk/ui/grid.h"
#include "desk/ui/widgets.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace emissor::desk::ui {
namespace {

// PESO shares the Amount format with TOTAL, whereas the notes page shows its PESO_TOTAL as a
// Number.
const std::vector<GridColumn> kManifestColumns = {
    {"NUMERO", "Número", ColumnFormat::NoteNumber},
    {"DATA_EMISSAO", "Data Emissão", ColumnFormat::Date},
    {"CHAVE", "Chave"},
    {"CPF_MOTORISTA", "CPF"},
    {"MOTORISTA", "Motorista"},
    {"UF_DESCARREGAMENTO", "UF Desc"},
    {"TOTAL", "Total", ColumnFormat::Amount},
    {"PESO", "Peso", ColumnFormat::Amount},
    {"STATUS", "Status"},
    // The firm that issued it, as its events name it.
    {"CPF_CNPJ_EMITENTE", "CPF_CNPJ_EMITENTE"},
    {"EMITENTE", "EMITENTE"},
    {"PROTOCOLO", "Protocolo"},
};

} // namespace

// Returns the page without a parent, for the caller to place. It sets no painter on the grid, so
// no row gets a colour of its own here, unlike on the pages of orders and notes.
QWidget* TFormPrincipal::BuildPageMDFeEmitidos() {
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName("TabSheet3");

    auto* events = new QGroupBox("Eventos");
    BtConsultarMDFe = NewButton(events, "BtConsultarMDFe", "Consultar");
    BtMDFe = NewMenuButton(events, "BtMDFe", "MDF-e", false);
    // The entries are not kept in members, so code that needs one has to look for it in the menu
    // of BtMDFe.
    for (const char* entry : {"Atualizar", "Imprimir", "Cancelar", "Encerrar", "Importar"})
        NewEntry(*BtMDFe->menu(), entry, Built::No);
    auto* eventsLayout = new QHBoxLayout(events);
    eventsLayout->addWidget(BtConsultarMDFe);
    eventsLayout->addWidget(BtMDFe);
    eventsLayout->addStretch();

    Grade3 = new TGrid("Grade3", kManifestColumns, TGrid::Titles::Sort);
    auto* page = new QVBoxLayout(TabSheet3);
    page->addWidget(events);
    // Only the grid has a stretch, so it takes the height that the page gains and the group box
    // stays as low as its buttons allow.
    page->addWidget(Grade3, 1);
    return TabSheet3;
}

} // namespace emissor::desk::ui
