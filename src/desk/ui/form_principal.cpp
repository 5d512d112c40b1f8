#include "desk/ui/form_principal.h"

#include "desk/data/cached_lists.h"
#include "desk/data/constants.h"
#include "desk/data/emitters.h"
#include "desk/data/host_settings.h"
#include "desk/data/issued_documents.h"
#include "desk/data/orders.h"
#include "desk/operations/component_setup.h"
#include "desk/operations/issue_complementary_nfe.h"
#include "desk/operations/issue_nfe.h"
#include "desk/operations/mdfe_component_setup.h"
#include "desk/rules/complementary_note.h"
#include "desk/rules/text.h"
#include "desk/ui/cd_combo_box.h"
#include "desk/ui/desk_work.h"
#include "desk/ui/edit_xp.h"
#include "desk/ui/exception_handler.h"
#include "desk/ui/grid.h"
#include "desk/ui/messages.h"
#include "desk/ui/process_state.h"
#include "desk/ui/service_call.h"
#include "desk/ui/wait_window.h"
#include "desk/ui/widgets.h"
#include "platform/cell_value.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace emissor::desk::ui {

using namespace UKVTConsts;

TFormPrincipal::TFormPrincipal(QWidget* hostWindow)
    : QWidget(hostWindow),
      NFeConsulta(sefaz::Surroundings{.installation = sefaz::InstallationSettings::Read(HostIni())}),
      MDFeConsulta(NFeConsulta.World()) {
    setObjectName("FormPrincipal");
    setWindowTitle("Formulário Padrão");
    SpeakPortuguese();
    InstallAppExceptionHandler(this, &AIBKVT);
    AIBKVT.Feedback = {.showWait = WaitWindowFeedback(this),
                       .showError = [this](const std::string& text) { ShowError(this, text); }};
    DBSuporte.Feedback = AIBKVT.Feedback;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(BuildTopStrip());
    PageControl1 = new QTabWidget;
    PageControl1->setObjectName("PageControl1");
    PageControl1->addTab(BuildPageEmissao(), "Emissão");
    PageControl1->addTab(BuildPageNFeEmitidas(), "NF-e Emitidas");
    PageControl1->addTab(BuildPageMDFeEmitidos(), "MDF-e Emitidos");
    layout->addWidget(PageControl1, 1);
    ConnectHandlers();

    // The settings of the printer that the desk's start-up does not set.
    DANFEConsulta.ImprimirDetalhamentoEspecifico = true;
    DANFEConsulta.NFeCancelada = false;
    DANFEConsulta.LocalImpCanhoto = 0;
    DANFEConsulta.ImprimeItens = true;
    DANFEConsulta.ViaConsumidor = true;
    DANFEConsulta.ShowDialog = true;
    DANFEConsulta.ExibirTotalTributosItem = true;
    DANFEConsulta.ExibeCampoFatura = true;
    DANFEConsulta.SetTributosPercentual(core::ptValorProdutos);
    DANFEConsulta.ImprimirUnQtVlComercial = false;
    DANFEConsulta.Detalhado = false;
    DANFEConsulta.DescricaoViaEstabelec = "Via do Consumidor";
    DANFEConsulta.ExpandirDadosAdicionaisAuto = false;
}

TFormPrincipal::~TFormPrincipal() {
    RemoveAppExceptionHandler(this);
}

QWidget* TFormPrincipal::BuildTopStrip() {
    auto* strip = new QWidget;
    CRazao = new QComboBox(strip);
    CRazao->setObjectName("CRazao");
    CRazao->setMinimumContentsLength(48);
    CRazao->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CCDs = new TQorCDDBComboBox("CCDs", strip);
    CCDs->setMinimumContentsLength(16);
    CCDs->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CCDs->CDDataSet = &CDs;
    CCDs->QorIBDatabase = &AIBKVT;
    auto* emitters = new QLabel("E&mitentes:", strip);
    emitters->setBuddy(CRazao);
    auto* centres = new QLabel("&CD:", strip);
    centres->setBuddy(CCDs);
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(emitters);
    layout->addWidget(CRazao, 1);
    layout->addSpacing(12);
    layout->addWidget(centres);
    layout->addWidget(CCDs);
    // The desk lives inside the host's window, which has no title bar for it: its close control stands where a
    // window's close usually is, in the top right corner.
    BtFecharModulo = new QToolButton(strip);
    BtFecharModulo->setObjectName("BtFecharModulo");
    BtFecharModulo->setText("×");
    QFont cross = BtFecharModulo->font();
    cross.setPointSizeF(cross.pointSizeF() * 1.6);
    cross.setBold(true);
    BtFecharModulo->setFont(cross);
    BtFecharModulo->setAutoRaise(true);
    BtFecharModulo->setToolTip("Fechar (Ctrl+F4)");
    BtFecharModulo->setAccessibleName("Fechar");
    layout->addStretch();
    layout->addWidget(BtFecharModulo);
    return strip;
}

void TFormPrincipal::ConnectHandlers() {
    connect(CRazao, &QComboBox::activated, this, Guard([this](int) { CRazaoChange(); }));
    CCDs->onClick = [this] { CCDsClick(); };

    connect(EPedido, &QLineEdit::returnPressed, this, Guard([this] { EPedidoEnter(); }));
    connect(BtConsultar3, &QPushButton::clicked, this, Guard([this] { BtConsultar3Click(); }));
    connect(BtProdutos, &QPushButton::clicked, this, Guard([this] { LoadOrderProducts(); }));
    connect(Grade, &QAbstractItemView::doubleClicked, this, Guard([this](const QModelIndex&) { LoadOrderProducts(); }));
    Grade->onRowChanged = [this] { OrdersRowChanged(); };
    connect(BtNfe, &QToolButton::clicked, this, Guard([this] { IssueNFe(); }));
    connect(NfePeloPedido, &QAction::triggered, this, Guard([this] { IssueNFe(); }));
    connect(NFeComplementar, &QAction::triggered, this, Guard([this] { IssueComplementaryNFe(); }));
    Grade2->onRowChanged = [this] { IssuedNoteChanged(); };
    connect(BtNFCe, &QToolButton::clicked, this, Guard([this] { ShowInformation(this, "Em construção"); }));

    connect(BtArquivosXML, &QToolButton::clicked, this, Guard([this] { QueryIssuedNFe(); }));
    connect(BtArquivosXML->menu()->actions().front(), &QAction::triggered, this, Guard([this] { QueryIssuedNFe(); }));
    connect(BtOperacaoNFe, &QToolButton::clicked, this, Guard([this] { FindNote(); }));
    connect(BtOperacaoNFe->menu()->actions().front(), &QAction::triggered, this, Guard([this] { FindNote(); }));
    connect(LSelecaoIndividual, &QLabel::linkActivated, this,
            Guard([this](const QString&) { LSelecaoIndividualClick(); }));
    connect(LSelecaoTodos, &QLabel::linkActivated, this, Guard([this](const QString&) { LSelecaoTodosClick(); }));
    Grade2->onKey = [this](int key) {
        if (key == Qt::Key_F5)
            LSelecaoIndividualClick();
        else if (key == Qt::Key_F6)
            LSelecaoTodosClick();
        else
            return false;
        return true;
    };

    connect(BtConsultarMDFe, &QPushButton::clicked, this, Guard([this] { QueryIssuedMDFe(); }));
    connect(BtFecharModulo, &QToolButton::clicked, this, [this] { close(); });
    // As a document window of the host closes from the keyboard.
    auto* closing = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4), this);
    closing->setContext(Qt::WidgetWithChildrenShortcut);
    // While work runs the desk takes no other input, but a close is still answered with why it waits.
    LetCloseThrough(*BtFecharModulo);
    LetCloseThrough(*closing);
    HoldOpenWhileWorking(*this);
    connect(closing, &QShortcut::activated, this, [this] { close(); });
    ConnectOfficeHandlers();
    ConnectOperationHandlers();
}

void TFormPrincipal::Open(const CallArguments& arguments) {
    setWindowTitle(QString::fromStdString(arguments.caption));

    AIBKVT.CloseConnection();
    AIBKVT.DatabaseName = arguments.databaseLocation;
    AIBKVT.SetLogin(arguments.user, arguments.password);
    AIBKVT.OpenConnection();

    // Opened the first time that a dialog needs its code tables.
    DBSuporte.CloseConnection();
    DBSuporte.DatabaseName = ReadSupportDatabaseLocation();
    DBSuporte.Params = AIBKVT.Params;

    CDs = RequireCachedList(kDistributionCentreList);
    CCDs->FillFromDataSet(ReadStoreDefault());

    const core::TDateTime today = core::TDateTime::Now().DatePart();
    for (QDateEdit* picker : {DPedidos1, DPedidos2, DConsultaNFe1, DConsultaNFe2})
        SetPickedDate(*picker, today);
    // The cached lists, the emitter and seller combos and the open orders, as the refresh button reads them again.
    LoadCentre();
    chosenFirm_ = EmitterName();

    SetUpPrinters();

    PageControl1->setCurrentIndex(0);
    EPedido->setFocus();
    for (TGrid* grid : {Grade, Grade1, Grade2, Grade3})
        StyleGridTitles(*grid);

    DefaultChoices() = ReadRememberedChoices();

    DeskSelectionList().LoadSelectionList(
        kSelectionNFe, [this](const std::string& question) { return AskConfirmation(this, question); });
}

void TFormPrincipal::SetUpPrinters() {
    const std::string exeFolder = platform::ExecutableFolder();
    DANFEConsulta.SetNFeComponent(&NFeConsulta);
    DANFEConsulta.PathPDF = exeFolder + "Report";
    DANFEConsulta.MostrarPreview = true;
    DANFEConsulta.MostrarStatus = true;
    DANFEConsulta.TipoDANFE = core::tiRetrato;
    DANFEConsulta.NumCopias = 1;
    DANFEConsulta.ImprimirDescPorc = true;
    DANFEConsulta.ImprimirTotalLiquido = false;
    DANFEConsulta.MargemInferior = 0.8;
    DANFEConsulta.MargemSuperior = 0.8;
    DANFEConsulta.MargemEsquerda = 0.6;
    DANFEConsulta.MargemDireita = 0.51;
    DANFEConsulta.CasasDecimais.Set_qCom(2);
    DANFEConsulta.CasasDecimais.Set_vUnCom(2);
    DANFEConsulta.ExibirResumoCanhoto = false;
    DANFEConsulta.FormularioContinuo = false;
    DANFEConsulta.TamanhoFonte_DemaisCampos = 10;
    DANFEConsulta.ProdutosPorPagina = 0;
    DANFEConsulta.FastFile = exeFolder + "Report\\DANFE.fr3";
    DANFEConsulta.FastFileEvento = exeFolder + "Report\\EVENTOS.fr3";
    DANFEConsulta.EspessuraBorda = 1;
    DANFEConsulta.Sistema = "QorTessaly";
    NFeConsulta.SetDANFE(&DANFEConsulta);
    ConfigureNFeComponent(NFeConsulta, AIBKVT, EmitterName(), this);
    SetUpMDFePrinter();
}

void TFormPrincipal::closeEvent(QCloseEvent* event) {
    // A call whose answer the authority is still to give, a rebuild, a report or a dialog goes on afterwards with this
    // window and its components: the window stays until it ends, and the host is not told that it closed.
    if (ServiceCallRunning() || DeskWorkRunning()) {
        event->ignore();
        return TellCloseWaits(this);
    }
    Guarded([this] {
        AIBKVT.CloseConnection();
        if (onClosed)
            onClosed();
    });
    event->accept();
    deleteLater();
}

std::string TFormPrincipal::EmitterName() const {
    return EmitterNameFromComboText(CRazao->currentText().toStdString());
}

DataSet TFormPrincipal::Emitter() {
    return QueryEmitter(AIBKVT, EmitterName());
}

void TFormPrincipal::LoadEmitterCombo() {
    Qry_Emitente = QueryEmitters(AIBKVT);
    CRazao->clear();
    for (const auto& entry : EmitterComboEntries(Qry_Emitente))
        CRazao->addItem(QString::fromStdString(entry));
    CRazao->setCurrentIndex(0);
}

void TFormPrincipal::LoadSellerCombo() {
    CVendedor->clear();
    for (const auto& entry : SellerComboEntries())
        CVendedor->addItem(QString::fromStdString(entry));
    CVendedor->setCurrentIndex(0);
}

void TFormPrincipal::QueryOrders(std::int64_t order) {
    Grade->SetRows(desk::QueryOrders(AIBKVT, {.order = order,
                                              .emitterEntry = CRazao->currentText().toStdString(),
                                              .distributionCentre = CCDs->currentText().toStdString(),
                                              .sellerEntry = CVendedor->currentText().toStdString(),
                                              .from = PickedDate(*DPedidos1),
                                              .to = PickedDate(*DPedidos2),
                                              .productCDByEmitter = ReadOrderProductCDByEmitter()}));
    if (order != 0 && Grade->Rows().IsEmpty())
        ShowInformation(this, "Pedido não encontrado");
}

void TFormPrincipal::OrdersRowChanged() {
    // A note is issued for the selected order; with none listed there is nothing to issue.
    BtNfe->setEnabled(!Grade->Rows().IsEmpty());
    // Through the web server every list costs a request, so there the user asks for the items.
    if (AIBKVT.UsesHttpRoad())
        Grade1->SetRows(DataSet());
    else
        LoadOrderProducts();
}

void TFormPrincipal::LoadOrderProducts() {
    if (Grade->Rows().IsEmpty()) {
        Grade1->SetRows(DataSet());
        return;
    }
    const std::int64_t order = Grade->Rows().Current().AsInteger("PEDIDO");
    Grade1->SetRows(desk::LoadOrderProducts(AIBKVT, order));
    Panel1->setText(QString("<b>PRODUTOS DO PEDIDO: %1</b>").arg(order));
}

void TFormPrincipal::QueryIssuedNFe(bool orderByStatus) {
    LQtd->setText("0");
    NFeFilter filter{.legalName = EmitterName(),
                     .from = PickedDate(*DConsultaNFe1),
                     .to = PickedDate(*DConsultaNFe2),
                     .authorised = CAutorizadas->isChecked(),
                     .rejected = CRejeitadas->isChecked(),
                     .cancelled = CCanceladas->isChecked(),
                     .other = COutro->isChecked(),
                     .entries = CEntradas->isChecked(),
                     .exits = CSaidas->isChecked(),
                     .person = CPessoa->currentText().toStdString(),
                     .destination = CDestino->currentText().toStdString(),
                     .purpose = CTipo->currentText().toStdString(),
                     .establishment = CEstabelecimento->currentText().toStdString(),
                     .orderByStatus = orderByStatus};
    if (!filter.HasStatus())
        return ShowInformation(this, "Selecione pelo menos um status de NFe para consultar.");
    if (CSelecao->isChecked() && DeskSelectionList().SelectionCount() > 0)
        filter.selectionCondition = DeskSelectionList().SelectionCondition(kSelectionNFe);
    Grade2->SetRows(desk::QueryIssuedNFe(AIBKVT, filter));
    ShowTotals(SumIssuedNFe(Grade2->Rows(), Emitter().Current().AsString("UF")));
}

void TFormPrincipal::ShowTotals(const NFeListTotals& totals) {
    const auto show = [](QLabel* label, core::Currency amount) {
        label->setText(QString::fromStdString(FormatAmount(amount)));
    };
    show(LVICMS, totals.icms);
    show(LVICMSST, totals.icmsST);
    show(LVFrete, totals.freight);
    show(LVNF, totals.notes);
    show(LVDesc, totals.discount);
    show(LVImp, totals.importTax);
    show(LVIPI, totals.ipi);
    show(LVCofins, totals.cofins);
    show(LVPISST, totals.pisST);
    show(LVCofinsST, totals.cofinsST);
    show(LVSeg, totals.insurance);
    show(LVPIS, totals.pis);
    show(LVISSQN, totals.issqn);
    show(LTMonofasico, totals.singlePhase);
    show(LDCPF, totals.inStatePersons);
    show(LDCNPJ, totals.inStateCompanies);
    show(LFCPF, totals.interstatePersons);
    show(LFCNPJ, totals.interstateCompanies);
    LQtd->setText(QString::number(totals.count));
}

void TFormPrincipal::QueryIssuedMDFe() {
    Grade3->SetRows(desk::QueryIssuedMDFe(AIBKVT, EmitterName()));
}

void TFormPrincipal::CRazaoChange() {
    EPedido->clear();
    QueryOrders(0);
    ConfigureNFeComponent(NFeConsulta, AIBKVT, EmitterName(), this);
    ConfigureMDFeComponent(MDFeConsulta, AIBKVT, EmitterName(), this);
    // The same firm chosen again keeps what was listed for it.
    if (EmitterName() != chosenFirm_)
        ForgetListedDocuments();
}

void TFormPrincipal::ForgetListedDocuments() {
    chosenFirm_ = EmitterName();
    // The notes and manifests listed were asked for the firm chosen before. Every operation on a listed row acts with
    // the chosen firm's component, folder, certificate and name: a note of the firm before would be mailed to the
    // recipient of the chosen firm's note of the same number, or exported, checked and marked as the chosen firm's.
    Grade2->SetRows(DataSet());
    Grade3->SetRows(DataSet());
    ShowTotals({});
}

void TFormPrincipal::IssueNFe() {
    if (desk::IssueNFe({.mainDatabase = AIBKVT,
                        .supportDatabase = DBSuporte,
                        .legalName = EmitterName(),
                        .orders = Grade->Rows(),
                        .deskComponent = NFeConsulta,
                        .printer = DANFEConsulta,
                        .parent = this}))
        // The order that was looked up by its number may be gone from the open ones now.
        QueryOrders(0);
}

void TFormPrincipal::IssueComplementaryNFe() {
    desk::IssueComplementaryNFe({.mainDatabase = AIBKVT,
                                 .legalName = EmitterName(),
                                 .issuedNotes = Grade2->Rows(),
                                 .deskComponent = NFeConsulta,
                                 .printer = DANFEConsulta,
                                 .parent = this});
}

void TFormPrincipal::IssuedNoteChanged() {
    const DataSet& notes = Grade2->Rows();
    if (!notes.IsEmpty())
        NFeComplementar->setEnabled(AllowsComplementaryNote(notes.Current()));
}

void TFormPrincipal::CCDsClick() {
    LoadCentre();
    // The firm that the combo shows now is of that centre's database, maybe another: what the desk then shows and
    // signs is that firm's, as when the firm is chosen in the combo.
    ConfigureNFeComponent(NFeConsulta, AIBKVT, EmitterName(), this);
    ConfigureMDFeComponent(MDFeConsulta, AIBKVT, EmitterName(), this);
    ForgetListedDocuments();
}

void TFormPrincipal::LoadCentre() {
    RefreshVehicleList(AIBKVT);
    RefreshDriverList(AIBKVT);
    RefreshOperationNatureList(AIBKVT);
    LoadEmitterCombo();
    LoadSellerCombo();
    QueryOrders(0);
}

void TFormPrincipal::EPedidoEnter() {
    try {
        QueryOrders(platform::CellToInteger(EPedido->text().trimmed().toStdString()));
    } catch (const std::exception&) {
        ShowInformation(this, "Número de pedido inválido.");
    }
}

void TFormPrincipal::BtConsultar3Click() {
    const std::string typed = EPedido->text().trimmed().toStdString();
    QueryOrders(DigitsOnly(typed).empty() ? 0 : platform::CellToInteger(typed));
}

void TFormPrincipal::FindNote() {
    std::string typed;
    if (!AskText(this, "Localizar NF-e", "Número:", typed))
        return;
    const std::int64_t number = platform::CellToInteger(platform::Trim(typed));
    const auto found = Grade2->Rows().IsOpen() ? Grade2->Rows().Find("NUMERO", number) : std::nullopt;
    if (!found)
        return ShowInformation(this, "Não foi possível encontrar essa NF-e");
    Grade2->GoTo(*found);
}

void TFormPrincipal::LSelecaoIndividualClick() {
    const DataSet& notes = Grade2->Rows();
    if (notes.IsEmpty())
        return;
    DeskSelectionList().ToggleSelection(kSelectionNFe, NFeSelectionKey(notes.Current()));
    Grade2->Model().Repaint();
    Grade2->GoTo(notes.Position() + 1);
}

void TFormPrincipal::LSelecaoTodosClick() {
    const DataSet& notes = Grade2->Rows();
    if (DeskSelectionList().SelectionCount() == 0) {
        for (const Row note : notes)
            DeskSelectionList().ToggleSelection(kSelectionNFe, NFeSelectionKey(note));
    } else {
        DeskSelectionList().ClearSelection();
    }
    Grade2->Model().Repaint();
    Grade2->GoTo(0);
}

} // namespace emissor::desk::ui
