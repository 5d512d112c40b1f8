// From marked notes to a manifest through its dialog, and the operations on the issued manifests, against the sandbox
// authority and the host's database.
#include "desk/data/cached_lists.h"
#include "desk/data/constants.h"
#include "desk/data/issued_documents.h"
#include "desk/operations/import_mdfe.h"
#include "desk/operations/issue_mdfe.h"
#include "desk/operations/mdfe_component_setup.h"
#include "desk/operations/mdfe_operations.h"
#include "desk/operations/nfe_operations.h"
#include "desk/ui/choose_from_list.h"
#include "desk/ui/form_mdfe.h"
#include "desk/ui/process_state.h"
#include "platform/files.h"
#include "sandbox/project_files.h"
#include "support/pdf.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <fmt/format.h>

namespace emissor::desk {
namespace {

using sandbox::Fault;
using sandbox::Service;
using testing::AllOf;
using testing::AnyOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
namespace orders = sandbox::orders;

// GoogleTest reports a parameterised suite that is never instantiated as a failure. This exempts
// OnBothRoads, for which this test file supplies no parameters.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(OnBothRoads);

// The number the dialog has to offer for the first manifest of a test, and the value that
// numero_mdfe must hold once that manifest is issued.
const int kNextManifest = sandbox::kNormalEmitter.lastMDFeNumber + 1;

// A scripted step gets whichever window is open at its turn. When that is not the manifest dialog,
// the exception carries the window's object name, so a misplaced step shows what stood in the way.
ui::TFormMDFe& Form(QWidget& window) {
    auto* form = dynamic_cast<ui::TFormMDFe*>(&window);
    if (!form)
        throw std::runtime_error(window.objectName().toStdString() + " in place of the MDF-e dialog");
    return *form;
}

// Fixture that adds a manifest component and its printer to the notes fixture. A typical test
// queues the answers to the dialogs, issues a manifest, and then compares the mdfe table, the
// authority's record and the folders. The queueing comes first because the dialogs open inside the
// operation being tested.
class Manifests : public NFeOperationsTest {
protected:
    Manifests() {
        // The operations look for the report templates in the host's own Report folder, so the
        // project's copies are put there before the printer is given their paths.
        for (const char* report : {"DAMDFe_Retrato.fr3", "EVENTOS_MDFE.fr3"})
            platform::WriteFileWhole(host.folder.Path("Report/") + report,
                                     platform::ReadFile(sandbox::ProjectFile(std::string("reports/") + report)));
        mdfePrinter.FastFile = host.folder.Path("Report/DAMDFe_Retrato.fr3");
        mdfePrinter.FastFileEvento = host.folder.Path("Report/EVENTOS_MDFE.fr3");
        // The tests count the files in printFolder after a print, and no script has a step to
        // answer a preview window.
        mdfePrinter.MostrarPreview = false;
        // The link goes both ways: the printer is given the component whose manifest it prints,
        // and the component is given the printer.
        mdfePrinter.SetMDFeComponent(&mdfeComponent);
        mdfeComponent.SetDAMDFe(&mdfePrinter);
        ConfigureFromRow(mdfeComponent, Atlantico(), window.get());
    }

    /// The notes of the orders, issued and listed, as the desk lists the marked ones.
    const DataSet& Marked(std::initializer_list<int> orderNumbers) {
        // These are the keys of the notes just issued. The local name hides the member keys, which
        // collects manifest keys instead.
        std::vector<std::string> keys;
        for (const int order : orderNumbers)
            keys.push_back(Issue(order, true));
        // Selection is toggled, so it has to start empty. Without this, a second call in the same
        // test would still carry the notes of the first manifest into the next load.
        ui::DeskSelectionList().ClearSelection();
        for (const Row note : Notes())
            if (std::ranges::find(keys, note.AsString("CHAVE")) != keys.end())
                ui::DeskSelectionList().ToggleSelection(UKVTConsts::kSelectionNFe, NFeSelectionKey(note));
        // The result goes into a member because a reference to it is returned. That reference
        // shows the latest load: the next call to Marked replaces the contents behind it.
        marked = QueryIssuedNFe(host.database, {.legalName = sandbox::kNormalEmitter.legalName,
                                                .from = now.DatePart() - std::chrono::days(90),
                                                .to = now.DatePart(),
                                                .selectionCondition = ui::DeskSelectionList().SelectionCondition(
                                                    UKVTConsts::kSelectionNFe)});
        return marked;
    }

    // Runs the whole issue, dialog included, before returning. The step that presses the button
    // must already be queued by Send.
    void IssueManifest(const DataSet& load) {
        IssueMDFe({.mainDatabase = host.database,
                   .legalName = sandbox::kNormalEmitter.legalName,
                   .notes = load,
                   .deskComponent = mdfeComponent,
                   .printer = mdfePrinter,
                   .parent = window.get()});
    }

    /// Presses "Enviar" once the test has looked at the dialog and changed it.
    void Send(std::function<void(ui::TFormMDFe&)> prepare = {}) {
        // The step runs later, when the dialog is open, so prepare is moved into it. Whatever
        // prepare captures must still be alive then, which is why callers capture by value or not
        // at all.
        script.Then([prepare = std::move(prepare)](QWidget& window) {
            ui::TFormMDFe& form = Form(window);
            if (prepare)
                prepare(form);
            // The click comes after prepare, so the dialog is sent with the changes made there.
            // Messages raised by the click are answered by the steps queued next.
            form.BtEnviar->click();
        });
    }

    // Gives the key of the last manifest in the authority's list, or an empty string when there is
    // none. Tests that issue several manifests call it after each one and rely on the newest being
    // listed last.
    std::string ManifestKey() const {
        for (const auto& document : authority.Documents())
            if (document.key.substr(20, 2) == "58")
                keys.push_back(document.key);
        return keys.empty() ? "" : keys.back();
    }

    // Loads the list of manifests and ties the desk to it. The operations act on the current row
    // of the member manifests, so a test picks its manifest with manifests.Locate after this call.
    // The requery callback refills the same member, and the row must be located again after an
    // operation that uses it.
    MDFeDesk Desk() {
        manifests = QueryIssuedMDFe(host.database, sandbox::kNormalEmitter.legalName);
        return {
            host.database, mdfeComponent,
            mdfePrinter,   sandbox::kNormalEmitter.legalName,
            manifests,     [this] { manifests = QueryIssuedMDFe(host.database, sandbox::kNormalEmitter.legalName); },
            window.get()};
    }

    // Reads a single value, so a test that wants several columns joins them in SQL: "numero || ' '
    // || status" comes back as one string with the number, a space and the status.
    std::string Recorded(const std::string& key, const char* columns = "status") const {
        return Committed(fmt::format("select {} from mdfe where chave = '{}'", columns, key));
    }

    mdfe::TMDFeComponent mdfeComponent{World()};
    printing::TDAMDFEReportPrinter mdfePrinter;
    DataSet marked;
    DataSet manifests;
    // Mutable because ManifestKey is const and still appends to it. Each call adds the listed
    // manifest keys again; as just the last element is read, the repeats do not change the answer.
    mutable std::vector<std::string> keys;
};

TEST_F(Manifests, TheMarkedNotesBecomeAnAuthorisedRecordedAndPrintedManifest) {
    const DataSet& load = Marked({orders::kCargoToFortaleza, orders::kCargoToAracati});
    ASSERT_EQ(load.RecordCount(), 2);
    // Counted before the issue, so that files already in the folder do not enter into the check
    // for one new print.
    const auto printed = platform::ListFiles(printFolder).size();
    Send([](ui::TFormMDFe& form) {
        EXPECT_EQ(form.ENumero->text().toStdString(), std::to_string(kNextManifest));
        EXPECT_EQ(form.LNFe->topLevelItemCount(), 2);
        EXPECT_THAT(form.LNFe->topLevelItem(0)->child(0)->child(0)->text(0).toStdString(),
                    testing::StartsWith("TOTAL = "));
        // A failed ASSERT leaves just this lambda. The step then goes on to press the button, and
        // the test continues with the checks after IssueManifest.
        ASSERT_EQ(form.LCondutores->count(), 1);
        EXPECT_EQ(form.LCondutores->item(0)->text().toStdString(),
                  std::string(sandbox::kDriverCPF) + " | " + sandbox::kDriverName);
        // Both notes go to Ceará, which is therefore chosen.
        EXPECT_EQ(form.CUFDest->currentText(), "CE");
        // Each page gets an object name of its own while its picture is taken, TFormMDFe-1 for the
        // first, TFormMDFe-2 for the second, and the dialog gets its usual name back afterwards.
        for (int page = 0; page < form.PageControl1->count(); ++page) {
            form.PageControl1->setCurrentIndex(page);
            form.setObjectName(QString("TFormMDFe-%1").arg(page + 1));
            KeepPicture(form);
            form.setObjectName("TFormMDFe");
        }
    });
    IssueManifest(load);

    const std::string key = ManifestKey();
    // An empty key means that no manifest reached the authority. Stopping here keeps the lines
    // below from looking up a document that does not exist and following the result.
    ASSERT_EQ(key.size(), 44u);
    EXPECT_EQ(Recorded(key, "numero || ' ' || status || ' ' || uf_descarregamento || ' ' || cpf_motorista"),
              fmt::format("{} AUTORIZADO CE {}", kNextManifest, sandbox::kDriverCPF));
    EXPECT_EQ(Recorded(key, "protocolo"), authority.Document(key)->protocolNumber);
    // The emitter's counter must advance to the number just used, since the next manifest is
    // numbered from it.
    EXPECT_EQ(Committed("select numero_mdfe from emitente_nfe where razao starting 'ATLANTICO'"),
              std::to_string(kNextManifest));
    EXPECT_TRUE(platform::FileExists(saveFolder + "MDFe/" + key + "-MDFe.xml"));
    EXPECT_EQ(platform::ListFiles(printFolder).size(), printed + 1);
    // An issue that succeeds tells the clerk nothing: any message, even one that was answered,
    // would appear here.
    EXPECT_THAT(script.told, IsEmpty());
    EXPECT_THAT(script.unexpected, IsEmpty());
}

TEST_F(Manifests, TheDamdfePrintedAtIssueIsThePagePrintedFromTheStoredFile) {
    const DataSet& load = Marked({orders::kCargoToFortaleza, orders::kCargoToAracati});
    Send();
    IssueManifest(load);
    const std::vector<std::string> jobs = platform::ListFiles(printFolder);
    ASSERT_FALSE(jobs.empty());
    // The last name listed is taken as the newest job, both here and for the second print. The
    // texts are compared rather than the files.
    const std::string atIssue = test::Pdf(printFolder + "/" + jobs.back()).Text();
    // The protocol exists once the authority has authorised the manifest, so finding it on the
    // page shows that the print was made from the authorised document.
    EXPECT_THAT(atIssue, HasSubstr(authority.Document(ManifestKey())->protocolNumber));

    // This second print goes through the desk's list and the stored XML, while the first came
    // straight from the issue.
    PrintManifest(Desk());
    ASSERT_EQ(platform::ListFiles(printFolder).size(), jobs.size() + 1);
    EXPECT_EQ(test::Pdf(printFolder + "/" + platform::ListFiles(printFolder).back()).Text(), atIssue);
    EXPECT_THAT(script.unexpected, IsEmpty());
}

TEST_F(Manifests, TheDialogRefusesAManifestWithoutUnloadingStateOrDriver) {
    const DataSet& load = Marked({orders::kCargoToFortaleza, orders::kCargoToRecife});
    // The notes go to two different states, so the dialog offers both and chooses neither. Sending
    // it like this brings the first refusal, and the dialog stays open for the next step.
    Send([](ui::TFormMDFe& form) {
        EXPECT_EQ(form.CUFDest->count(), 2);
        EXPECT_EQ(form.CUFDest->currentIndex(), -1);
    });
    script.Press("OK");
    // This step meets the same dialog again. It settles the state, then types a number other than
    // the one offered and removes the only driver, to reach the two later checks.
    Send([](ui::TFormMDFe& form) {
        form.CUFDest->setCurrentIndex(1);
        form.ENumero->setText("120");
        QListWidget& drivers = *form.LCondutores;
        drivers.setCurrentRow(0);
        drivers.item(0)->setSelected(true);
        form.BtExcluirCondutor->click();
    });
    // The answers follow the order of the messages: "Sim" to removing the driver, which is asked
    // while prepare is still running, "Não" to the changed number, and "OK" to the missing driver.
    // The last step closes the dialog without sending.
    script.Press("Sim");
    script.Press("Não");
    script.Press("OK");
    script.Then([](QWidget& window) { Form(window).BtFechar->click(); });
    IssueManifest(load);
    EXPECT_THAT(script.told, ElementsAre("Selecione a UF do descarregamento", "Deseja realmente excluir esse condutor?",
                                         HasSubstr("Foi digitado um número diferente"), "Informe o(s) condutor(es)"));
    // Refusals happen before anything leaves the desk: no batch was sent and no row was written.
    EXPECT_THAT(authority.Requests(Service::MdfeBatch), IsEmpty());
    EXPECT_EQ(Committed("select count(*) from mdfe"), "0");
    EXPECT_THAT(script.unexpected, IsEmpty());
}

TEST_F(Manifests, AManifestIsClosedAndAnotherCancelledAndBothLeaveTheList) {
    Send();
    IssueManifest(Marked({orders::kCargoToFortaleza, orders::kCargoToAracati}));
    const std::string closed = ManifestKey();
    // The state is chosen by its text, not by position. findText gives -1 when the state is not
    // offered, which would leave none chosen and make the dialog refuse.
    Send([](ui::TFormMDFe& form) { form.CUFDest->setCurrentIndex(form.CUFDest->findText("PE")); });
    IssueManifest(Marked({orders::kCargoToRecife, orders::kInStateCompany}));
    const std::string cancelled = ManifestKey();
    ASSERT_NE(closed, cancelled);

    MDFeDesk desk = Desk();
    ASSERT_EQ(manifests.RecordCount(), 2);
    manifests.Locate("CHAVE", closed);
    // Closing asks for a city from a list that has one entry for each of the two destinations. The
    // button is found by type alone, so the first push button of the window is the one pressed.
    script.Then([this](QWidget& window) {
        auto* list = window.findChild<QComboBox*>("Lista");
        ASSERT_TRUE(list);
        ASSERT_EQ(list->count(), 2);
        EXPECT_THAT(list->itemText(0).toStdString(), testing::StartsWith("2304400 | "));
        list->setCurrentIndex(0);
        KeepPicture(window);
        window.findChild<QPushButton*>()->click();
    });
    script.Press("OK");
    CloseManifest(desk);
    EXPECT_EQ(Recorded(closed), "ENCERRADO");
    EXPECT_EQ(authority.Document(closed)->state, sandbox::DocumentRecord::Closed);
    // The closed manifest has left the list, which shows that CloseManifest ran the requery
    // callback.
    ASSERT_EQ(manifests.RecordCount(), 1);

    manifests.Locate("CHAVE", cancelled);
    Type("CARGA DEVOLVIDA AO REMETENTE");
    script.Press("OK");
    CancelManifest(desk);
    EXPECT_EQ(Recorded(cancelled), "CANCELADO");
    EXPECT_EQ(authority.Document(cancelled)->state, sandbox::DocumentRecord::Cancelled);
    EXPECT_TRUE(manifests.IsEmpty());
    const std::vector<std::string> told = Told();
    // The three entries are the result of the closing, the title of the justification prompt and
    // the result of the cancellation. The choice of a city adds none.
    ASSERT_THAT(told, SizeIs(3));
    EXPECT_THAT(told[0], HasSubstr("Tipo de Evento: 110112"));
    EXPECT_EQ(told[1], "Cancelamento de MDF-e/Justificativa");
    EXPECT_THAT(told[2], HasSubstr("Chave: " + cancelled + "\nTipo de Evento: 110111"));
    EXPECT_THAT(script.unexpected, IsEmpty());
}

TEST_F(Manifests, TheAnswerToldAndActedOnIsTheOneAboutTheCancelledManifest) {
    Send();
    IssueManifest(Marked({orders::kCargoToFortaleza, orders::kCargoToAracati}));
    const std::string key = ManifestKey();
    ASSERT_EQ(key.size(), 44u);
    // The authority speaks of another manifest first, and of this one after.
    std::string other = key;
    // Position 30 lies within the document number, which takes positions 25 to 33. The other key
    // therefore differs from the real one in a single digit: a 9 becomes 8, and any other digit
    // becomes 9.
    other[30] = other[30] == '9' ? '8' : '9';
    authority.Inject(Service::MdfeEvent,
                     {Fault::Edit, 0, "", 1, {}, [other](std::string envelope) {
                          // The search starts at the reply element, so the foreign answer lands
                          // just before the first real infEvento. Both speak of event 110111, and
                          // the manifest's key is what tells them apart. Code that took the first
                          // answer would see a rejection and leave the row AUTORIZADO.
                          const std::size_t at = envelope.find("<infEvento", envelope.find("<retEventoMDFe"));
                          return envelope.insert(at,
                                                 fmt::format("<infEvento><tpAmb>2</tpAmb><verAplic>SANDBOX-1</verAplic>"
                                                             "<cOrgao>24</cOrgao><cStat>573</cStat><xMotivo>Rejeicao: "
                                                             "Duplicidade de evento</xMotivo><chMDFe>{}</chMDFe>"
                                                             "<tpEvento>110111</tpEvento></infEvento>",
                                                             other));
                      }});
    MDFeDesk desk = Desk();
    manifests.Locate("CHAVE", key);
    Type("CARGA DEVOLVIDA AO REMETENTE");
    script.Press("OK");
    CancelManifest(desk);

    EXPECT_EQ(authority.Document(key)->state, sandbox::DocumentRecord::Cancelled);
    EXPECT_EQ(Recorded(key), "CANCELADO");
    const std::vector<std::string> told = Told();
    ASSERT_THAT(told, SizeIs(2));
    EXPECT_THAT(told[1], HasSubstr("Chave: " + key + "\nTipo de Evento: 110111"));
    EXPECT_THAT(script.unexpected, IsEmpty());
}

TEST_F(Manifests, ARefreshThatFailsKeepsTheRowAndAFailedQueryOrPrintDoesNotLoseTheManifest) {
    // The authority authorises the manifest, then its situation is lost and the DAMDFE cannot be printed.
    mdfePrinter.FastFile = host.folder.Path("Report/nenhum.fr3");
    Send();
    // One "OK" for the lost query and one for the failed print. They are separate messages, and
    // each must still say that the manifest was authorised and give its key.
    script.Press("OK");
    script.Press("OK");
    const DataSet& load = Marked({orders::kCargoToFortaleza, orders::kCargoToAracati});
    // Injected after the notes are issued and just before the manifest is, so that the loss falls
    // on the query that follows the authorisation.
    authority.Inject(Service::MdfeSituation, {.kind = Fault::Drop});
    IssueManifest(load);
    const std::string key = ManifestKey();
    ASSERT_EQ(key.size(), 44u);
    EXPECT_THAT(Told(), ElementsAre(AllOf(HasSubstr("foi autorizado, chave " + key), HasSubstr("consulta")),
                                    AllOf(HasSubstr("foi autorizado, chave " + key), HasSubstr("DAMDFE"))));
    // The authorisation counts from the authority's answer to the batch: status, protocol and
    // counter are all stored although both later steps failed.
    EXPECT_EQ(Recorded(key), "AUTORIZADO");
    EXPECT_EQ(Recorded(key, "protocolo"), authority.Document(key)->protocolNumber);
    EXPECT_EQ(Committed("select numero_mdfe from emitente_nfe where razao starting 'ATLANTICO'"),
              std::to_string(kNextManifest));

    MDFeDesk desk = Desk();
    authority.Inject(Service::MdfeSituation, {.kind = Fault::Drop});
    // Here the lost answer comes out of RefreshManifest as an exception, while during the issue it
    // became a message. The row keeps its earlier status.
    EXPECT_THAT(test::Raised<std::exception>([&] { RefreshManifest(desk); }), testing::Not(IsEmpty()));
    EXPECT_EQ(Recorded(key), "AUTORIZADO");
    // The fault was spent on the previous call, so this query gets through. It must update the
    // existing row and not add a second one.
    RefreshManifest(desk);
    EXPECT_EQ(Recorded(key, "count(*)"), "1");

    mdfePrinter.FastFile = host.folder.Path("Report/DAMDFe_Retrato.fr3");
    const auto printed = platform::ListFiles(printFolder).size();
    PrintManifest(desk);
    EXPECT_EQ(platform::ListFiles(printFolder).size(), printed + 1);
    // With the stored XML moved away, printing and refreshing each stop with a message of their
    // own, in the order checked below.
    platform::RenameFile(saveFolder + "MDFe/" + key + "-MDFe.xml", saveFolder + key + ".bak");
    script.Press("OK");
    PrintManifest(desk);
    script.Press("OK");
    RefreshManifest(desk);
    EXPECT_THAT(Told(), ElementsAre("Arquivo não encontrado ou é de outro emitente", "Arquivo não encontrado"));
    EXPECT_THAT(script.unexpected, IsEmpty());
}

TEST_F(Manifests, AStoredManifestIsImportedWithTheWordThatTheAuthorityGivesNow) {
    Send();
    IssueManifest(Marked({orders::kCargoToFortaleza, orders::kCargoToAracati}));
    const std::string key = ManifestKey();
    ASSERT_EQ(key.size(), 44u);
    const char* columns =
        "numero || ' ' || uf_descarregamento || ' ' || cpf_motorista || ' ' || protocolo || ' ' || total";
    // Taken before the row is deleted, to compare with what the import rebuilds. Status is left
    // out because it is expected to change.
    const std::string issued = Recorded(key, columns);
    ASSERT_FALSE(issued.empty());

    // Closed after it was stored: the file still holds the authorisation, the authority no longer does.
    MDFeDesk desk = Desk();
    manifests.Locate("CHAVE", key);
    script.Then([](QWidget& window) {
        window.findChild<QComboBox*>("Lista")->setCurrentIndex(0);
        window.findChild<QPushButton*>()->click();
    });
    script.Press("OK");
    CloseManifest(desk);
    ASSERT_EQ(authority.Document(key)->state, sandbox::DocumentRecord::Closed);
    // With the row gone, the import has to rebuild it from the file. Told hands over the messages
    // gathered so far and clears them, so the check after the import sees new ones only.
    sandbox::ExecuteOn(host.file, "delete from mdfe");
    Told();

    int queries = 0;
    // The callback is replaced by a counter, to check that the import asks for the list again
    // exactly once.
    desk.requery = [&] { ++queries; };
    ImportMDFeFromXml(desk, saveFolder + "MDFe/" + key + "-MDFe.xml");
    EXPECT_EQ(Recorded(key, columns), issued);
    EXPECT_EQ(Recorded(key), "ENCERRADO");
    EXPECT_EQ(Committed("select count(*) from mdfe"), "1");
    EXPECT_EQ(queries, 1);
    EXPECT_THAT(Told(), IsEmpty());
    EXPECT_THAT(script.unexpected, IsEmpty());
}

TEST_F(Manifests, AnEventWhoseAnswerIsLostForeignOrNoProofIsAskedOfTheAuthorityAndRecordedAsItSays) {
    // The authority carries out each event, and what comes back is lost, empty, of another manifest, or a registration
    // whose protocol is none: the clerk is told, the manifest's row takes the authority's word on it, and the event
    // is not sent again.
    const auto nProt = [](std::string number) {
        return Fault{.kind = Fault::Edit, .edit = [number](std::string envelope) {
                         const std::size_t at = envelope.find("<nProt>", envelope.find("<retEventoMDFe"));
                         const std::size_t end = envelope.find("</nProt>", at);
                         return envelope.replace(at, end - at, "<nProt>" + number);
                     }};
    };
    // The rounds share one database and one authority, so each uses orders that no other round
    // has. The destination is given because a load may offer more than one state.
    const struct {
        std::initializer_list<int> load;
        const char* destination;
        bool close;
        Fault fault;
        const char* recorded;
    } cases[] = {
        {{orders::kCargoToFortaleza, orders::kCargoToAracati}, "CE", false, {.kind = Fault::Drop}, "CANCELADO"},
        {{orders::kCargoToRecife, orders::kInStateCompany}, "PE", true, nProt("13226000000001"), "ENCERRADO"},
        {{orders::kInterstateCompany, orders::kSimplesInterstate}, "CE", false, {.kind = Fault::Foreign}, "CANCELADO"},
        {{orders::kInStatePerson, orders::kSimplesInState}, "RN", false, {.kind = Fault::NoResult}, "CANCELADO"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.recorded + std::string(" ") + each.destination);
        Send([destination = each.destination](ui::TFormMDFe& form) {
            form.CUFDest->setCurrentIndex(form.CUFDest->findText(destination));
        });
        IssueManifest(Marked(each.load));
        const std::string key = ManifestKey();
        ASSERT_EQ(Recorded(key), "AUTORIZADO");
        Told();
        MDFeDesk desk = Desk();
        manifests.Locate("CHAVE", key);
        // The baseline for the check that the event went out once: earlier rounds have already
        // sent theirs.
        const std::size_t sent = authority.Requests(Service::MdfeEvent).size();
        authority.Inject(Service::MdfeEvent, each.fault);
        if (each.close) {
            script.Then([](QWidget& window) {
                window.findChild<QComboBox*>("Lista")->setCurrentIndex(0);
                window.findChild<QPushButton*>()->click();
            });
        } else {
            Type("CARGA DEVOLVIDA AO REMETENTE");
        }
        // The failure, then the authority's word on the manifest.
        script.Press("OK");
        script.Press("OK");
        // Whatever happens to the answer, the operation must end normally. An exception would
        // appear here as its text in place of "nothing was raised".
        EXPECT_EQ(test::Raised([&] { each.close ? CloseManifest(desk) : CancelManifest(desk); }), "nothing was raised");
        EXPECT_EQ(authority.Document(key)->state,
                  each.close ? sandbox::DocumentRecord::Closed : sandbox::DocumentRecord::Cancelled);
        EXPECT_EQ(Recorded(key), each.recorded);
        const std::vector<std::string> told = Told();
        // A closing tells two things, the failure and the authority's word. A cancellation has the
        // title of the justification prompt before them, hence three. Counting from the end finds
        // the failure in both cases.
        ASSERT_THAT(told, SizeIs(each.close ? 2 : 3));
        EXPECT_THAT(told[told.size() - 2], AnyOf(HasSubstr("consulte a situação do MDF-e"),
                                                 HasSubstr("O WebService não respondeu sobre o evento enviado.")));
        EXPECT_THAT(told.back(), HasSubstr(std::string("SEFAZ: ") + (each.close ? "Encerramento" : "Cancelamento")));
        EXPECT_EQ(authority.Requests(Service::MdfeEvent).size(), sent + 1);
        // An event file kept on disk must not hold the altered protocol. The "<" after the digits
        // makes the match end where the number ends, so a longer number that begins with the same
        // digits would not count.
        for (const std::string& file : platform::ListFiles(saveFolder)) {
            if (platform::Contains(file, "procEventoMDFe")) {
                EXPECT_THAT(platform::ReadFile(saveFolder + file), testing::Not(HasSubstr("13226000000001<")));
            }
        }
    }
    EXPECT_THAT(script.unexpected, IsEmpty());
}

TEST_F(Manifests, AShortCancellationJustificationIsToldBeforeAnythingIsSent) {
    Send();
    IssueManifest(Marked({orders::kCargoToFortaleza, orders::kCargoToAracati}));
    const std::string key = ManifestKey();
    ASSERT_EQ(key.size(), 44u);
    MDFeDesk desk = Desk();
    manifests.Locate("CHAVE", key);
    // The length is taken without the outer spaces: 13 characters typed, 9 counted, and at least
    // 15 required. The refusal quotes the 9.
    Type("  DEVOLVIDA  ");
    script.Press("OK");
    // Asked again with what was typed, to be mended; the clerk gives up.
    Mend("  DEVOLVIDA  ", "  DEVOLVIDA  ");
    script.Press("OK");
    Cancel();
    CancelManifest(desk);

    EXPECT_EQ(authority.Document(key)->state, sandbox::DocumentRecord::Authorised);
    EXPECT_EQ(Recorded(key), "AUTORIZADO");
    // The row is still in the list because nothing was cancelled, so its number can be read from
    // the current record.
    const std::string refusal = "A justificativa do cancelamento do MDF-e nº " +
                                manifests.Current().AsString("NUMERO") + " (chave " + key +
                                ") deve ter de 15 a 255 caracteres; o texto digitado tem 9.";
    const std::vector<std::string> told = Told();
    // The title and the refusal come twice because the text was sent back unchanged. The second
    // attempt is checked like the first.
    EXPECT_THAT(told, ElementsAre("Cancelamento de MDF-e/Justificativa", refusal, "Cancelamento de MDF-e/Justificativa",
                                  refusal));
    EXPECT_THAT(script.unexpected, IsEmpty());
}

} // namespace
} // namespace emissor::desk
