/*
 * Issues the NF-e of the order selected in the list through a dialog with a component of its own.
 * The order, its products and the firm's row are loaded when the issue is built, and the dialog's
 * handlers work on those same rows until it closes. Changing the tax data alters the loaded
 * products, which a later sending then uses. Sending validates the fields, remembers the choices,
 * settles the number and only then gathers the dialog into an OrderNote. The desk's printer is
 * lent to the dialog's component meanwhile.
 */
#include "desk/operations/issue_nfe.h"

#include "desk/data/cached_lists.h"
#include "desk/data/constants.h"
#include "desk/data/emitters.h"
#include "desk/data/orders.h"
#include "desk/data/tax_codes.h"
#include "desk/operations/component_setup.h"
#include "desk/operations/nfe_desk.h"
#include "desk/operations/send_nfe.h"
#include "desk/rules/issue_preparation.h"
#include "desk/rules/text.h"
#include "desk/ui/form_dados.h"
#include "desk/ui/form_nfe.h"
#include "desk/ui/messages.h"
#include "desk/ui/process_state.h"
#include "platform/text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <fmt/format.h>

namespace emissor::desk {
namespace {

using namespace UKVTConsts;

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

std::string Text(const QString& text) {
    return text.toStdString();
}

/// The dialog's typed number. It takes only digits, but it may be left empty.
int TypedNumber(const QLineEdit& edit) {
    // Characters other than digits are dropped first, so "1.204" is read as 1204. An empty field
    // or a number beyond int raises.
    const auto number = platform::ParseInteger(DigitsOnly(Text(edit.text())));
    if (!number || !std::in_range<int>(*number))
        throw EOrderError(fmt::format("'{}' não é um número de NF-e válido", Text(edit.text())));
    return static_cast<int>(*number);
}

// Reads as TypedNumber does but names the volumes in its error. Send puts "0" into a blank field
// beforehand, so leaving the quantity out is no error there.
int TypedCount(const QLineEdit& edit) {
    const auto count = platform::ParseInteger(DigitsOnly(Text(edit.text())));
    if (!count || !std::in_range<int>(*count))
        throw EOrderError(fmt::format("'{}' não é uma quantidade de volumes válida", Text(edit.text())));
    return static_cast<int>(*count);
}

/// The dialog's component borrows the desk's printer while the dialog is open.
class PrinterLoan {
public:
    PrinterLoan(printing::TDANFEReportPrinter& printer, sefaz::TNFeComponent& borrower, sefaz::TNFeComponent& owner)
        : printer_(printer), owner_(owner) {
        printer_.SetNFeComponent(&borrower);
    }
    // Gives the printer back to the desk's component on every way out, exceptions included.
    ~PrinterLoan() { printer_.SetNFeComponent(&owner_); }
    PrinterLoan(const PrinterLoan&) = delete;
    PrinterLoan& operator=(const PrinterLoan&) = delete;

private:
    printing::TDANFEReportPrinter& printer_;
    sefaz::TNFeComponent& owner_;
};

/// One issue: the dialog, its own component, and the order's rows as this note will have them.
class NFeIssue {
public:
    // The order of the members matters here: items_ is loaded with OrderNumber(), which reads
    // order_, and the loan needs a component already built.
    explicit NFeIssue(const IssueNFeParameters& parameters)
        : p_(parameters), order_(CurrentRowOnly(parameters.orders)),
          items_(LoadOrderProducts(parameters.mainDatabase, OrderNumber())),
          emitter_(QueryEmitter(parameters.mainDatabase, parameters.legalName)),
          component_(parameters.deskComponent.World()), loan_(parameters.printer, component_, parameters.deskComponent),
          dialog_(LoadCachedList(kVehicleList), LoadCachedList(kDriverList), parameters.parent) {
        component_.OnGerarLog = p_.deskComponent.OnGerarLog;
        // The firm's row as it is now: its settings dialog, or another desk, may have changed it since the desk opened.
        ConfigureFromRow(component_, emitter_.Current(), MainWindow());
    }

    // The dialog's handlers hold the address of this object, so a copy would carry handlers that
    // act on the first one.
    NFeIssue(const NFeIssue&) = delete;
    NFeIssue& operator=(const NFeIssue&) = delete;

    void Run() {
        Prepare();
        dialog_.FocusFirstField();
        dialog_.exec();
    }

private:
    std::int64_t OrderNumber() const { return order_.Current().AsInteger("PEDIDO"); }
    // Put together anew at each call from the loaded rows of the firm and the order.
    Parties Between() const { return {emitter_.Current(), order_.Current()}; }
    QWidget* MainWindow() const { return p_.parent ? p_.parent->window() : nullptr; }

    void Prepare() {
        ui::TFormNFe& form = dialog_;
        const Row order = order_.Current();
        form.setWindowTitle(Text(order.AsString("NOME_RAZAO")));
        form.BtCriar->setEnabled(true);
        // Starts from the vehicle and driver that Remember kept at an earlier sending.
        form.FillTransport(ui::DefaultChoices().vehicle, ui::DefaultChoices().driver);
        for (const std::string& nature : OperationNatures())
            form.COperacao->addItem(Text(nature));
        // When no item matches the default exactly, findText gives -1 and the combo is left
        // without a selection.
        form.COperacao->setCurrentIndex(form.COperacao->findText(kDefaultOperationNature, Qt::MatchExactly));
        form.CDanfe->setChecked(ui::DefaultChoices().printDirectly);
        form.ENumero->setText(QString::number(NextNFeNumber(p_.mainDatabase, p_.legalName)));
        form.CTipoTransp->setCurrentIndex(0);
        form.ENumeracao->setText(Text(order.AsString("COD_CLIENTE")));
        ShowWeight();
        for (const std::string& line : ProposedInformation(Between(), items_, XmlMailAddress()))
            form.MInfo->appendPlainText(Text(line));
        form.CFilial->setChecked(order.AsString("NFE_CUSTO") == "SIM");

        // The handlers are set after the fields are filled, and Run opens the dialog only after
        // that.
        form.OnSend = [this] { Send(); };
        form.OnChangeTaxData = [this] { ChangeTaxData(); };
        form.OnComputeWeight = [this] { ShowWeight(true); };
    }

    static std::string XmlMailAddress() { return LookupCachedValue(kNFeMailList, "e_mail_nfe"); }

    /// The HTTP road weighs nothing until asked to.
    void ShowWeight(bool asked = false) {
        // On opening, the weight is computed unless the HTTP road is in use, where both fields
        // start at zero. The dialog's own request passes true and computes it on either road.
        // Gross and net receive the same figure.
        const bool weigh = asked || !p_.mainDatabase.UsesHttpRoad();
        const auto weight = core::Currency::FromDouble(weigh ? OrderWeight(p_.mainDatabase, OrderNumber()) : 0);
        dialog_.EPesoBruto->SetValue(weight);
        dialog_.EPesoLiquido->SetValue(weight);
    }

    bool Validated() {
        ui::TFormNFe& form = dialog_;
        if (form.CUFPlaca->currentIndex() < 0) {
            ui::ShowInformation(&form, "A UF da placa é obrigatória");
            return false;
        }
        // The document is demanded only when three things hold: the transporter can be chosen, the
        // field is blank and the parties are in different states. Within one state a blank field
        // passes.
        if (form.CTransportador->isEnabled() && platform::TrimmedView(Text(form.ECPFTransportador->text())).empty() &&
            !Between().InState()) {
            ui::ShowInformation(&form,
                                "O CPF do transportador é obrigatório quando o tipo de transporte é pelo Emitente");
            return false;
        }
        return true;
    }

    // Each choice is kept twice, in the process for the next dialog and through the Remember
    // functions. An unticked or disabled box leaves the earlier driver or vehicle as it was, while
    // direct printing is stored at every sending, ticked or not.
    void Remember() {
        ui::TFormNFe& form = dialog_;
        RememberedChoices& remembered = ui::DefaultChoices();
        if (form.CRepetirTransportador->isEnabled() && form.CRepetirTransportador->isChecked()) {
            remembered.driver = Text(form.CTransportador->currentText());
            RememberDriver(remembered.driver);
        }
        if (form.CRepetirVeiculo->isEnabled() && form.CRepetirVeiculo->isChecked()) {
            remembered.vehicle = Text(form.CVeiculo->currentText());
            RememberVehicle(remembered.vehicle);
        }
        remembered.printDirectly = form.CDanfe->isChecked();
        RememberDirectPrint(remembered.printDirectly);
    }

    /// The user may type a number other than the next one, to issue one that was skipped.
    void CheckNumber() {
        // Refusing the question does not cancel the sending. With 57 typed and 60 next, "no"
        // writes 60 into the field, and the note goes out with that number.
        const int next = NextNFeNumber(p_.mainDatabase, p_.legalName);
        if (TypedNumber(*dialog_.ENumero) != next &&
            !ui::AskConfirmation(&dialog_,
                                 "Foi digitado um número diferente para a NF-e. Deseja continuar com esse núemro?"))
            dialog_.ENumero->setText(QString::number(next));
    }

    IssueChoices Choices(const std::string& referencedKey) const {
        const ui::TFormNFe& form = dialog_;
        // Reading the number and the volumes can raise, so nothing has been sent when a field is
        // wrong. The indices are positions in the combos, so a change in the order of their items
        // changes what they mean to the reader of the choices.
        return {.branchNote = form.CFilial->isChecked(),
                .emitterCAT = EmitenteCAT(),
                .operationNature = Text(form.COperacao->currentText()),
                .transporter = Text(form.CTransportador->currentText()),
                .plate = Text(form.CVeiculo->currentText()),
                .plateUF = Text(form.CUFPlaca->currentText()),
                .transporterDocument = Text(form.ECPFTransportador->text()),
                .species = Text(form.EEspecie->text()),
                .brand = Text(form.EMarca->text()),
                .numbering = Text(form.ENumeracao->text()),
                .referencedKey = referencedKey,
                .number = TypedNumber(*form.ENumero),
                .entryExitIndex = form.CEntSaida->currentIndex(),
                .purposeIndex = form.CFinalidade->currentIndex(),
                .freightIndex = form.CTipoTransp->currentIndex(),
                .volumes = TypedCount(*form.EQuantidade),
                .discountPercent = form.EDesconto->Value(),
                .netWeight = form.EPesoLiquido->Value(),
                .grossWeight = form.EPesoBruto->Value(),
                .information = platform::SplitLines(Text(form.MInfo->toPlainText()))};
    }

    void Send() {
        ui::TFormNFe& form = dialog_;
        if (!Validated())
            return;
        std::string referencedKey;
        // Only this purpose asks for a key; for the others it stays empty. Cancelling returns
        // before anything is remembered or the number is touched.
        if (form.CFinalidade->currentIndex() == kComplementaryPurpose) {
            if (!AskAccessKey(&form, "NF-e Complementar", "Especificar a Chave da NF-e anterior", referencedKey))
                return;
        }
        // Done before the sending, so the choices are kept even when the note fails.
        Remember();
        // Ticked for direct printing means no preview.
        p_.printer.MostrarPreview = !form.CDanfe->isChecked();
        CheckNumber();
        // Must come before Choices, whose TypedCount would raise on the empty field.
        if (platform::TrimmedView(Text(form.EQuantidade->text())).empty())
            form.EQuantidade->setText("0");

        // Choices reads the number field only now, so it gets the number that CheckNumber left
        // there.
        const OrderNote note{order_, items_, emitter_, p_.legalName, Choices(referencedKey)};
        // Only a true answer closes the dialog; otherwise it stays open with its values for
        // another attempt.
        if (IssueOrderNFe(component_, note, {p_.mainDatabase, p_.legalName, OrderNumber()}, &form, &form))
            form.accept();
    }

    void ChangeTaxData() {
        const Parties parties = Between();
        // Item 1 of the combo is the entry; together with whether the parties share a state it
        // selects the code lists offered.
        const bool entry = dialog_.CEntSaida->currentIndex() == 1;
        ui::TFormDados taxes(ReadTaxCodeLists(p_.supportDatabase, entry, parties.InState()), &dialog_);
        if (taxes.exec() != QDialog::Accepted)
            return;
        const TaxChanges changes = taxes.Changes();
        // With nothing changed it returns without asking.
        if (changes.IsEmpty() ||
            !ui::AskConfirmation(&dialog_, "Deseja realmente alterar esses índices para todos os produtos do pedido?"))
            return;
        ApplyTaxChanges(items_, parties, changes);
    }

    const IssueNFeParameters& p_;
    DataSet order_;
    DataSet items_;
    DataSet emitter_;
    sefaz::TNFeComponent component_;
    // Destroyed before component_, being declared after it, so the printer lets go of that
    // component while it still exists.
    PrinterLoan loan_;
    ui::TFormNFe dialog_;
};

} // namespace

bool IssueNFe(const IssueNFeParameters& parameters) {
    const Row order = parameters.orders.Current();
    // A number above zero marks an order that already has a note. Declining answers false before
    // any dialog is built.
    if (order.AsInteger("NUMERO_NFE") > 0 &&
        !ui::AskConfirmation(parameters.parent, "Já existe uma nota associada a esse pedido. Deseja continuar?"))
        return false;
    NFeIssue issue(parameters);
    issue.Run();
    // True says that the dialog was shown and closed, not that a note was sent.
    return true;
}

} // namespace emissor::desk
