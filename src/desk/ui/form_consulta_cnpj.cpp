/*
 * Looks up a taxpayer by CPF or CNPJ at the registry, with a captcha that the clerk reads, and
 * shows the answer for saving. Opening the dialog starts a short timer that fetches the first
 * captcha; "Consultar" then checks the number, asks the registry and fills dados_, from which
 * ShowResult writes the fields. lookedUp_ remembers the number that the shown data belong to.
 * Typing another number empties both, and "Gravar" refuses unless lookedUp_ equals the field, so a
 * record is stored under the number it was answered for. The free lookup functions work without
 * this dialog, on a lookup and a result that the caller supplies.
 */
#include "desk/ui/form_consulta_cnpj.h"

#include "core/identifiers.h"
#include "desk/data/register.h"
#include "desk/rules/establishment_type.h"
#include "desk/rules/text.h"
#include "desk/ui/exception_handler.h"
#include "desk/ui/jpeg_picture.h"
#include "desk/ui/messages.h"
#include "platform/text.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace emissor::desk::ui {
namespace {

// Read-only by default, as the result fields are; the two fields for typing pass false.
QLineEdit* NewEdit(QWidget* parent, const char* name, bool readOnly = true) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(readOnly);
    return edit;
}

QPushButton* NewPush(QWidget* parent, const char* name, const char* text) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(name);
    // Keeps Enter from pressing a focused button through the dialog's default-button handling;
    // Enter runs the query from the captcha's edit instead.
    button->setAutoDefault(false);
    return button;
}

std::string TextOf(const QLineEdit* edit) {
    return edit->text().toStdString();
}

// An empty captcha stops the lookup before the registry is asked; a wrong one is for the registry
// to refuse.
bool CaptchaTyped(const std::string& captcha, QWidget* parent) {
    if (!captcha.empty())
        return true;
    ShowInformation(parent, "É necessário digitar o captcha.");
    return false;
}

/// What the clerk is told of a CNPJ, as typed, whose check digits fail; empty for a valid one.
std::string CNPJRefusal(const std::string& typed) {
    if (core::IsValidCNPJ(typed))
        return {};
    return "CNPJ inválido: " + typed + "\nOs dois últimos dígitos não são os dígitos verificadores dos outros 12.";
}

/// The same for a CPF. The registry is asked for the digits of what was typed, so those are what must be a CPF.
std::string CPFRefusal(const std::string& typed) {
    // Punctuation does not count, so "123.456.789-0" is refused for its 10 digits, and the message
    // shows both the text as typed and that count.
    const std::string digits = DigitsOnly(typed);
    if (core::IsValidCPF(digits))
        return {};
    // The length is told apart from the check digits, since a number with a digit missing would
    // otherwise be reported as having wrong check digits.
    if (digits.size() != 11)
        return fmt::format("CPF inválido: {}\nUm CPF tem 11 dígitos; o número digitado tem {}.", typed, digits.size());
    return "CPF inválido: " + typed + "\nOs dois últimos dígitos não são os dígitos verificadores dos outros 9.";
}

} // namespace

// Resets every field to its default and sets the opening date to today without a time, so an empty
// result shows today's date there.
void TDadosContribuinte::Clear() {
    *this = {};
    Abertura = core::TDateTime::Now().DatePart();
}

// Returns false both when the captcha is empty and when the lookup gives no answer. The result is
// emptied first, so after false, or after an exception from the lookup, it does not hold an
// earlier taxpayer's data.
bool LookupCNPJ(TCNPJLookup& lookup, const std::string& cnpj, const std::string& captcha, TDadosContribuinte& result,
                bool removeDoubleBlanks, QWidget* parent) {
    result.Clear();
    if (!CaptchaTyped(captcha, parent))
        return false;
    lookup.CNPJ = cnpj;
    if (!lookup.Consulta(cnpj, captcha, removeDoubleBlanks))
        return false;
    result.EmpresaTipo = lookup.EmpresaTipo;
    result.RazaoSocial = lookup.RazaoSocial;
    result.Abertura = lookup.Abertura;
    result.Fantasia = lookup.Fantasia;
    result.Endereco = lookup.Endereco;
    result.Numero = lookup.Numero;
    result.Complemento = lookup.Complemento;
    result.Bairro = lookup.Bairro;
    result.Cidade = lookup.Cidade;
    result.UF = lookup.UF;
    result.CEP = lookup.CEP;
    result.Situacao = lookup.Situacao;
    result.CNAE1 = lookup.CNAE1;
    // One secondary activity a line; in the dialog each line becomes a text block of its own,
    // which FitActivities measures.
    result.CNAE2 = platform::Join(lookup.CNAE2, "\n");
    return true;
}

// Follows the same steps as LookupCNPJ but fills just what a person has; address, activities and
// company type stay empty, and the opening date stays at the one that Clear sets.
bool LookupCPF(TCPFLookup& lookup, const std::string& cpf, const std::string& captcha, TDadosContribuinte& result,
               QWidget* parent) {
    result.Clear();
    if (!CaptchaTyped(captcha, parent))
        return false;
    lookup.CPF = cpf;
    if (!lookup.Consulta(cpf, captcha))
        return false;
    // The person's name shares the field of the company's name, so the dialog shows both in one
    // edit, and ECNPJChange can tell by it that data are present.
    result.RazaoSocial = lookup.Nome;
    result.Situacao = lookup.Situacao;
    result.DigitoVerificador = lookup.DigitoVerificador;
    result.Emissao = lookup.Emissao;
    result.CodCtrlControle = lookup.CodCtrlControle;
    return true;
}

// Pass one lookup and null for the other: a given CNPJ lookup wins over a CPF one, and with both
// null the picture stays as it is.
void LoadLookupCaptcha(TCNPJLookup* cnpj, TCPFLookup* cpf, QLabel& image) {
    RegistryLookup* lookup = cnpj ? static_cast<RegistryLookup*>(cnpj) : cpf;
    if (!lookup)
        return;
    ShowCaptcha(image, DecodeJpeg(lookup->GetCaptcha()));
}

// Shrinks a picture that is too large, keeping its proportions, but does not enlarge a small one.
// In a box of 240 by 80, a picture of 480 by 100 becomes 240 by 50, while one of 180 by 50 is
// shown as it is.
void ShowCaptcha(QLabel& image, const QImage& picture) {
    // The area inside the label's frame, which is smaller than the fixed size of the label.
    const QSize box = image.contentsRect().size();
    const bool fits = picture.width() <= box.width() && picture.height() <= box.height();
    image.setPixmap(
        QPixmap::fromImage(fits ? picture : picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

TFormConsultaCNPJ::TFormConsultaCNPJ(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormConsultaCNPJ");
    setWindowTitle("Consulta de CPF ou CNPJ");
    setWindowFlag(Qt::Tool);
    // Closing hides the dialog without destroying it, so its owner can still read it or show it
    // again.
    setAttribute(Qt::WA_DeleteOnClose, false);

    ECNPJ = NewEdit(this, "ECNPJ", false);
    ECNPJ->setMaxLength(18);
    ECaptcha = NewEdit(this, "ECaptcha", false);
    ECaptcha->setMaxLength(10);
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFixedSize(240, 80);
    Image1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    Image1->setScaledContents(false);
    LAtualizarCaptcha = new QLabel("<a href=\"#\">Atualizar Captcha</a>", this);
    LAtualizarCaptcha->setObjectName("LAtualizarCaptcha");
    // The link can be reached with the keyboard too, not just with the mouse.
    LAtualizarCaptcha->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    RRemoverEspacosDuplos = new QCheckBox("Remover espaços duplos dos dados retornados", this);
    RRemoverEspacosDuplos->setObjectName("RRemoverEspacosDuplos");
    BtBuscar = NewPush(this, "BtBuscar", "Consultar");
    BtGravar = NewPush(this, "BtGravar", "Gravar");
    BtFechar = NewPush(this, "BtFechar", "Fechar");

    auto* query = new QGroupBox(this);
    auto* queryLayout = new QGridLayout(query);
    auto* typeLabel = new QLabel("Digite o CPF ou CNPJ:", query);
    typeLabel->setBuddy(ECNPJ);
    auto* captchaLabel = new QLabel("Digite o Captcha:", query);
    captchaLabel->setBuddy(ECaptcha);
    queryLayout->addWidget(typeLabel, 0, 0);
    queryLayout->addWidget(ECNPJ, 1, 0);
    queryLayout->addWidget(captchaLabel, 2, 0);
    queryLayout->addWidget(ECaptcha, 3, 0);
    queryLayout->addWidget(RRemoverEspacosDuplos, 4, 0, 1, 2);
    queryLayout->addWidget(Image1, 0, 1, 4, 1, Qt::AlignCenter);
    queryLayout->addWidget(LAtualizarCaptcha, 4, 1, Qt::AlignRight);
    queryLayout->setColumnStretch(0, 1);

    auto* results = new QGroupBox(this);
    auto* resultsLayout = new QGridLayout(results);
    // Two fields a line where both are short, one where the text is long.
    int line = 0;
    // The grid has four columns, a caption and an edit twice; `column` is 0 or 2, the caption's
    // place for the next field.
    int column = 0;
    const auto place = [&](const char* caption, QWidget* edit, bool wide) {
        auto* label = new QLabel(QString::fromUtf8(caption), results);
        label->setBuddy(edit);
        if (wide && column != 0)
            ++line, column = 0;
        resultsLayout->addWidget(label, line, column);
        resultsLayout->addWidget(edit, line, column + 1, 1, wide ? 3 : 1);
        // A short field in the left half leaves the right half for the next; a wide field, or one
        // in the right half, ends the line.
        column = wide || column != 0 ? 0 : 2;
        if (column == 0)
            ++line;
        return label;
    };
    // Takes the member pointer by reference, so that creating the edit also sets the member.
    const auto field = [&](const char* caption, QLineEdit*& edit, const char* name, bool wide) {
        edit = NewEdit(results, name);
        place(caption, edit, wide);
    };
    field("Tipo de Empresa:", ETipo, "ETipo", false);
    field("Abertura:", EAbertura, "EAbertura", false);
    field("Nome/Razão Social:", ERazaoSocial, "ERazaoSocial", true);
    field("Fantasia:", EFantasia, "EFantasia", true);
    field("Endereço:", EEndereco, "EEndereco", false);
    field("Número:", ENumero, "ENumero", false);
    field("Complemento:", EComplemento, "EComplemento", false);
    field("Bairro:", EBairro, "EBairro", false);
    field("Cidade:", ECidade, "ECidade", false);
    field("UF:", EUF, "EUF", false);
    field("CEP:", ECEP, "ECEP", false);
    field("Situação:", ESituacao, "ESituacao", false);
    field("CNAE1:", ECNAE1, "ECNAE1", true);
    ECNAE2 = new QPlainTextEdit(results);
    ECNAE2->setObjectName("ECNAE2");
    ECNAE2->setReadOnly(true);
    ECNAE2->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    ECNAE2->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    ECNAE2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ECNAE2->setTabChangesFocus(true);
    // Beside the first of the activities, however many lines they take.
    place("CNAE2:", ECNAE2, true)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Gives the still empty box its smallest height, before the first result arrives.
    FitActivities();
    resultsLayout->setColumnStretch(1, 3);
    resultsLayout->setColumnStretch(3, 2);

    GCPF = new QGroupBox("Exclusivo para CPF", this);
    GCPF->setObjectName("GCPF");
    auto* personLayout = new QFormLayout(GCPF);
    EDigito = NewEdit(GCPF, "EDigito");
    EComprovante = NewEdit(GCPF, "EComprovante");
    EControle = NewEdit(GCPF, "EControle");
    personLayout->addRow("Digito Verificador:", EDigito);
    personLayout->addRow("Comprovante emitido às::", EComprovante);
    personLayout->addRow(QString::fromUtf8("Código de controle do comprovante::"), EControle);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtBuscar);
    buttons->addWidget(BtGravar);
    buttons->addWidget(BtFechar);

    auto* whole = new QVBoxLayout(this);
    whole->addWidget(query);
    whole->addWidget(results);
    whole->addWidget(GCPF);
    whole->addLayout(buttons);
    setMinimumWidth(720);

    // The short delay lets the window appear before the first captcha is fetched, so a slow answer
    // does not hold back its opening.
    Timer1.setSingleShot(true);
    Timer1.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, Guard([this] { Timer1Timer(); }));
    connect(LAtualizarCaptcha, &QLabel::linkActivated, this, Guard([this](const QString&) { RefreshCaptcha(); }));
    connect(BtBuscar, &QPushButton::clicked, this, Guard([this] { BtBuscarClick(); }));
    connect(ECaptcha, &QLineEdit::returnPressed, this, Guard([this] { BtBuscarClick(); }));
    connect(BtGravar, &QPushButton::clicked, this, Guard([this] { BtGravarClick(); }));
    connect(BtFechar, &QPushButton::clicked, this, &QDialog::reject);
    // textChanged also reports changes made by code, so a number set by the program drops the old
    // result just as typing does.
    connect(ECNPJ, &QLineEdit::textChanged, this, [this] { ECNPJChange(); });
    // Capitals are written back on textEdited, which setText does not emit, so the slot does not
    // call itself. The cursor is put back because setText moves it to the end, which would disturb
    // typing in the middle.
    connect(ECaptcha, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int position = ECaptcha->cursorPosition();
        ECaptcha->setText(text.toUpper());
        ECaptcha->setCursorPosition(position);
    });
}

// Runs at each showing, so a dialog that is opened again gets a new captcha.
void TFormConsultaCNPJ::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Timer1.start();
}

void TFormConsultaCNPJ::keyPressEvent(QKeyEvent* event) {
    // Enter belongs to the captcha's edit, and Escape closes from anywhere.
    if (event->key() == Qt::Key_Escape)
        return reject();
    // Taking the key here keeps QDialog from pressing a default button with it; the captcha's edit
    // has its own connection for Enter.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return event->accept();
    QDialog::keyPressEvent(event);
}

bool TFormConsultaCNPJ::IsCNPJ() const {
    // Kept as users know it: only a text of exactly 14 characters is a CNPJ; anything else is taken for a CPF.
    return ECNPJ->text().size() == 14;
}

// RefreshCaptcha leaves the focus on the captcha, so the number's field must be focused after it:
// on opening, the clerk types the number first.
void TFormConsultaCNPJ::Timer1Timer() {
    Timer1.stop();
    RefreshCaptcha();
    ECNPJ->setFocus();
}

// The captcha comes from the lookup that matches the number typed at this moment; an empty field
// counts as a CPF.
void TFormConsultaCNPJ::RefreshCaptcha() {
    if (IsCNPJ())
        LoadLookupCaptcha(&CNPJ1, nullptr, *Image1);
    else
        LoadLookupCaptcha(nullptr, &CPF1, *Image1);
    // What was typed answered the former picture, so it is dropped with it.
    ECaptcha->clear();
    ECaptcha->setFocus();
}

void TFormConsultaCNPJ::BtBuscarClick() {
    // A refused lookup raises before its result is shown: the fields must not keep the previous taxpayer's data, which
    // "Gravar" would then write under the number typed now.
    dados_.Clear();
    lookedUp_.clear();
    // Empties the fields on the screen now, since an exception from the lookup would skip the
    // second call below.
    ShowResult();
    // Taken once, so that the check, the query and lookedUp_ all refer to the same number.
    const std::string document = TextOf(ECNPJ);
    // A number whose check digits fail is no taxpayer's: the registry is not asked, nor the captcha spent on it.
    if (const std::string refusal = IsCNPJ() ? CNPJRefusal(document) : CPFRefusal(document); !refusal.empty())
        return ShowError(this, refusal);
    const bool found =
        IsCNPJ() ? LookupCNPJ(CNPJ1, document, TextOf(ECaptcha), dados_, RRemoverEspacosDuplos->isChecked(), this)
                 : LookupCPF(CPF1, document, TextOf(ECaptcha), dados_, this);
    // Shown whether or not there was an answer: without one, dados_ is empty and so are the
    // fields, apart from the date.
    ShowResult();
    if (found)
        lookedUp_ = document;
}

// The first change after an answer discards it; further keystrokes find nothing to drop and return
// at once, without rewriting the fields.
void TFormConsultaCNPJ::ECNPJChange() {
    if (lookedUp_.empty() && platform::TrimmedView(dados_.RazaoSocial).empty())
        return;
    dados_.Clear();
    lookedUp_.clear();
    ShowResult();
}

// Writes all of dados_ to the fields, empty values included, so nothing of an earlier answer
// remains on the screen.
void TFormConsultaCNPJ::ShowResult() {
    const auto show = [](QLineEdit* edit, const std::string& text) {
        edit->setText(QString::fromStdString(text));
        // Shows the beginning of a text longer than its field; setText would leave the cursor, and
        // so the view, at the end.
        edit->setCursorPosition(0);
    };
    show(ETipo, dados_.EmpresaTipo);
    show(ERazaoSocial, dados_.RazaoSocial);
    show(EAbertura, dados_.Abertura.Format("dd/mm/yyyy"));
    show(EFantasia, dados_.Fantasia);
    show(EEndereco, dados_.Endereco);
    show(ENumero, dados_.Numero);
    show(EComplemento, dados_.Complemento);
    show(EBairro, dados_.Bairro);
    show(ECidade, dados_.Cidade);
    show(EUF, dados_.UF);
    show(ECEP, dados_.CEP);
    show(ESituacao, dados_.Situacao);
    show(ECNAE1, dados_.CNAE1);
    ECNAE2->setPlainText(QString::fromStdString(dados_.CNAE2));
    // Must follow the new text, because it measures the document as it stands.
    FitActivities();
    show(EDigito, dados_.DigitoVerificador);
    show(EComprovante, dados_.Emissao);
    show(EControle, dados_.CodCtrlControle);
}

void TFormConsultaCNPJ::FitActivities() {
    constexpr int kFewest = 2;
    constexpr int kMost = 8;
    // The box's own layout tells how many lines each activity wraps into at the width it has now.
    QTextDocument& text = *ECNAE2->document();
    qreal height = 0;
    int lines = 0;
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        // Asking for the rectangle lays out a block that has no lines yet, so the line count is
        // read after it.
        height += text.documentLayout()->blockBoundingRect(block).height();
        lines += block.layout()->lineCount();
    }
    // The average height of a line; with no lines counted, the font's spacing stands in and the
    // division by zero is avoided.
    const qreal lineHeight = lines > 0 ? height / lines : ECNAE2->fontMetrics().lineSpacing();
    // The frame and the document's margin each count twice, at the top and at the bottom.
    const int margins = 2 * (ECNAE2->frameWidth() + int(std::ceil(text.documentMargin())));
    ECNAE2->setFixedHeight(int(std::ceil(std::clamp(lines, kFewest, kMost) * lineHeight)) + margins);
}

// The opener must set TargetDatabase before saving; without it, the exception goes through Guard
// to the common handler.
void TFormConsultaCNPJ::BtGravarClick() {
    if (!TargetDatabase)
        throw EDatabaseError("Consulta sem banco de dados");
    // Only what the registry answered for the number in the field is that customer's: anything else would record one
    // taxpayer's activities under another's name.
    if (lookedUp_.empty() || lookedUp_ != TextOf(ECNPJ))
        return ShowInformation(this, "Consulte o CPF ou CNPJ " + TextOf(ECNPJ) + " antes de gravar.");
    // The type is derived from the main and secondary activities in the read-only fields, which
    // hold the answer for this number.
    StoreEstablishmentType(*TargetDatabase, TextOf(ECNPJ),
                           EstablishmentType(TextOf(ECNAE1), ECNAE2->toPlainText().toStdString()));
    // Reached only when storing did not raise, so after a failure the dialog stays open with its
    // data.
    accept();
}

} // namespace emissor::desk::ui
