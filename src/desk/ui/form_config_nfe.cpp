/*
 * Builds the settings dialog with its four tabs and lets the user pick the certificate, the logo
 * and the log folder through file dialogs. It neither loads nor stores settings: the public
 * widgets start with the defaults set in the constructor, and "Salvar" merely accepts the dialog,
 * leaving their contents to be read. The choosers run through Guard, so that an error in one of
 * them is handled rather than leaving a Qt slot. SelectText and SelectedText carry list entries in
 * and out by their text instead of their position.
 */
#include "desk/ui/form_config_nfe.h"

#include "desk/ui/exception_handler.h"
#include "desk/ui/folder_dialog.h"
#include "desk/ui/messages.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace emissor::desk::ui {
namespace {

// The 26 states and the Federal District, in the order of their full names rather than of their
// abbreviations: "AP" (Amapá) stands before "AM" (Amazonas).
constexpr const char* kStates[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                                   "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};

QLineEdit* NewEdit(const char* name, bool secret = false) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    if (secret) {
        edit->setEchoMode(QLineEdit::Password);
        // The style takes the masking character as a Unicode number; 42 is the asterisk.
        edit->setStyleSheet("lineedit-password-character: 42");
    }
    return edit;
}

// The entries' order is their index, which matters where a default is set by position, as for
// cbAmbiente.
QComboBox* NewChoice(const char* name, std::initializer_list<const char*> entries) {
    auto* list = new QComboBox;
    list->setObjectName(name);
    for (const char* entry : entries)
        list->addItem(QString::fromUtf8(entry));
    return list;
}

QPushButton* NewChooser(const char* name) {
    auto* button = new QPushButton("...");
    button->setObjectName(name);
    button->setFixedWidth(32);
    // A push button in a dialog is otherwise auto-default and takes over Enter while it has the
    // focus; this leaves Enter to "Salvar".
    button->setAutoDefault(false);
    return button;
}

// Packs the two into one widget, so that they fill a single field of a form row. The edit has the
// stretch and takes the spare width, while the button keeps its 32 pixels.
QWidget* WithChooser(QLineEdit* edit, QPushButton* chooser) {
    auto* both = new QWidget;
    auto* layout = new QHBoxLayout(both);
    // Without margins, the edit lines up with the plain edits in the rows above and below.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit, 1);
    layout->addWidget(chooser);
    return both;
}

// The stretch at the end gathers the groups at the top, so that a tab with few fields does not
// spread them over the height of the tallest one.
QWidget* Page(QGroupBox* group, QGroupBox* second = nullptr) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    if (second)
        layout->addWidget(second);
    layout->addStretch();
    return page;
}

// A path of blanks alone counts as none and gives the folder of the executable; other paths are
// returned as they are, not trimmed.
QString StartFolder(const QString& chosen) {
    if (!chosen.trimmed().isEmpty())
        return chosen;
    return QString::fromStdString(platform::ExecutableFolder());
}

// Returns the empty text on cancelling, which the callers take as "leave the edit as it is". It
// starts in the executable's folder, whatever path the edit holds.
QString OpenFile(QWidget* parent, const char* title, const char* filters, const char* suffix) {
    QFileDialog dialog(parent, QString::fromUtf8(title), StartFolder({}));
    dialog.setObjectName("OpenDialog");
    // Must precede LayOutFileDialog, which looks for a splitter inside Qt's own dialog.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    LayOutFileDialog(dialog);
    dialog.setNameFilters(QString::fromUtf8(filters).split(";;"));
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // Qt gives paths with "/"; the edit shows them with the platform's separator.
    return QDir::toNativeSeparators(dialog.selectedFiles().front());
}

} // namespace

// findText answers -1 for an unknown text, and that index clears the selection, so a stored value
// that the list lacks does not leave the former entry selected. The comparison is case-sensitive:
// "rn" does not select "RN".
void SelectText(QComboBox& list, const std::string& text) {
    list.setCurrentIndex(list.findText(QString::fromStdString(text), Qt::MatchExactly));
}

// The index decides whether there is a text at all, so a value that SelectText did not find reads
// back as empty.
std::string SelectedText(const QComboBox& list) {
    return list.currentIndex() < 0 ? std::string() : list.currentText().toStdString();
}

// Widgets are created without a parent, group by group; adding the groups to the tabs and the tabs
// to the dialog's layout hands them over to the dialog, which then destroys them.
TFormConfigNFe::TFormConfigNFe(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormConfigNFe");
    setWindowTitle("Configurar NFe");

    edtCaminho = NewEdit("edtCaminho");
    sbtnCaminhoCert = NewChooser("sbtnCaminhoCert");
    edtSenha = NewEdit("edtSenha", true);
    auto* certificate = new QGroupBox("Certificado");
    auto* certificateLayout = new QFormLayout(certificate);
    certificateLayout->addRow("Caminho", WithChooser(edtCaminho, sbtnCaminhoCert));
    certificateLayout->addRow("Senha", edtSenha);

    cbDanfe = NewChoice("cbDanfe", {"Retrato", "Paisagem"});
    cbFormaEmissao = NewChoice("cbFormaEmissao", {"Normal on-line", "Contingencia off-line", "Contingencia SCAN"});
    edtLogoMarca = NewEdit("edtLogoMarca");
    sbtnLogoMarca = NewChooser("sbtnLogoMarca");
    edtPathLogs = NewEdit("edtPathLogs");
    sbtnPathSalvar = NewChooser("sbtnPathSalvar");
    ckSalvar = new QCheckBox("Salvar Arquivos de Envio e Resposta");
    ckSalvar->setObjectName("ckSalvar");
    // A new dialog starts with saving switched on; a caller with stored settings has to set the
    // box itself.
    ckSalvar->setChecked(true);
    auto* general = new QGroupBox("Geral");
    auto* generalLayout = new QFormLayout(general);
    generalLayout->addRow("DANFE", cbDanfe);
    generalLayout->addRow(QString::fromUtf8("Forma Emissão"), cbFormaEmissao);
    generalLayout->addRow("Logo Marca", WithChooser(edtLogoMarca, sbtnLogoMarca));
    generalLayout->addRow(ckSalvar);
    generalLayout->addRow(WithChooser(edtPathLogs, sbtnPathSalvar));

    cbAmbiente = NewChoice("cbAmbiente", {"Teste", "Producao"});
    // Index 1 is "Producao", the second entry given just above, so reordering the entries would
    // change this default.
    cbAmbiente->setCurrentIndex(1);
    cbUF = new QComboBox;
    cbUF->setObjectName("cbUF");
    for (const char* state : kStates)
        cbUF->addItem(state);
    // Selected by its text, and therefore after the list has been filled; before that, nothing
    // would be found.
    SelectText(*cbUF, "RN");
    ckVisualizar = new QCheckBox("Visualizar Mensagem");
    ckVisualizar->setObjectName("ckVisualizar");
    auto* webService = new QGroupBox("WebService");
    auto* webServiceLayout = new QFormLayout(webService);
    // Puts each caption above its field, as these captions are too long to stand beside the lists.
    webServiceLayout->setRowWrapPolicy(QFormLayout::WrapAllRows);
    webServiceLayout->addRow("Selecione o Ambiente de Destino:", cbAmbiente);
    webServiceLayout->addRow("Selecione UF de Destino:", cbUF);
    webServiceLayout->addRow(ckVisualizar);
    edtProxyHost = NewEdit("edtProxyHost");
    edtProxyPorta = NewEdit("edtProxyPorta");
    edtProxyUser = NewEdit("edtProxyUser");
    edtProxySenha = NewEdit("edtProxySenha", true);
    gbProxy = new QGroupBox("Proxy");
    gbProxy->setObjectName("gbProxy");
    auto* proxyLayout = new QFormLayout(gbProxy);
    proxyLayout->addRow("Host", edtProxyHost);
    proxyLayout->addRow("Porta", edtProxyPorta);
    proxyLayout->addRow(QString::fromUtf8("Usuário"), edtProxyUser);
    proxyLayout->addRow("Senha", edtProxySenha);

    CCat = NewChoice("CCat", {"SIM", "NÃO"});
    auto* others = new QGroupBox("CAT");
    auto* othersLayout = new QFormLayout(others);
    othersLayout->addRow("Usar CAT:", CCat);

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName("PageControl1");
    PageControl1->addTab(Page(certificate), "Certificado");
    PageControl1->addTab(Page(general), "Geral");
    PageControl1->addTab(Page(webService, gbProxy), "WebService");
    PageControl1->addTab(Page(others), "Outros");

    BtSalvar = new QPushButton("Salvar");
    BtSalvar->setObjectName("BtSalvar");
    // Enter in one of the edits presses this button.
    BtSalvar->setDefault(true);
    BtFechar = new QPushButton("Fechar");
    BtFechar->setObjectName("BtFechar");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtSalvar);
    buttons->addWidget(BtFechar);
    auto* whole = new QVBoxLayout(this);
    whole->addWidget(PageControl1);
    whole->addLayout(buttons);
    setMinimumWidth(640);

    // Accepts without checking any field; a caller that needs valid settings must check them after
    // the dialog closes.
    connect(BtSalvar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtFechar, &QPushButton::clicked, this, &QDialog::reject);
    // The choosers open dialogs and touch the file system; Guard passes an exception from them to
    // the common handler.
    connect(sbtnCaminhoCert, &QPushButton::clicked, this, Guard([this] { ChooseCertificateFile(); }));
    connect(sbtnLogoMarca, &QPushButton::clicked, this, Guard([this] { ChooseLogo(); }));
    connect(sbtnPathSalvar, &QPushButton::clicked, this, Guard([this] { ChooseFolder(); }));
}

// Puts the chosen path into the edit without opening the file, so a wrong file or password does
// not show here.
void TFormConfigNFe::ChooseCertificateFile() {
    const QString chosen =
        OpenFile(this, "Selecione o Certificado", "Arquivos PFX (*.pfx);;Todos os Arquivos (*.*)", "pfx");
    if (!chosen.isEmpty())
        edtCaminho->setText(chosen);
}

void TFormConfigNFe::ChooseLogo() {
    const QString chosen = OpenFile(this, "Selecione o Logo", "Arquivos JPG (*.jpg);;Todos os Arquivos (*.*)", "jpg");
    if (!chosen.isEmpty())
        edtLogoMarca->setText(chosen);
}

// Inside the class this name hides the free ChooseFolder. Unlike that one, it starts from the
// folder already in the edit and can create the chosen folder.
void TFormConfigNFe::ChooseFolder() {
    QFileDialog dialog(this, QString::fromUtf8("Selecione a Pasta"), StartFolder(edtPathLogs->text()));
    dialog.setObjectName("FolderDialog");
    // Set before LayOutFileDialog, as in OpenFile.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    LayOutFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const std::string folder = dialog.selectedFiles().front().toStdString();
    // A folder that does not exist is created only with the user's consent; a refusal leaves the
    // edit with its former path.
    if (!platform::FolderExists(folder)) {
        if (!AskConfirmation(this, "A pasta " + folder + " não existe. Deseja criá-la?"))
            return;
        platform::CreateFolders(folder);
    }
    // Written last, so that a failure in creating the folder leaves the edit unchanged.
    edtPathLogs->setText(QString::fromStdString(folder));
}

} // namespace emissor::desk::ui
