// The desk window's handlers of the operations on single notes: each asks, calls the authority, records and shows
// through desk/operations.
#include "desk/operations/addressed_nfe.h"
#include "desk/operations/cancel_nfe.h"
#include "desk/operations/component_setup.h"
#include "desk/operations/correction_letter.h"
#include "desk/operations/issue_mdfe.h"
#include "desk/operations/mdfe_component_setup.h"
#include "desk/operations/mdfe_operations.h"
#include "desk/operations/print_event.h"
#include "desk/operations/print_nfe.h"
#include "desk/operations/query_nfe.h"
#include "desk/operations/recipient_manifestation.h"
#include "desk/operations/service_status.h"
#include "desk/operations/void_range.h"
#include "desk/ui/exception_handler.h"
#include "desk/ui/form_principal.h"
#include "desk/ui/grid.h"
#include "desk/ui/messages.h"
#include "desk/ui/process_state.h"
#include "platform/paths.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace emissor::desk::ui {
namespace {

/// Enables the entry of that text in the button's menu, and connects it.
template <typename Handler>
void Wire(const QToolButton* button, const char* entry, QObject* receiver, Handler handler) {
    // The match is on the action's objectName, not on its visible text, so the menu and its named
    // actions must exist before this runs. The loop stops at the first match, because the handler
    // has been moved into the connection and cannot be given to a second action. When no name
    // matches, nothing is enabled or connected.
    for (QAction* action : button->menu()->actions())
        if (action->objectName() == QString::fromUtf8(entry)) {
            action->setEnabled(true);
            QObject::connect(action, &QAction::triggered, receiver, Guard(std::move(handler)));
            return;
        }
}

} // namespace

// Run this once, after the menus are built: a second run would connect every handler again, and
// one click would then start its operation twice. The same entry name may stand in several menus
// ("Imprimir" is in three of them), so the button passed to Wire() decides which handler belongs
// to it.
void TFormPrincipal::ConnectOperationHandlers() {
    BtStatusServico->setEnabled(true);
    connect(BtStatusServico, &QPushButton::clicked, this, Guard([this] { BtStatusServicoClick(); }));
    Wire(BtOperacaoNFe, "Consultar pelo XML", this, [this] { ConsultarpeloXML1Click(); });
    Wire(BtOperacaoNFe, "Consultar pela Chave", this, [this] { Consultar2Click(); });
    Wire(BtOperacaoNFe, "Consultar", this, [this] { Consultar3Click(); });
    Wire(BtOperacaoNFe, "Cancelar pelo XML", this, [this] { CancelarpeloXML1Click(); });
    Wire(BtOperacaoNFe, "Cancelar", this, [this] { CancelarNFe1Click(); });
    Wire(BtOperacaoNFe, "Inutilizar Faixa", this, [this] { InutilizarFaixa1Click(); });
    Wire(BtOperacaoNFe, "Imprimir pelo XML", this, [this] { ImprimirpeloXML1Click(); });
    Wire(BtOperacaoNFe, "Imprimir", this, [this] { Imprimir1Click(); });
    Wire(BtEventos, "Carta de Correção", this, [this] { CartadeCorreo1Click(); });
    Wire(BtEventos, "Imprimir", this, [this] { Imprimir2Click(); });
    Wire(BtEventos, "Manifestação do Destinatário", this, [this] { ManifestaodoDestinatrio1Click(); });
    Wire(BtArquivosXML, "Destinadas", this, [this] { Destinadas1Click(); });
    Wire(BtArquivosXML, "Download", this, [this] { Download2Click(); });

    BtEmitirMDFe->setEnabled(true);
    connect(BtEmitirMDFe, &QPushButton::clicked, this, Guard([this] { BtEmitirMDFeClick(); }));
    Wire(BtMDFe, "Atualizar", this, [this] { Atualizar1Click(); });
    Wire(BtMDFe, "Imprimir", this, [this] { MenuItem6Click(); });
    Wire(BtMDFe, "Cancelar", this, [this] { MenuItem7Click(); });
    Wire(BtMDFe, "Encerrar", this, [this] { Encerrar1Click(); });
}

// Links printer and component to each other, then loads the settings anew on each call, so a
// handler must come through here, or through NFeOperations(), rather than use NFeConsulta as an
// earlier operation left it. The reference returned is to the window's own member and is good only
// while the window lives.
sefaz::TNFeComponent& TFormPrincipal::FirmNFeComponent() {
    DANFEConsulta.SetNFeComponent(&NFeConsulta);
    NFeConsulta.SetDANFE(&DANFEConsulta);
    // What the firm's settings dialog, or another desk, saved since the desk opened goes out with this operation.
    ConfigureNFeComponent(NFeConsulta, AIBKVT, EmitterName(), this);
    return NFeConsulta;
}

// Built afresh for each click, since the call to FirmNFeComponent() is what brings the settings up
// to date. A bundle kept for later would miss that step.
NFeDesk TFormPrincipal::NFeOperations() {
    FirmNFeComponent();
    return {.database = AIBKVT,
            .component = NFeConsulta,
            .printer = DANFEConsulta,
            .openDialog = OpenDialog1,
            .parent = this};
}

void TFormPrincipal::BtStatusServicoClick() {
    ShowNFeServiceStatus(NFeOperations());
}

void TFormPrincipal::ConsultarpeloXML1Click() {
    QueryNFeFromFile(NFeOperations());
}

void TFormPrincipal::Consultar2Click() {
    QueryNFeByKey(NFeOperations());
}

// The clerk's choice travels as the current row of Grade2's data set, which the grid moves along
// with its own current row. C++ does not fix which of the two arguments is evaluated first, so
// neither may come to depend on the other.
void TFormPrincipal::Consultar3Click() {
    QuerySelectedNFe(NFeOperations(), Grade2->Rows());
}

void TFormPrincipal::CancelarpeloXML1Click() {
    CancelNFeFromFile(NFeOperations());
}

void TFormPrincipal::CancelarNFe1Click() {
    CancelSelectedNFe(NFeOperations(), Grade2->Rows());
}

void TFormPrincipal::InutilizarFaixa1Click() {
    // The firm's row is read before NFeOperations() configures the component, and the local keeps
    // its data set alive until the operation returns.
    const DataSet firm = Emitter();
    VoidNFeRange(NFeOperations(), firm.Current());
}

void TFormPrincipal::ImprimirpeloXML1Click() {
    PrintNFeFromFile(NFeOperations());
}

void TFormPrincipal::Imprimir1Click() {
    PrintSelectedNFe(NFeOperations(), Grade2->Rows());
}

void TFormPrincipal::CartadeCorreo1Click() {
    SendCorrectionLetter(NFeOperations(), Grade2->Rows());
}

void TFormPrincipal::Imprimir2Click() {
    PrintNoteEvent(NFeOperations(), Grade2->Rows());
}

void TFormPrincipal::ManifestaodoDestinatrio1Click() {
    const DataSet firm = Emitter();
    ManifestAsRecipient(NFeOperations(), firm.Current());
}

void TFormPrincipal::Destinadas1Click() {
    ShowAddressedNFe(NFeOperations(), EmitterName());
}

void TFormPrincipal::Download2Click() {
    const DataSet firm = Emitter();
    DownloadAndPrintNFe(NFeOperations(), firm.Current());
}

// Has to run before the first MDF-e operation: MDFeOperations() hands the component and the
// printer on without linking or configuring them.
void TFormPrincipal::SetUpMDFePrinter() {
    const std::string exeFolder = platform::ExecutableFolder();
    DAMDFEConsulta.ImprimirHoraSaida = false;
    DAMDFEConsulta.TamanhoPapel = core::tpA4;
    DAMDFEConsulta.MargemInferior = 0.8;
    DAMDFEConsulta.MargemSuperior = 0.8;
    DAMDFEConsulta.MargemEsquerda = 0.6;
    DAMDFEConsulta.MargemDireita = 0.51;
    DAMDFEConsulta.MDFeCancelada = false;
    DAMDFEConsulta.MDFeEncerrado = false;
    DAMDFEConsulta.SelecionaImpressora = false;
    DAMDFEConsulta.EspessuraBorda = 1;
    // The folder is joined without a separator, so exeFolder must end in one: "C:\Desk\" gives
    // "C:\Desk\Report", while "C:\Desk" would give "C:\DeskReport". The two report templates below
    // rest on the same rule.
    DAMDFEConsulta.PathPDF = exeFolder + "Report";
    DAMDFEConsulta.ExpandirLogoMarca = false;
    DAMDFEConsulta.MostrarPreview = true;
    DAMDFEConsulta.MostrarStatus = true;
    DAMDFEConsulta.TipoDAMDFe = core::tiRetrato;
    DAMDFEConsulta.NumCopias = 1;
    DAMDFEConsulta.ImprimirDescPorc = false;
    DAMDFEConsulta.FastFile = exeFolder + "Report\\DAMDFe_Retrato.fr3";
    DAMDFEConsulta.FastFileEvento = exeFolder + "Report\\EVENTOS_MDFE.fr3";
    DAMDFEConsulta.Sistema = "QorTessaly";
    // Each side has to know the other, as with the NF-e pair in FirmNFeComponent().
    DAMDFEConsulta.SetMDFeComponent(&MDFeConsulta);
    MDFeConsulta.SetDAMDFe(&DAMDFEConsulta);
    ConfigureMDFeComponent(MDFeConsulta, AIBKVT, EmitterName(), this);
}

// The manifests come from Grade3, whose current row tells which one the clerk stands on. The
// requery callback lets an operation reload the list without knowing the window; it captures this,
// so the bundle must not outlive the window.
MDFeDesk TFormPrincipal::MDFeOperations() {
    return {.database = AIBKVT,
            .component = MDFeConsulta,
            .printer = DAMDFEConsulta,
            .legalName = EmitterName(),
            .manifests = Grade3->Rows(),
            .requery = [this] { QueryIssuedMDFe(); },
            .parent = this};
}

void TFormPrincipal::BtEmitirMDFeClick() {
    // One selected note is refused and two are accepted; the count comes from the desk's selection
    // list, not from the rows that Grade2 shows.
    if (DeskSelectionList().SelectionCount() < 2)
        return ShowInformation(this, "Selecione mais de uma nf-e para emitir o MDF-e");
    // The order matters: the box is ticked before the query runs, and Grade2 is read only after
    // it. Taking the rows earlier would hand over the list as it stood before the query.
    CSelecao->setChecked(true);
    QueryIssuedNFe();
    IssueMDFe({.mainDatabase = AIBKVT,
               .legalName = EmitterName(),
               .notes = Grade2->Rows(),
               .deskComponent = MDFeConsulta,
               .printer = DAMDFEConsulta,
               .parent = this});
}

void TFormPrincipal::Atualizar1Click() {
    RefreshManifest(MDFeOperations());
}

void TFormPrincipal::MenuItem6Click() {
    PrintManifest(MDFeOperations());
}

void TFormPrincipal::MenuItem7Click() {
    CancelManifest(MDFeOperations());
}

void TFormPrincipal::Encerrar1Click() {
    CloseManifest(MDFeOperations());
}

} // namespace emissor::desk::ui
