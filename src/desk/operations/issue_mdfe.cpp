/*
 * Runs the MDF-e dialog on a component of its own, set up from the firm's current row, while the
 * desk's printer is lent to it. Sending reads the dialog into a ManifestContent, fills one
 * manifest from it and transmits it. Once the manifest is authorised, its number, situation, row
 * and printing are handled as separate steps whose failures are gathered and told together. When
 * the dialog closes, the printer goes back to the desk's component.
 */
#include "desk/operations/issue_mdfe.h"

#include "desk/data/cached_lists.h"
#include "desk/data/constants.h"
#include "desk/data/emitters.h"
#include "desk/data/host_settings.h"
#include "desk/operations/mdfe_component_setup.h"
#include "desk/operations/mdfe_record.h"
#include "desk/operations/nfe_desk.h"
#include "desk/rules/text.h"
#include "desk/ui/form_mdfe.h"
#include "desk/ui/messages.h"
#include "platform/text.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <fmt/format.h>

namespace emissor::desk {
namespace {

using namespace UKVTConsts;

/// The dialog's component borrows the desk's printer while the dialog is open.
class PrinterLoan {
public:
    // The link is made in both directions, printer to component and component to printer, and the
    // destructor restores both for the owner.
    PrinterLoan(printing::TDAMDFEReportPrinter& printer, mdfe::TMDFeComponent& borrower, mdfe::TMDFeComponent& owner)
        : printer_(printer), owner_(owner) {
        printer_.SetMDFeComponent(&borrower);
        borrower.SetDAMDFe(&printer_);
    }
    // Runs however the dialog ends, by an exception too, so the printer is not left pointing at a
    // component that is gone.
    ~PrinterLoan() {
        printer_.SetMDFeComponent(&owner_);
        owner_.SetDAMDFe(&printer_);
    }
    // A copy would hand the printer back when it is destroyed, while the first loan still needs
    // it.
    PrinterLoan(const PrinterLoan&) = delete;
    PrinterLoan& operator=(const PrinterLoan&) = delete;

private:
    printing::TDAMDFEReportPrinter& printer_;
    mdfe::TMDFeComponent& owner_;
};

class MDFeIssue {
public:
    // Members are built in the order of their declaration: the component must exist before the
    // loan links the printer to it.
    explicit MDFeIssue(const IssueMDFeParameters& parameters)
        : p_(parameters), emitter_(QueryEmitter(parameters.mainDatabase, parameters.legalName)),
          component_(parameters.deskComponent.World()), loan_(parameters.printer, component_, parameters.deskComponent),
          dialog_(LoadCachedList(kDriverList), parameters.parent) {
        component_.OnGerarLog = p_.deskComponent.OnGerarLog;
        // The firm's row as it is now, not as the desk read it when it opened.
        ConfigureFromRow(component_, emitter_.Current(), p_.parent ? p_.parent->window() : nullptr);
    }

    void Run() {
        ui::TFormMDFe& form = dialog_;
        form.PageControl1->setCurrentIndex(0);
        form.MInfo->clear();
        const ManifestLoad load =
            GatherManifestLoad(p_.notes, LoadCachedList(kDriverList), LoadCachedList(kVehicleList));
        form.ShowLoad(load);
        // Kept from the gathered load, since Send takes the vehicle from here and not from a field
        // of the dialog.
        vehicle_ = load.vehicle;
        form.ENumero->setText(QString::number(NextMDFeNumber(p_.mainDatabase, p_.legalName)));
        // The handlers capture this object, which owns the dialog, so they cannot outlive what
        // they call.
        form.OnSend = [this] { Send(); };
        form.OnStatus = [this] { Status(); };
        form.ENumero->setFocus();
        form.exec();
    }

private:
    // Blanks around the number are ignored. Text that is no integer raises, and so does
    // 3000000000, which is beyond an int.
    int TypedNumber() const {
        const std::string typed = dialog_.ENumero->text().toStdString();
        const auto number = platform::ParseInteger(platform::TrimmedView(typed));
        if (!number || !std::in_range<int>(*number))
            throw std::invalid_argument(fmt::format("'{}' não é um número de MDF-e válido", typed));
        return static_cast<int>(*number);
    }

    void Send() {
        ui::TFormMDFe& form = dialog_;
        // Asked again at sending, since the next number may have changed while the dialog was
        // open. Refusing the question does not stop the sending: with 120 typed and 118 next, "no"
        // puts 118 in the field and goes on with it.
        const int proposed = NextMDFeNumber(p_.mainDatabase, p_.legalName);
        if (TypedNumber() != proposed &&
            !ui::AskConfirmation(&form, "Foi digitado um número diferente para o MDF-e. Deseja continuar com esse "
                                        "núemro?"))
            form.ENumero->setText(QString::number(proposed));
        // The index is -1 while no state is selected.
        if (form.CUFDest->currentIndex() < 0)
            return ui::ShowError(&form, "Selecione a UF do descarregamento");
        if (form.Drivers().empty())
            return ui::ShowError(&form, "Informe o(s) condutor(es)");

        // The number is read from the field again, after the check above may have replaced it.
        const ManifestContent content{.number = TypedNumber(),
                                      .vehicle = vehicle_,
                                      .unloadingUF = form.CUFDest->currentText().toStdString(),
                                      .drivers = form.Drivers(),
                                      .route = form.Route(),
                                      .places = form.Places(),
                                      .observations = platform::SplitLines(form.MInfo->toPlainText().toStdString()),
                                      .now = component_.World().clock(),
                                      .hostVersion = FileVersionText()};
        bool sent = false;
        DuringCall(&form, [&] { sent = BuildMDFeFromNotes(component_, emitter_.Current(), content); });
        // The dialog stays open with what was typed, so the user can try again.
        if (!sent)
            return ui::ShowError(&form, "Erro no envio da MDF-e");
        // The result is not looked at: the manifest is authorised by now and the failures were
        // already told. Leaving the dialog open would invite a second sending.
        FinishAuthorisedMDFe(component_, p_.mainDatabase, p_.legalName, &form);
        form.accept();
    }

    void Status() {
        mdfe::TMDFeStatusServico& status = component_.WebServices.StatusServico;
        DuringCall(&dialog_, [&] { status.Run(); });
        ui::ShowInformation(&dialog_, MDFeServiceStatusText(status));
    }

    const IssueMDFeParameters& p_;
    DataSet emitter_;
    mdfe::TMDFeComponent component_;
    // Declared after component_ and so destroyed before it: the printer is given back while the
    // borrowing component still exists.
    PrinterLoan loan_;
    ui::TFormMDFe dialog_;
    ManifestVehicle vehicle_;
};

} // namespace

bool BuildMDFeFromNotes(mdfe::TMDFeComponent& component, const Row& emitter, const ManifestContent& content) {
    // Emptied first so that the new manifest is item 0, the one FinishAuthorisedMDFe later reads.
    component.Manifestos.clear();
    FillMDFeFromNotes(component.Manifestos.NewItem().MDFe, emitter, content);
    return component.SendBatchNumber(0, false);
}

bool FinishAuthorisedMDFe(mdfe::TMDFeComponent& component, TQorIBDatabase& database, const std::string& legalName,
                          QWidget* parent) {
    const mdfe::Manifesto& sent = component.Manifestos.ItemAt(0);
    // Number and key are taken before the steps begin, as every failure message quotes them.
    const int number = sent.MDFe.Ide.nMDF;
    const std::string key = sent.Key();
    std::vector<std::string> failures;
    // Failures are collected and not shown at once, because a message box would hold up the
    // remaining steps until the user closed it.
    const auto tell = [&](std::string_view what, const std::exception& error) {
        failures.push_back(
            fmt::format("O MDF-e {} foi autorizado, chave {}, mas {}:\n{}", number, key, what, error.what()));
    };
    try {
        StoreIssuedMDFeNumber(database, legalName, number);
    } catch (const std::exception& error) {
        tell("o número do último MDF-e emitido não foi atualizado", error);
    }
    try {
        // Comes before the recording, so that the component already holds the authority's answer
        // when the row is written. If the query fails, the row is still recorded.
        DuringCall(parent, [&] { component.QuerySituation(); });
    } catch (const std::exception& error) {
        tell("a consulta da sua situação falhou", error);
    }
    try {
        RecordIssuedMDFe(database, component, false, true);
    } catch (const std::exception& error) {
        tell("não foi registrado no banco de dados", error);
    }
    try {
        component.Manifestos.PrintAll();
    } catch (const std::exception& error) {
        tell("o DAMDFE não pôde ser impresso", error);
    }
    // One box per failed step, in the order of the steps. If only the printing failed, the user
    // sees one message and the result is false.
    for (const std::string& failure : failures)
        ui::ShowError(parent, failure);
    return failures.empty();
}

std::string MDFeServiceStatusText(const sefaz::StatusFields& answer) {
    // The values fill the braces by position, so a new line needs its value at the same place in
    // the argument list.
    return fmt::format("Status Serviço\ntpAmb: {}\nverAplic: {}\ncStat: {}\nxMotivo: {}\ncUF: {}\ndhRecbto: {}\n"
                       "tMed: {}\ndhRetorno: {}\nxObs: {}",
                       core::TipoAmbienteToCode(answer.tpAmb), answer.verAplic, answer.cStat, answer.xMotivo,
                       answer.cUF, ShortDateTime(answer.dhRecbto), answer.tMed, ShortDateTime(answer.dhRetorno),
                       answer.xObs);
}

void IssueMDFe(const IssueMDFeParameters& parameters) {
    // The issue lives only for this call; its end, normal or by exception, closes the loan of the
    // printer.
    MDFeIssue issue(parameters);
    issue.Run();
}

} // namespace emissor::desk
