/*
 * Prepares a desk whose component is configured for one firm, issues notes from stored orders, and
 * queues the answers that the next dialogs will get. A test first issues a note and reloads the
 * list, then queues its answers in the order in which the windows will open, and only then calls
 * the operation. The input box helpers also log each box's title and label in the script's told
 * texts, so that a test can check boxes and messages as one sequence.
 */
#include "desk/operations/nfe_operations.h"

#include "desk/data/emitters.h"
#include "desk/data/issued_documents.h"
#include "desk/data/orders.h"
#include "desk/operations/component_setup.h"
#include "desk/operations/send_nfe.h"
#include "desk/ui/desk.h"
#include "platform/files.h"
#include "sandbox/project_files.h"

#include <QFileDialog>
#include <QInputDialog>

namespace emissor::desk {

NFeOperationsTest::NFeOperationsTest() {
    // The correction letter counts days from the host's date, which is today's.
    now = core::TDateTime::Now();
    platform::CreateFolders(host.folder.Path("Report"));
    // The templates are copied into the host's own folder because the desk looks for DANFE.fr3
    // under Report there, not in the project's reports.
    for (const char* report : {"DANFE.fr3", "EVENTOS.fr3"})
        platform::WriteFileWhole(host.folder.Path("Report/") + report,
                                 platform::ReadFile(sandbox::ProjectFile(std::string("reports/") + report)));
    ConfigureFromRow(deskComponent, Atlantico(), window.get());
    printer.MostrarPreview = false;
}

Row NFeOperationsTest::Atlantico() const {
    // A missing firm makes value() throw, so a broken fixture fails here and not later with a
    // wrong row.
    return emitters.RowAt(emitters.Find("RAZAO", sandbox::kNormalEmitter.legalName).value());
}

// Goes through building and finishing as two calls joined by a short circuit: when the build is
// refused, nothing is finished, and either refusal throws, so a test never goes on with a note
// that was not issued.
std::string NFeOperationsTest::Issue(int order, bool byTruck) {
    const DataSet orders = QueryOrders(host.database, {.order = order});
    const DataSet items = LoadOrderProducts(host.database, order);
    const std::string legalName = sandbox::kNormalEmitter.legalName;
    IssueChoices choices{.operationNature = "VENDA MERC. ADQ. TERC.",
                         .number = NextNFeNumber(host.database, legalName)};
    if (byTruck) {
        choices.transporter = sandbox::kDriverName;
        choices.plate = sandbox::kTruckPlate;
        choices.plateUF = "RN";
        choices.transporterDocument = sandbox::kDriverCPF;
        choices.volumes = 3;
        choices.grossWeight = *core::Currency::Parse("1250.5");
        choices.netWeight = *core::Currency::Parse("1200");
    }
    const OrderNote note{
        .order = orders, .items = items, .emitters = emitters, .legalName = legalName, .choices = choices};
    if (!BuildNFeFromOrder(deskComponent, note, window.get()) ||
        !FinishAuthorisedNFe(deskComponent, {.database = host.database, .legalName = legalName, .order = order},
                             window.get()))
        throw std::runtime_error("the order's note was not issued");
    // The key has to be read before the clear, which drops the item that holds it. Clearing leaves
    // the component without notes for the operation under test.
    const std::string key = deskComponent.NotasFiscais.ItemAt(0).Key();
    deskComponent.NotasFiscais.clear();
    return key;
}

const DataSet& NFeOperationsTest::Notes() {
    // Runs the query again on each call and replaces the member, so a list taken before a later
    // Issue does not have that note until this is called again.
    notes = QueryIssuedNFe(host.database, {.legalName = sandbox::kNormalEmitter.legalName,
                                           .from = now.DatePart() - std::chrono::days(90),
                                           .to = now.DatePart()});
    return notes;
}

void NFeOperationsTest::ChooseFile(const std::string& file) {
    // The name is captured by value, since the step runs only when the dialog opens, after this
    // method has returned.
    script.Then([file](QWidget& window) {
        auto& dialog = dynamic_cast<QFileDialog&>(window);
        if (file.empty())
            return dialog.reject();
        dialog.selectFile(QString::fromStdString(file));
        // QFileDialog::accept is protected, but as a slot it can be called by name through the
        // meta-object.
        QMetaObject::invokeMethod(&dialog, "accept");
    });
}

void NFeOperationsTest::Type(const std::string& text) {
    script.Then([this, text](QWidget& window) {
        auto& input = dynamic_cast<QInputDialog&>(window);
        script.told.push_back(input.windowTitle().toStdString() + "/" + input.labelText().toStdString());
        input.setTextValue(QString::fromStdString(text));
        // The clerk reads over what was typed before OK.
        EXPECT_TRUE(ui::ShowsWhole(input)) << input.labelText().toStdString() << " cuts \"" << text << '"';
        input.accept();
    });
}

void NFeOperationsTest::Mend(const std::string& shown, const std::string& text) {
    script.Then([this, shown, text](QWidget& window) {
        auto& input = dynamic_cast<QInputDialog&>(window);
        script.told.push_back(input.windowTitle().toStdString() + "/" + input.labelText().toStdString());
        // Checked before the new text is set, as setTextValue would overwrite what the box showed.
        EXPECT_EQ(input.textValue().toStdString(), shown) << input.labelText().toStdString();
        input.setTextValue(QString::fromStdString(text));
        input.accept();
    });
}

void NFeOperationsTest::Cancel() {
    script.Then([](QWidget& window) { dynamic_cast<QInputDialog&>(window).reject(); });
}

void NFeOperationsTest::KeepPicture(QWidget& dialog) {
    EXPECT_LE(dialog.width(), 1024);
    EXPECT_LE(dialog.height(), 768);
    // Without the variable no picture is written, but the size limits above are still checked.
    if (const char* folder = std::getenv("EMISSOR_SCREENS"))
        dialog.grab().save(QString("%1/%2.png").arg(folder, dialog.objectName()));
}

} // namespace emissor::desk
