// What the user is told, and what is kept, when a note is refused, cannot be sent, or is authorised but something
// after it fails.
#include "desk/data/orders.h"
#include "desk/operations/desk_test.h"
#include "desk/operations/issue_nfe.h"
#include "desk/ui/desk_work.h"
#include "desk/ui/form_nfe.h"
#include "desk/ui/service_call.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <fmt/format.h>

namespace emissor::desk {
namespace {

using sandbox::Fault;
using sandbox::Service;
using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
namespace orders = sandbox::orders;

// The emitter's row holds the last number used, so the note under test takes the one after it.
// Tests expect kNextNumber - 1 where the row must be untouched, and kNextNumber where the number
// is spent.
const int kNextNumber = sandbox::kNormalEmitter.lastNFeNumber + 1;

// A test first queues in script what is to happen in each window, in the order the windows appear,
// and only then calls Issue(), because the steps act on windows that open during that call. What
// was shown is read from script.told afterwards.
class IssueFailures : public DeskTest {
protected:
    // The order is read here, once, so the test that later cuts the database connection still has
    // an order to issue.
    IssueFailures() : orders_(QueryOrders(host.database, {.order = orders::kInStateCompany})) {}

    // The result of IssueNFe is dropped: these tests judge by the messages, the committed rows and
    // the files.
    void Issue() {
        IssueNFe({.mainDatabase = host.database,
                  .supportDatabase = support,
                  .legalName = sandbox::kNormalEmitter.legalName,
                  .orders = orders_,
                  .deskComponent = deskComponent,
                  .printer = printer,
                  .parent = window.get()});
    }

    /// Presses "Enviar" in the dialog, with the form as the test leaves it.
    void Send(std::function<void(ui::TFormNFe&)> prepare = {}) {
        // The step runs after Send has returned, so prepare is moved into it. What a test's own
        // lambda captures by reference must live until Issue() returns.
        script.Then([prepare = std::move(prepare)](QWidget& window) {
            auto& form = dynamic_cast<ui::TFormNFe&>(window);
            // Ticked, the DANFE is printed directly. Unticked, a preview window would open, and
            // the script would need one more step to answer it.
            form.CDanfe->setChecked(true);
            if (prepare)
                prepare(form);
            // The click comes last, so the form is sent as prepare left it. A zero timer started
            // in prepare cannot fire before the click's own work lets events run.
            form.BtCriar->click();
        });
    }

    /// Closes the dialog once it is back in front: after a failure it stays open for another try.
    void ThenClose() {
        // Queued only by tests whose note is not authorised. After an authorisation the dialog is
        // not expected back, even when a later step fails.
        script.Then([](QWidget& window) { dynamic_cast<ui::TFormNFe&>(window).BtFechar->click(); });
    }

    // Gives the emitter's last number, a space, and the order's number, which is 0 while the order
    // has no note. With a last number of 100, "100 0" means that nothing was spent and "101 101"
    // that both rows took the new number.
    std::string Numbers() const {
        return Committed("select numero_nfe from emitente_nfe where razao starting 'ATLANTICO'") + " " +
               Committed(
                   fmt::format("select numero_nfe from pedidos_mestre where pedido = {}", orders::kInStateCompany));
    }

    std::string NotesRecorded() const { return Committed("select count(*) from nfe"); }

    DataSet orders_;
};

// Both cases run on the same order and the same fixture, which works only because a failed send
// leaves the numbers as they were: the second pass expects the same "last number, 0" as the first.
TEST_F(IssueFailures, ARefusalOrADeadAuthorityIsShownAndNothingIsRecorded) {
    // The first case is an answer that refuses the note. The second drops the answer every time,
    // so repeating the call does not help.
    const std::pair<Fault, const char*> cases[] = {
        {{Fault::Verdict, 539, "Rejeição: Duplicidade de NF-e, com diferença na Chave de Acesso"},
         "Rejeição: Duplicidade de NF-e"},
        {{.kind = Fault::Drop, .times = Fault::kAlways}, "A resposta da SEFAZ não chegou"},
    };
    for (const auto& [fault, shown] : cases) {
        // A fault left over from the previous case could otherwise answer in place of this one.
        authority.ClearFaults();
        authority.Inject(Service::Batch, fault);
        Send();
        script.Press("OK");
        ThenClose();
        Issue();
        // The list of messages grows over both passes, so only its last entry belongs to this
        // case.
        EXPECT_THAT(script.told.back(),
                    AllOf(HasSubstr(shown), HasSubstr("Para mais informações fale com o Administrador do Sistema")));
        EXPECT_THAT(script.unexpected, IsEmpty());
        EXPECT_EQ(NotesRecorded(), "0");
        EXPECT_EQ(Numbers(), fmt::format("{} 0", kNextNumber - 1));
        EXPECT_THAT(platform::ListFiles(printFolder), IsEmpty());
    }
}

/// The authority authorises the note, and its protocol comes back changed: no proof, so the row, the numbers and the
/// stored note stay as they were, and the clerk is sent to the note's situation.
class ProtocolsThatAreNone : public IssueFailures,
                             public testing::WithParamInterface<std::pair<const char*, const char*>> {};

// The parameter is the opening tag with its new text, followed by a part of the message expected
// for it. One edit therefore serves for a wrong value, an empty one and a wrong environment.
TEST_P(ProtocolsThatAreNone, AreNeitherRecordedNorStoredAndTheClerkIsSentToTheSituation) {
    const auto [field, shown] = GetParam();
    const Fault fault{.kind = Fault::Edit, .edit = [field](std::string envelope) {
                          // The search starts at the protocol because a tag such as tpAmb can also
                          // stand earlier in the envelope, and that one must stay as it is.
                          const std::size_t start = envelope.find("<infProt");
                          // The fault is set on two services, and an answer that carries no
                          // protocol has to pass through unchanged.
                          if (start == std::string::npos)
                              return envelope;
                          // Keeps the tag alone: "<nProt>12426000000001" has its '>' at index 6,
                          // so the first 7 characters, "<nProt>", are taken. When the parameter is
                          // just the tag, nothing follows it and the element ends up empty.
                          const std::string tag = std::string(field).substr(0, std::string(field).find('>') + 1);
                          const std::size_t at = envelope.find(tag, start);
                          const std::size_t end = envelope.find('<', at + tag.size());
                          // Replaces the tag and its old text up to the next '<', so the closing
                          // tag stays and the XML remains well formed.
                          return envelope.replace(at, end - at, field);
                      }};
    // The note is authorised in the answer to the batch or to the receipt, whichever carries its protocol.
    authority.Inject(Service::Batch, fault);
    authority.Inject(Service::Receipt, fault);
    Send();
    script.Press("OK");
    ThenClose();
    Issue();
    EXPECT_THAT(script.told.back(), AllOf(HasSubstr(shown), HasSubstr("consulte a situação da NF-e")));
    EXPECT_THAT(script.unexpected, IsEmpty());
    EXPECT_EQ(NotesRecorded(), "0");
    EXPECT_EQ(Numbers(), fmt::format("{} 0", kNextNumber - 1));
    EXPECT_THAT(platform::ListFiles(printFolder), IsEmpty());
    // The signed note may remain in the folder, but it must not hold a protocol that was not
    // accepted.
    for (const std::string& file : platform::ListFiles(saveFolder)) {
        if (platform::Contains(file, "-nfe.xml")) {
            EXPECT_THAT(platform::ReadFile(saveFolder + file), testing::Not(HasSubstr("<protNFe")));
        }
    }
}

// The first number has 14 digits where 15 are required, the second has none, and the third
// protocol is well formed but names environment 1 for a note sent to environment 2.
INSTANTIATE_TEST_SUITE_P(
    Authorisations, ProtocolsThatAreNone,
    testing::Values(std::pair{"<nProt>12426000000001", "\"12426000000001\" não é um protocolo (15 algarismos)"},
                    std::pair{"<nProt>", "\"\" não é um protocolo (15 algarismos)"},
                    std::pair{"<tpAmb>1", "no ambiente 1, e o documento foi enviado ao ambiente 2"}));

// The refusal has to come before anything is sent, so besides the unchanged rows the test asks
// that the authority received no request at all.
TEST_F(IssueFailures, ACertificateOfAnotherFirmSignsNothingAndTheAuthorityHearsNothing) {
    // Saved for the firm before the settings could tell: a certificate of another company that its password opens.
    sandbox::ExecuteOn(host.file, "update emitente_nfe set certificado_serie = ? where razao = ?",
                       {{.value = serido.SerialNumber()}, {.value = std::string(sandbox::kNormalEmitter.legalName)}});
    Send();
    script.Press("OK");
    ThenClose();
    Issue();
    ASSERT_EQ(script.told.size(), 1);
    // The message has to name the certificate's serial number and both CNPJs, the certificate's
    // and the emitter's, so that the clerk can see which two firms were mixed up.
    EXPECT_THAT(script.told[0], AllOf(HasSubstr("CNPJ-Base do Emitente difere do CNPJ-Base do Certificado Digital"),
                                      HasSubstr(serido.SerialNumber()), HasSubstr(sandbox::kSimplesEmitter.cnpj),
                                      HasSubstr(sandbox::kNormalEmitter.cnpj)));
    EXPECT_THAT(authority.Requests(), IsEmpty());
    EXPECT_EQ(NotesRecorded(), "0");
    EXPECT_EQ(Numbers(), fmt::format("{} 0", kNextNumber - 1));
    EXPECT_THAT(script.unexpected, IsEmpty());
}

// The connection is cut inside the dialog step, since the dialog needs a working database to open.
// From then on the database name leads to a file that the test never creates.
TEST_F(IssueFailures, ADeadDatabaseStopsTheSendBeforeTheAuthorityHearsOfIt) {
    Send([&](ui::TFormNFe&) {
        host.database.CloseConnection();
        host.database.DatabaseName = host.folder.Path("perdido.fdb");
    });
    script.Press("OK");
    ThenClose();
    Issue();
    ASSERT_EQ(script.told.size(), 1);
    EXPECT_THAT(script.told[0], HasSubstr("perdido.fdb"));
    EXPECT_THAT(authority.Requests(), IsEmpty());
}

// The template path leads to a file that the test does not create, so printing fails after the
// authorisation. The row and both numbers must be kept all the same.
TEST_F(IssueFailures, AnAuthorisedNoteIsRecordedAndNumberedEvenWhenItsDanfeCannotBePrinted) {
    printer.FastFile = host.folder.Path("Report/DANFE.fr3");
    Send();
    script.Press("OK");
    Issue();
    // at(0) throws if nothing was authorised, so the test then fails here instead of reading past
    // the end of the list.
    const std::string key = authority.Documents().at(0).key;
    ASSERT_EQ(script.told.size(), 1);
    EXPECT_THAT(script.told[0], AllOf(HasSubstr(fmt::format("A NF-e {} foi autorizada, chave {}", kNextNumber, key)),
                                      HasSubstr("o DANFE não pôde ser impresso"), HasSubstr("DANFE.fr3")));
    EXPECT_EQ(Committed("select chave from nfe"), key);
    EXPECT_EQ(Numbers(), fmt::format("{} {}", kNextNumber, kNextNumber));
}

// The constraint turns away a row with a real note number, while reads and the updates of the
// other tables still work. Only the recording step fails.
TEST_F(IssueFailures, AnAuthorisedNoteThatCannotBeRecordedIsToldWithItsKey) {
    sandbox::ExecuteOn(host.file, "ALTER TABLE NFE ADD CONSTRAINT SEM_NOTAS CHECK (NUMERO < 0)");
    Send();
    script.Press("OK");
    Issue();
    const std::string key = authority.Documents().at(0).key;
    ASSERT_EQ(script.told.size(), 1);
    // The constraint's name in the message shows that the database's own error reaches the user,
    // next to the key needed to find the note again.
    EXPECT_THAT(script.told[0], AllOf(HasSubstr(fmt::format("A NF-e {} foi autorizada, chave {}", kNextNumber, key)),
                                      HasSubstr("não foi registrada"), HasSubstr("SEM_NOTAS")));
    EXPECT_EQ(NotesRecorded(), "0");
    // Its number is spent at the authority, so the next note must not ask for it again.
    EXPECT_EQ(Numbers(), fmt::format("{} {}", kNextNumber, kNextNumber));
    // Printing does not depend on the row: the DANFE comes out although the record failed.
    EXPECT_EQ(platform::ListFiles(printFolder).size(), 1);
}

TEST_F(IssueFailures, AnAuthorisedNoteWhoseDocumentCannotBeStoredIsStillRecordedAndNumbered) {
    Send([&](ui::TFormNFe& form) {
        // Once the note is signed and saved, and before its protocol comes, its file becomes a folder.
        QTimer::singleShot(0, &form, [&] {
            for (const std::string& name : platform::ListFiles(saveFolder))
                if (name.ends_with("-nfe.xml")) {
                    // The file must go before a folder can take its name. The inner folder keeps
                    // the new one from being empty, so it cannot be cleared away as an empty
                    // folder either.
                    platform::RemoveFile(saveFolder + name);
                    platform::CreateFolders(saveFolder + name + "/ocupado");
                }
        });
    });
    script.Press("OK");
    Issue();
    ASSERT_EQ(authority.Documents().size(), 1);
    EXPECT_EQ(Committed("select chave from nfe"), authority.Documents()[0].key);
    EXPECT_EQ(Numbers(), fmt::format("{} {}", kNextNumber, kNextNumber));
    ASSERT_EQ(script.told.size(), 1);
    // The failure is told by the name of the file, while the row and the numbers checked above are
    // complete.
    EXPECT_THAT(script.told[0], AllOf(HasSubstr("-nfe.xml"), HasSubstr("Para mais informações")));
    EXPECT_THAT(script.unexpected, IsEmpty());
}

// A second connection changes the emitter's rows and does not commit, so the desk's own update of
// the number meets a conflict after the note is authorised.
TEST_F(IssueFailures, ADeadlockOverTheNumbersIsToldAndNotSwallowed) {
    TQorIBDatabase colleague(host.database.Settings());
    TQorIBTransaction editing(&colleague);
    // The transaction stays open until the end of the test, and with it the hold on the rows
    // throughout Issue(). The update has no where clause, so it covers every emitter.
    editing.Direct().Execute("update emitente_nfe set fantasia = 'X'");
    Send();
    script.Press("OK");
    Issue();
    ASSERT_EQ(script.told.size(), 1);
    EXPECT_THAT(script.told[0], AllOf(HasSubstr("foi autorizada"), HasSubstr("número"), HasSubstr("deadlock")));
    EXPECT_EQ(NotesRecorded(), "1");
    // The order's number stays 0 too, although only the emitter's table was held: the two numbers
    // are kept together or not at all. The note's row, checked above, does not depend on them.
    EXPECT_EQ(Numbers(), fmt::format("{} 0", kNextNumber - 1));
}

// Tries a close and a second send from inside the first send, then checks that a single batch went
// out and a single note was recorded.
TEST_F(IssueFailures, WhileTheAuthorityIsCalledTheDialogNeitherClosesNorSendsAgain) {
    std::vector<bool> during;
    Send([&](ui::TFormNFe& form) {
        // This runs when the progress window first lets the screen paint, in the middle of the send.
        QTimer::singleShot(0, &form, [&] {
            form.reject();
            // The dialog is disabled at this moment, and a disabled Qt button ignores click(), so
            // no second send starts.
            form.BtCriar->click();
            during = {ui::ServiceCallRunning(), form.isVisible(), form.isEnabled()};
        });
    });
    // The refused close says why.
    script.Press("OK");
    Issue();
    // In order: a call is running, the dialog is still visible, and it is disabled. If the timer
    // had never fired, the list would be empty and fail here too.
    EXPECT_THAT(during, ElementsAre(true, true, false));
    EXPECT_THAT(script.told, Contains(ui::kCloseWaitsForWork));
    EXPECT_EQ(authority.Requests(Service::Batch).size(), 1);
    EXPECT_EQ(NotesRecorded(), "1");
    EXPECT_THAT(script.unexpected, IsEmpty());
}

} // namespace
} // namespace emissor::desk
