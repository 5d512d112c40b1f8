#include "desk/operations/desk_test.h"

#include "desk/data/cached_lists.h"
#include "desk/data/emitters.h"
#include "desk/ui/exception_handler.h"
#include "desk/ui/messages.h"
#include "desk/ui/process_state.h"
#include "platform/paths.h"
#include "printing/output/print_job.h"
#include "sandbox/project_files.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

// The host tells the plug-in its version, which every note carries.
extern "C" __attribute__((visibility("default"))) const char* FileVersion() {
    return "4.2.17";
}

namespace emissor::desk {

ModalScript::ModalScript() = default;

ModalScript::~ModalScript() {
    *alive_ = false;
}

void ModalScript::Then(std::function<void(QWidget&)> step) {
    steps_.push_back(std::move(step));
    if (steps_.size() == 1)
        Poll();
}

void ModalScript::Press(const std::string& button) {
    Then([this, button](QWidget& window) {
        auto* box = qobject_cast<QMessageBox*>(&window);
        if (!box) {
            // Closed, so that the test goes on to its end and fails there, rather than waiting.
            ADD_FAILURE() << window.objectName().toStdString() << " in place of a message box";
            return static_cast<void>(window.close());
        }
        told.push_back(box->text().toStdString());
        for (QAbstractButton* candidate : box->buttons())
            if (candidate->text().remove('&').toStdString() == button)
                return candidate->click();
        ADD_FAILURE() << "no button " << button << " in " << told.back();
        box->reject();
    });
}

void ModalScript::Poll() {
    QTimer::singleShot(1, [this, alive = alive_] {
        if (!*alive)
            return;
        QWidget* window = QApplication::activeModalWidget();
        // A window that takes no input is waiting for the authority.
        if (!window || window == last_ || !window->isEnabled())
            return Poll();
        last_ = window;
        Poll();
        if (next_ < steps_.size())
            return steps_[next_++](*window);
        const auto* box = qobject_cast<QMessageBox*>(window);
        unexpected.push_back(window->objectName().toStdString() +
                             (box ? ": " + box->text().toStdString() : std::string()));
        window->close();
    });
}

void Picture(QWidget& window) {
    if (const char* folder = std::getenv("EMISSOR_SCREENS"))
        window.grab().save(
            QString::fromStdString(platform::JoinPath(folder, window.objectName().toStdString() + ".png")));
}

DeskTest::DeskTest(Road road) : host(road) {
    static int argumentCount = 1;
    static char name[] = "desk_operations_tests";
    static char* arguments[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv(printing::kPrintFolderVariable, printFolder.c_str());
    application = std::make_unique<QApplication>(argumentCount, arguments);
    ui::SpeakPortuguese();
    ui::DefaultChoices() = {};

    sandbox::InstallSchemas(host.folder.Path("Schemas"));
    sandbox::CreateSupportDatabase(supportFile);
    support.DatabaseName = supportFile;
    support.Params = host.database.Params;

    for (const auto& [emitter, identity] :
         {std::pair(sandbox::kNormalEmitter, &atlantico), std::pair(sandbox::kSimplesEmitter, &serido)}) {
        const std::string file = folder.Path(std::string(emitter.cnpj) + ".pfx");
        platform::WriteFileWhole(file, identity->Pkcs12(kPassword));
        sandbox::SetEmitterFiles(host.file, emitter,
                                 {.certificateSerial = identity->SerialNumber(),
                                  .certificateFile = file,
                                  .certificatePassword = kPassword,
                                  .saveFolder = saveFolder});
    }
    sandbox::WriteHostLists(host.folder.Path(), host.file);
    RefreshVehicleList(host.database);
    RefreshDriverList(host.database);
    RefreshOperationNatureList(host.database);
    emitters = QueryEmitters(host.database);

    deskComponent.OnGerarLog = [this](const std::string& text) { log += text + "\n"; };
    printer.FastFile = sandbox::ProjectFile("reports/DANFE.fr3");
    printer.FastFileEvento = sandbox::ProjectFile("reports/EVENTOS.fr3");
    printer.PathPDF = host.folder.Path("Report");
    printer.Sistema = "QorTessaly";
    printer.SetNFeComponent(&deskComponent);
    deskComponent.SetDANFE(&printer);

    window = std::make_unique<QWidget>();
    window->setObjectName("TFormPrincipal");
    window->resize(1024, 768);
    window->show();
    ui::InstallAppExceptionHandler(window.get(), &host.database);
}

DeskTest::~DeskTest() {
    ui::RemoveAppExceptionHandler(window.get());
    window.reset();
}

std::string DeskTest::StoredNote(const std::string& key) const {
    return platform::ReadFile(saveFolder + key + "-nfe.xml");
}

DataSet DeskTest::RecordedNote(const std::string& key) const {
    return sandbox::SelectFrom(host.file, "select * from nfe where chave = ?", {{.value = key}});
}

std::string DeskTest::Committed(const std::string& sql) const {
    return platform::Join(host.Committed(sql), " ");
}

} // namespace emissor::desk
