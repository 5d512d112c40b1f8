#include "desk/ui/form_mdfe.h"

#include "desk/rules/text.h"
#include "desk/ui/bell.h"
#include "desk/ui/desk_work.h"
#include "desk/ui/exception_handler.h"
#include "desk/ui/messages.h"
#include "desk/ui/service_call.h"
#include "platform/text.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace emissor::desk::ui {
namespace {

constexpr const char* kStates[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                                   "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

QPushButton* Button(const char* name, const char* text) {
    auto* button = new QPushButton(QString::fromUtf8(text));
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QLabel* RedNote(const QString& text) {
    auto* note = new QLabel(text);
    note->setWordWrap(true);
    note->setStyleSheet("color: red;");
    return note;
}

/// A key that writes anything but a digit is refused with the bell; Backspace, Enter and the keys that move pass.
class DigitKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const QString typed = static_cast<const QKeyEvent*>(event)->text();
        // The number and the CPF take the digits 0 to 9 only: a digit of another script is refused as any other key.
        if (typed.isEmpty() || !typed[0].isPrint() || (typed[0] >= u'0' && typed[0] <= u'9'))
            return QObject::eventFilter(watched, event);
        Bell();
        return true;
    }
};

/// Digits only, typed or pasted.
QLineEdit* DigitsEdit(const char* name, int length) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMaxLength(length);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d*"), edit));
    edit->installEventFilter(new DigitKeys(edit));
    return edit;
}

} // namespace

TFormMDFe::TFormMDFe(platform::DataSet drivers, QWidget* parent) : QDialog(parent), drivers_list_(std::move(drivers)) {
    setObjectName("TFormMDFe");
    setWindowTitle("Emissão de MDF-e");

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName("PageControl1");
    PageControl1->addTab(BuildInitialPage(), "Dados Iniciais");
    PageControl1->addTab(BuildDriversPage(), "Condutores");
    PageControl1->addTab(BuildRoutePage(), "Percurso");
    PageControl1->addTab(BuildNotesPage(), "NF-e e Descarregamento");

    BtEnviar = Button("BtEnviar", "Enviar");
    BtFechar = Button("BtFechar", "Fechar");
    BtStatus = Button("BtStatus", "Status");
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(BtEnviar);
    buttons->addWidget(BtFechar);
    buttons->addStretch();
    buttons->addWidget(BtStatus);
    auto* whole = new QHBoxLayout(this);
    whole->addWidget(PageControl1, 1);
    whole->addLayout(buttons);
    whole->setSizeConstraint(QLayout::SetFixedSize);

    connect(BtEnviar, &QPushButton::clicked, this, [this] { Act(OnSend); });
    connect(BtStatus, &QPushButton::clicked, this, [this] { Act(OnStatus); });
    connect(BtFechar, &QPushButton::clicked, this, &TFormMDFe::reject);
}

void TFormMDFe::Act(const std::function<void()>& action) {
    if (!action || Busy())
        return;
    ++working_;
    Guarded(action);
    --working_;
}

bool TFormMDFe::Busy() const {
    return working_ > 0 || ServiceCallRunning();
}

void TFormMDFe::reject() {
    if (Busy())
        return TellCloseWaits(this);
    QDialog::reject();
}

void TFormMDFe::closeEvent(QCloseEvent* event) {
    // The note or manifest that is being sent would be lost with the dialog.
    if (Busy()) {
        event->ignore();
        return TellCloseWaits(this);
    }
    QDialog::closeEvent(event);
}

QWidget* TFormMDFe::BuildInitialPage() {
    auto* page = new QWidget;
    auto* identification = new QGroupBox("Identificação");
    ENumero = DigitsEdit("ENumero", 9);
    ENumero->setMaximumWidth(120);
    connect(ENumero, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    auto* fields = new QFormLayout(identification);
    auto* number = new QLabel("&Número:");
    number->setBuddy(ENumero);
    fields->addRow(number, ENumero);

    MInfo = new QPlainTextEdit;
    MInfo->setObjectName("MInfo");
    MInfo->setTabChangesFocus(true);
    auto* remarks = new QLabel("&Observações");
    remarks->setBuddy(MInfo);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(identification);
    layout->addWidget(remarks);
    layout->addWidget(MInfo, 1);
    return page;
}

QWidget* TFormMDFe::BuildDriversPage() {
    auto* page = new QWidget;
    CMotoristas = new QComboBox;
    CMotoristas->setObjectName("CMotoristas");
    CMotoristas->setEditable(true);
    CMotoristas->setInsertPolicy(QComboBox::NoInsert);
    CMotoristas->setMinimumContentsLength(36);
    for (const Row driver : drivers_list_)
        CMotoristas->addItem(QString::fromStdString(driver.AsString("NOME")));
    CMotoristas->setCurrentIndex(-1);
    ECPF = DigitsEdit("ECPF", 11);
    ECPF->setMaximumWidth(140);
    LCondutores = new QListWidget;
    LCondutores->setObjectName("LCondutores");
    BtAdicionarCondutor = Button("BtAdicionarCondutor", "Adicionar");
    BtExcluirCondutor = Button("BtExcluirCondutor", "Excluir");

    auto* fields = new QFormLayout;
    auto* name = new QLabel("&Nome:");
    name->setBuddy(CMotoristas);
    fields->addRow(name, CMotoristas);
    auto* cpf = new QLabel("&CPF:");
    cpf->setBuddy(ECPF);
    fields->addRow(cpf, ECPF);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtAdicionarCondutor);
    buttons->addWidget(BtExcluirCondutor);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->addWidget(LCondutores, 1);

    connect(CMotoristas, &QComboBox::activated, this, Guard([this](int) { CMotoristasChange(); }));
    connect(BtAdicionarCondutor, &QPushButton::clicked, this, Guard([this] { BtAdicionarCondutorClick(); }));
    connect(BtExcluirCondutor, &QPushButton::clicked, this, Guard([this] { BtExcluirCondutorClick(); }));
    return page;
}

QWidget* TFormMDFe::BuildRoutePage() {
    auto* page = new QWidget;
    CUFs = new QComboBox;
    CUFs->setObjectName("CUFs");
    for (const char* state : kStates)
        CUFs->addItem(state);
    CUFs->setCurrentIndex(0);
    LPercurso = new QListWidget;
    LPercurso->setObjectName("LPercurso");
    BtAdicionarPer = Button("BtAdicionarPer", "Adicionar");
    BtExcluirPer = Button("BtExcluirPer", "Excluir");

    auto* choice = new QHBoxLayout;
    auto* state = new QLabel("&UF:");
    state->setBuddy(CUFs);
    choice->addWidget(state);
    choice->addWidget(CUFs);
    choice->addStretch();
    choice->addWidget(BtAdicionarPer);
    choice->addWidget(BtExcluirPer);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(choice);
    layout->addWidget(LPercurso, 1);
    layout->addWidget(
        RedNote("Informar os Estados do percuros nas seguintes condições:\n"
                "1 - Não informar os Estados de origem e de destino final;\n"
                "2 - Informar os Estados na ordem em que o veículo passa por eles;\n"
                "3 - Informar Estados que fazem fronteira entre si;\n"
                "4 - Quando não houver Estado intermediário (entrega em Estado vizinho), não informar o percurso.\n"
                "A falta dessas informações faz com que o documento seja rejeitado."));

    connect(BtAdicionarPer, &QPushButton::clicked, this, Guard([this] { BtAdicionarPerClick(); }));
    connect(BtExcluirPer, &QPushButton::clicked, this, Guard([this] { BtExcluirPerClick(); }));
    return page;
}

QWidget* TFormMDFe::BuildNotesPage() {
    auto* page = new QWidget;
    auto* notes = new QGroupBox("NF-e");
    LNFe = new QTreeWidget;
    LNFe->setObjectName("LNFe");
    LNFe->setHeaderHidden(true);
    LNFe->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LNFe->setMinimumSize(460, 240);
    auto* notesLayout = new QVBoxLayout(notes);
    notesLayout->addWidget(LNFe);

    auto* unloading = new QGroupBox("Local de Descarregamento:");
    CUFDest = new QComboBox;
    CUFDest->setObjectName("CUFDest");
    for (const char* state : kStates)
        CUFDest->addItem(state);
    CUFDest->setCurrentIndex(-1);
    auto* unloadingLayout = new QHBoxLayout(unloading);
    auto* state = new QLabel("&UF:");
    state->setBuddy(CUFDest);
    unloadingLayout->addWidget(state);
    unloadingLayout->addWidget(CUFDest);
    unloadingLayout->addWidget(RedNote("Especifique a UF do descarregamento final"), 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(notes, 1);
    layout->addWidget(unloading);
    return page;
}

void TFormMDFe::ShowLoad(const ManifestLoad& load) {
    drivers_ = load.drivers;
    places_ = load.places;
    LCondutores->clear();
    for (const ManifestDriver& driver : drivers_)
        LCondutores->addItem(QString::fromStdString(driver.Entry()));
    LNFe->clear();
    for (const UnloadingPlace& place : places_) {
        auto* municipality = new QTreeWidgetItem(LNFe, {QString::fromStdString(place.Text())});
        for (const ManifestNote& note : place.notes) {
            auto* key = new QTreeWidgetItem(municipality, {QString::fromStdString(note.key)});
            new QTreeWidgetItem(key, {QString::fromStdString(ManifestLeafText("TOTAL = ", note.total))});
            new QTreeWidgetItem(key, {QString::fromStdString(ManifestLeafText("PESO = ", note.weight))});
        }
    }
    LNFe->expandAll();
    CUFDest->clear();
    for (const std::string& state : load.destinationStates)
        CUFDest->addItem(QString::fromStdString(state));
    CUFDest->setCurrentIndex(load.destinationStates.size() == 1 ? 0 : -1);
}

void TFormMDFe::CMotoristasChange() {
    const auto found =
        drivers_list_.IsOpen() ? drivers_list_.Find("NOME", CMotoristas->currentText().toStdString()) : std::nullopt;
    if (found)
        ECPF->setText(QString::fromStdString(DigitsOnly(drivers_list_.RowAt(*found).AsString("CPF_CNPJ"))));
}

void TFormMDFe::BtAdicionarCondutorClick() {
    const ManifestDriver driver{ECPF->text().toStdString(), CMotoristas->currentText().toStdString()};
    if (!IsValidCPFDigits(driver.cpf) || platform::CharCount(platform::Trim(driver.name)) < 5)
        return ShowInformation(this, "CPF/Motorista inválido");
    for (const ManifestDriver& listed : drivers_)
        if (platform::EqualsNoCase(listed.Entry(), driver.Entry()))
            return ShowInformation(this, "CPF/Motorista já inserido");
    drivers_.push_back(driver);
    LCondutores->addItem(QString::fromStdString(driver.Entry()));
}

void TFormMDFe::BtExcluirCondutorClick() {
    const int row = LCondutores->currentRow();
    if (row < 0 || LCondutores->selectedItems().isEmpty())
        return ShowInformation(this, "Selecione um condutor?");
    if (!AskConfirmation(this, "Deseja realmente excluir esse condutor?"))
        return;
    drivers_.erase(drivers_.begin() + row);
    delete LCondutores->takeItem(row);
}

void TFormMDFe::BtAdicionarPerClick() {
    const std::string state = CUFs->currentText().toStdString();
    if (std::ranges::find(route_, state) != route_.end())
        return ShowInformation(this, "UF já inserida");
    route_.push_back(state);
    LPercurso->addItem(QString::fromStdString(state));
}

void TFormMDFe::BtExcluirPerClick() {
    const int row = LPercurso->currentRow();
    if (row < 0 || LPercurso->selectedItems().isEmpty())
        return ShowInformation(this, "Selecione uma UF?");
    if (!AskConfirmation(this, "Deseja realmente excluir essa UF?"))
        return;
    route_.erase(route_.begin() + row);
    delete LPercurso->takeItem(row);
}

} // namespace emissor::desk::ui
