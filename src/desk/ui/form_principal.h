// The desk window that lives inside the host's window: the issuing firm, its open orders, and the notes and
// manifests that it issued.
#pragma once

#include "desk/data/database.h"
#include "desk/rules/list_totals.h"
#include "desk/ui/desk_work.h"
#include "desk/ui/open_dialog.h"
#include "mdfe/component.h"
#include "printing/damdfe/damdfe_report_printer.h"
#include "printing/danfe/danfe_report_printer.h"
#include "sefaz/nfe/component.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace emissor::desk {
struct MDFeDesk;
struct NFeDesk;
struct NFeRebuild;
} // namespace emissor::desk

namespace emissor::desk::ui {

class TEditXP;
class TGrid;
class TQorCDDBComboBox;

/// What the host gives CallProc, already in UTF-8.
struct CallArguments {
    std::string caption;
    std::string databaseLocation;
    std::string user;
    std::string password;
};

class TFormPrincipal : public QWidget {
public:
    /// The answer to a close while work of the desk runs.
    static constexpr const char* kCloseWaitsForWork = ui::kCloseWaitsForWork;

    /// A child of the host's window. Every later error of the desk's windows goes to HandleAppException.
    explicit TFormPrincipal(QWidget* hostWindow);
    ~TFormPrincipal() override;

    /// Connects and fills the desk. The first failure raises, and what was done before it stays.
    void Open(const CallArguments& arguments);
    /// Called on close once the main database is disconnected, before the window is freed.
    std::function<void()> onClosed;

    // The lists, and what they are run with. Each raises what the database raises.
    void LoadEmitterCombo();
    void LoadSellerCombo();
    /// 0 for no number: then the seller and the dates choose.
    void QueryOrders(std::int64_t order);
    void LoadOrderProducts();
    void QueryIssuedNFe(bool orderByStatus = false);
    void QueryIssuedMDFe();
    /// The legal name in the selected entry of CRazao.
    std::string EmitterName() const;
    /// The row of the selected firm as the database holds it now; every field of its current row reads empty when
    /// there is none.
    DataSet Emitter();

    /// The databases: the host's main one and the support one with the code tables.
    TQorIBDatabase AIBKVT;
    TQorIBDatabase DBSuporte;
    /// The firms, by legal name.
    DataSet Qry_Emitente;
    /// The distribution centres, which CCDs lists.
    DataSet CDs;

    sefaz::TNFeComponent NFeConsulta;
    printing::TDANFEReportPrinter DANFEConsulta;
    mdfe::TMDFeComponent MDFeConsulta;
    printing::TDAMDFEReportPrinter DAMDFEConsulta;
    /// Keeps what the last operation that chose a file set in it.
    TOpenDialog OpenDialog1;

    // The top strip.
    QComboBox* CRazao;
    TQorCDDBComboBox* CCDs;
    /// Closes the desk, as Ctrl+F4 does.
    QToolButton* BtFecharModulo;
    QTabWidget* PageControl1;

    // "Emissão"
    QWidget* TabSheet1;
    QDateEdit* DPedidos1;
    QDateEdit* DPedidos2;
    QComboBox* CVendedor;
    TEditXP* EPedido;
    QPushButton* BtConsultar3;
    QToolButton* BtNfe;
    QAction* NfePeloPedido;
    QAction* NfeAvulsa;
    QPushButton* BtCadastro;
    QPushButton* BtProdutos;
    QPushButton* BtNota;
    QPushButton* BtStatusServico;
    QToolButton* BtNFCe;
    TGrid* Grade;
    QLabel* Panel1;
    TGrid* Grade1;

    // "NF-e Emitidas"
    QWidget* TabSheet2;
    QDateEdit* DConsultaNFe1;
    QDateEdit* DConsultaNFe2;
    QCheckBox* CAutorizadas;
    QCheckBox* CRejeitadas;
    QCheckBox* CCanceladas;
    QCheckBox* COutro;
    QCheckBox* CEntradas;
    QCheckBox* CSaidas;
    QCheckBox* CSelecao;
    QComboBox* CPessoa;
    QComboBox* CDestino;
    QComboBox* CTipo;
    QComboBox* CEstabelecimento;
    QToolButton* BtArquivosXML;
    QToolButton* BtEventos;
    QToolButton* BtOperacaoNFe;
    QPushButton* BtEmitirMDFe;
    QAction* NFeComplementar;
    TGrid* Grade2;
    QProgressBar* P1;
    QProgressBar* P2;
    QLabel* LVICMS;
    QLabel* LVICMSST;
    QLabel* LVFrete;
    QLabel* LVNF;
    QLabel* LVDesc;
    QLabel* LVImp;
    QLabel* LVIPI;
    QLabel* LVCofins;
    QLabel* LVPISST;
    QLabel* LVCofinsST;
    QLabel* LVSeg;
    QLabel* LVPIS;
    QLabel* LVISSQN;
    QLabel* LTMonofasico;
    QLabel* LQtd;
    QLabel* LSelecaoIndividual;
    QLabel* LSelecaoTodos;
    QLabel* LDCPF;
    QLabel* LDCNPJ;
    QLabel* LFCPF;
    QLabel* LFCNPJ;

    // "MDF-e Emitidos"
    QWidget* TabSheet3;
    QPushButton* BtConsultarMDFe;
    QToolButton* BtMDFe;
    TGrid* Grade3;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* BuildTopStrip();
    QWidget* BuildPageEmissao();
    QWidget* BuildPageNFeEmitidas();
    QWidget* BuildPageMDFeEmitidos();
    void ConnectHandlers();
    void SetUpPrinters();
    /// The cached lists, the emitter and seller combos and the open orders, from the centre's database.
    void LoadCentre();
    /// Why the close control did nothing, while work of the desk runs.

    // Handlers, each a line or two.
    void CRazaoChange();
    void CCDsClick();
    /// Empties the lists of issued notes and manifests, which are of the firm chosen before.
    void ForgetListedDocuments();
    void EPedidoEnter();
    void BtConsultar3Click();
    void OrdersRowChanged();
    void IssueNFe();
    void IssueComplementaryNFe();
    void IssuedNoteChanged();
    void FindNote();
    void LSelecaoIndividualClick();
    void LSelecaoTodosClick();
    void ShowTotals(const NFeListTotals& totals);

    // The office work: lookup, settings, reports, rebuild, mail and export.
    void ConnectOfficeHandlers();
    void BtCadastroClick();
    void AtualizarCadastros1Click();
    void BtNotaClick();
    void Imprimir3Click();
    void Saltos2Click();
    void SubTotais2Click();
    void RelatrioAcessriodeGNRE1Click();
    NFeRebuild Rebuild();
    void odos1Click();
    void ArquivoXML1Click();
    void Pasta1Click();
    void VerificarArquivos1Click();
    void EnviarporEmail1Click();
    void EnviarporEmail2Click();
    void PorEmail1Click();
    void ParaAquivo1Click();
    void ParaPasta1Click();
    void Importar2Click();

    // The operations on single notes.
    void ConnectOperationHandlers();
    /// The desk's component with its printer linked back, set up from the selected firm's row as it is now.
    sefaz::TNFeComponent& FirmNFeComponent();
    NFeDesk NFeOperations();
    void BtStatusServicoClick();
    void ConsultarpeloXML1Click();
    void Consultar2Click();
    void Consultar3Click();
    void CancelarpeloXML1Click();
    void CancelarNFe1Click();
    void InutilizarFaixa1Click();
    void ImprimirpeloXML1Click();
    void Imprimir1Click();
    void CartadeCorreo1Click();
    void Imprimir2Click();
    void ManifestaodoDestinatrio1Click();
    void Destinadas1Click();
    void Download2Click();

    // The manifests.
    MDFeDesk MDFeOperations();
    void SetUpMDFePrinter();
    void BtEmitirMDFeClick();
    void Atualizar1Click();
    void MenuItem6Click();
    void MenuItem7Click();
    void Encerrar1Click();

    /// The firm that the desk's components and its lists are of.
    std::string chosenFirm_;
};

} // namespace emissor::desk::ui
