#include "desk/ui/form_nfe.h"

#include "core/states.h"
#include "desk/ui/desk_work.h"
#include "desk/ui/exception_handler.h"
#include "desk/ui/service_call.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace emissor::desk::ui {
namespace {

template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

QComboBox* ListCombo(const char* name, const QStringList& items) {
    auto* combo = Named(new QComboBox, name);
    combo->addItems(items);
    return combo;
}

QComboBox* TypedCombo(const char* name) {
    auto* combo = Named(new QComboBox, name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

QStringList StateCodes() {
    QStringList codes;
    for (const auto& state : core::kStates)
        codes << QString::fromUtf8(state.sigla.data(), static_cast<qsizetype>(state.sigla.size()));
    codes.sort();
    return codes;
}

bool IsEnter(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

} // namespace

TFormNFe::TFormNFe(DataSet vehicles, DataSet drivers, QWidget* parent)
    : QDialog(parent), ENumero(Named(new QLineEdit, "ENumero")), COperacao(ListCombo("COperacao", {})),
      CEntSaida(ListCombo("CEntSaida", {"SAIDA", "ENTRADA"})),
      CFinalidade(ListCombo("CFinalidade", {"NORMAL", "COMPLEMENTAR", "AJUSTE", "DEVOLUCAO"})),
      CTipoTransp(ListCombo("CTipoTransp", {kByEmitter, kByRecipient})), CTransportador(TypedCombo("CTransportador")),
      ECPFTransportador(Named(new QLineEdit, "ECPFTransportador")),
      CRepetirTransportador(Named(new QCheckBox("Repetir"), "CRepetirTransportador")), CVeiculo(TypedCombo("CVeiculo")),
      CUFPlaca(ListCombo("CUFPlaca", StateCodes())),
      CRepetirVeiculo(Named(new QCheckBox("Repetir"), "CRepetirVeiculo")),
      EQuantidade(Named(new QLineEdit, "EQuantidade")), EEspecie(Named(new QLineEdit("VOLUMES"), "EEspecie")),
      EMarca(Named(new QLineEdit, "EMarca")), ENumeracao(Named(new QLineEdit, "ENumeracao")),
      EPesoBruto(Named(new AmountEdit(4), "EPesoBruto")), EPesoLiquido(Named(new AmountEdit(4), "EPesoLiquido")),
      BtPeso(Named(new QPushButton("Calcular Peso"), "BtPeso")), EDesconto(Named(new AmountEdit(2), "EDesconto")),
      CFilial(Named(new QCheckBox("Nota para Filial"), "CFilial")),
      CDanfe(Named(new QCheckBox("Imprimir DANFE diretamente"), "CDanfe")), MInfo(Named(new QPlainTextEdit, "MInfo")),
      BtAlterar(Named(new QPushButton("Alterar Dados"), "BtAlterar")),
      BtCriar(Named(new QPushButton("Enviar"), "BtCriar")), BtFechar(Named(new QPushButton("Fechar"), "BtFechar")),
      vehicles_(std::move(vehicles)), drivers_(std::move(drivers)) {
    setObjectName("TFormNFe");
    setWindowTitle("Emitir NF-e");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    CUFPlaca->setCurrentText("RN");
    Lay();
    Connect();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TFormNFe::Lay() {
    const auto label = [](const char* text, QWidget* buddy) {
        auto* caption = new QLabel(text);
        caption->setBuddy(buddy);
        return caption;
    };

    auto* note = new QGridLayout;
    note->addWidget(label("&Número:", ENumero), 0, 0);
    note->addWidget(ENumero, 0, 1);
    note->addWidget(label("&Operação:", CEntSaida), 0, 2);
    note->addWidget(CEntSaida, 0, 3);
    note->addWidget(label("&Finalidade:", CFinalidade), 0, 4);
    note->addWidget(CFinalidade, 0, 5);
    note->addWidget(label("Na&tureza da Operação:", COperacao), 1, 0);
    note->addWidget(COperacao, 1, 1, 1, 5);
    COperacao->setMinimumContentsLength(40);

    auto* transport = new QGroupBox("Transporte");
    auto* carrier = new QGridLayout(transport);
    carrier->addWidget(label("Tipo Trans&p:", CTipoTransp), 0, 0);
    carrier->addWidget(CTipoTransp, 0, 1);
    carrier->addWidget(label("T&ransportador:", CTransportador), 1, 0);
    carrier->addWidget(CTransportador, 1, 1, 1, 3);
    carrier->addWidget(CRepetirTransportador, 1, 4);
    carrier->addWidget(label("&CPF / Transportador:", ECPFTransportador), 2, 0);
    carrier->addWidget(ECPFTransportador, 2, 1);
    carrier->addWidget(label("&Veículo:", CVeiculo), 3, 0);
    carrier->addWidget(CVeiculo, 3, 1);
    carrier->addWidget(label("UF:", CUFPlaca), 3, 2);
    carrier->addWidget(CUFPlaca, 3, 3);
    carrier->addWidget(CRepetirVeiculo, 3, 4);
    carrier->setColumnStretch(1, 1);
    CTransportador->setMinimumContentsLength(30);

    auto* volumes = new QGroupBox("Volumes");
    auto* load = new QGridLayout(volumes);
    load->addWidget(label("&Quantidade:", EQuantidade), 0, 0);
    load->addWidget(EQuantidade, 0, 1);
    load->addWidget(label("E&spécie:", EEspecie), 0, 2);
    load->addWidget(EEspecie, 0, 3);
    load->addWidget(label("&Marca:", EMarca), 1, 0);
    load->addWidget(EMarca, 1, 1);
    load->addWidget(label("N&umeração:", ENumeracao), 1, 2);
    load->addWidget(ENumeracao, 1, 3);
    load->addWidget(label("Peso &Bruto:", EPesoBruto), 2, 0);
    load->addWidget(EPesoBruto, 2, 1);
    load->addWidget(label("Peso &Líquido:", EPesoLiquido), 2, 2);
    load->addWidget(EPesoLiquido, 2, 3);
    load->addWidget(BtPeso, 2, 4);

    auto* terms = new QHBoxLayout;
    terms->addWidget(label("&Desconto (%):", EDesconto));
    terms->addWidget(EDesconto);
    terms->addSpacing(16);
    terms->addWidget(CFilial);
    terms->addWidget(CDanfe);
    terms->addStretch();

    MInfo->setTabChangesFocus(true);
    MInfo->setFixedHeight(fontMetrics().lineSpacing() * 6);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtAlterar);
    buttons->addStretch();
    buttons->addWidget(BtCriar);
    buttons->addWidget(BtFechar);

    auto* whole = new QVBoxLayout(this);
    whole->addLayout(note);
    whole->addWidget(transport);
    whole->addWidget(volumes);
    whole->addLayout(terms);
    whole->addWidget(label("&Informações Adicionais:", MInfo));
    whole->addWidget(MInfo);
    whole->addLayout(buttons);
}

void TFormNFe::Connect() {
    digitsOnly_ = {ENumero,    COperacao,    CTipoTransp, EQuantidade, EEspecie,    EMarca,   ENumeracao,
                   EPesoBruto, EPesoLiquido, EDesconto,   CEntSaida,   CFinalidade, CUFPlaca, ECPFTransportador};
    anyKey_ = {CTransportador, CTransportador->lineEdit(), CVeiculo, CVeiculo->lineEdit()};
    for (QObject* watched : digitsOnly_)
        watched->installEventFilter(this);
    // What is pasted into the number is held to the same digits as what is typed, and to the layout's nine.
    ENumero->setMaxLength(9);
    ENumero->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), ENumero));
    for (QObject* watched : anyKey_)
        watched->installEventFilter(this);

    connect(CTipoTransp, &QComboBox::activated, this, [this](int index) { ChooseFreight(index); });
    // The look-ups read the host's cached lists, which may lack a column: that is told, and the dialog stays.
    connect(CVeiculo, &QComboBox::activated, this, Guard([this] { LookUpVehicle(); }));
    connect(CVeiculo->lineEdit(), &QLineEdit::editingFinished, this, Guard([this] { LookUpVehicle(); }));
    connect(CTransportador, &QComboBox::activated, this, Guard([this] { LookUpDriver(); }));
    connect(CTransportador->lineEdit(), &QLineEdit::editingFinished, this, Guard([this] { LookUpDriver(); }));
    connect(BtCriar, &QPushButton::clicked, this, [this] { Act(OnSend); });
    connect(BtAlterar, &QPushButton::clicked, this, [this] { Act(OnChangeTaxData); });
    connect(BtPeso, &QPushButton::clicked, this, [this] { Act(OnComputeWeight); });
    connect(BtFechar, &QPushButton::clicked, this, &TFormNFe::reject);
}

void TFormNFe::Act(const std::function<void()>& action) const {
    if (!action || Busy())
        return;
    ++working_;
    Guarded(action);
    --working_;
}

bool TFormNFe::Busy() const {
    return working_ > 0 || ServiceCallRunning();
}

void TFormNFe::FillTransport(const std::string& vehicle, const std::string& driver) {
    for (const Row row : vehicles_)
        CVeiculo->addItem(QString::fromStdString(row.AsString("PLACA")));
    for (const Row row : drivers_)
        CTransportador->addItem(QString::fromStdString(row.AsString("NOME")));

    const auto select = [](QComboBox* combo, const std::string& text) {
        const int index = text.empty() ? -1 : combo->findText(QString::fromStdString(text), Qt::MatchExactly);
        combo->setCurrentIndex(index);
        if (index < 0)
            combo->setEditText({});
        return index >= 0;
    };
    if (select(CVeiculo, vehicle)) {
        CRepetirVeiculo->setChecked(true);
        LookUpVehicle();
    }
    if (select(CTransportador, driver)) {
        CRepetirTransportador->setChecked(true);
        LookUpDriver();
    }
}

void TFormNFe::FocusFirstField() {
    const bool known = CVeiculo->currentIndex() >= 0 && CTransportador->currentIndex() >= 0;
    (known ? static_cast<QWidget*>(EQuantidade) : CTransportador)->setFocus();
}

void TFormNFe::ChooseFreight(int index) {
    CTipoTransp->setCurrentIndex(index);
    const bool byEmitter = index == 0;
    CTransportador->setEditText(byEmitter ? "" : "O PROPRIO");
    ECPFTransportador->clear();
    for (QWidget* field :
         std::initializer_list<QWidget*>{CTransportador, ECPFTransportador, CRepetirTransportador, CRepetirVeiculo})
        field->setEnabled(byEmitter);
}

void TFormNFe::LookUpVehicle() {
    if (vehicles_.IsOpen() && vehicles_.Locate("PLACA", CVeiculo->currentText().toStdString()))
        CUFPlaca->setCurrentText(QString::fromStdString(vehicles_.Current().AsString("UF_PLACA")));
}

void TFormNFe::LookUpDriver() {
    if (drivers_.IsOpen() && drivers_.Locate("NOME", CTransportador->currentText().toStdString()))
        ECPFTransportador->setText(QString::fromStdString(drivers_.Current().AsString("CPF_CNPJ")));
}

void TFormNFe::reject() {
    if (Busy())
        return TellCloseWaits(this);
    QDialog::reject();
}

void TFormNFe::closeEvent(QCloseEvent* event) {
    // The note or manifest that is being sent would be lost with the dialog.
    if (Busy()) {
        event->ignore();
        return TellCloseWaits(this);
    }
    QDialog::closeEvent(event);
}

bool TFormNFe::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (IsEnter(key)) {
        if (watched == CVeiculo || watched == CVeiculo->lineEdit())
            Guarded([this] { LookUpVehicle(); });
        if (watched == CTransportador || watched == CTransportador->lineEdit())
            Guarded([this] { LookUpDriver(); });
        focusNextChild();
        return true;
    }
    const QString typed = key.text();
    const bool digitsOnly = std::ranges::find(digitsOnly_, watched) != digitsOnly_.end();
    // The digits 0 to 9 only: a digit of another script would be dropped from the number without a word.
    if (!digitsOnly || typed.isEmpty() || !typed[0].isPrint() || (typed[0] >= u'0' && typed[0] <= u'9'))
        return QDialog::eventFilter(watched, event);
    QApplication::beep();
    return true;
}

} // namespace emissor::desk::ui
