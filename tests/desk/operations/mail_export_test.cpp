// The mail of a note to its recipient, and the export of the listed notes' files: the month archive, alone and
// mailed, and the copy to a folder.
#include "desk/data/host_settings.h"
#include "desk/operations/component_setup.h"
#include "desk/operations/correction_letter.h"
#include "desk/operations/export_nfe.h"
#include "desk/operations/mail_nfe.h"
#include "desk/operations/nfe_operations.h"
#include "desk/rules/month_archive.h"
#include "desk/ui/combo_box_xp.h"
#include "desk/ui/form_carta_correcao.h"
#include "desk/ui/form_eventos.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/text.h"
#include "sandbox/mail/mail_server.h"
#include "support/pdf.h"
#include "support/raised.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>

namespace emissor::desk {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// A name is trimmed, put in capitals and given its extension, and a text that could point
// elsewhere yields nothing instead of being repaired.
TEST(MonthArchiveName, IsTheMonthInCapitalsAndNeverLeavesTheFolder) {
    EXPECT_EQ(MonthArchiveName("maio"), "MAIO.rar");
    // An extension that was typed is kept and not doubled. It is put in capitals with the rest,
    // while the added one is in small letters.
    EXPECT_EQ(MonthArchiveName("maio.rar"), "MAIO.RAR");
    // The capitals have to cover accented letters too: ç becomes Ç.
    EXPECT_EQ(MonthArchiveName("Março"), "MARÇO.rar");
    EXPECT_EQ(MonthArchiveName(" maio "), "MAIO.rar");
    EXPECT_EQ(MonthArchiveName("\tmaio.rar "), "MAIO.RAR");
    // Blank texts, parent folders, both kinds of slash, a drive letter with or without a slash,
    // and a line break inside the name.
    for (const char* refused : {"", "   ", "../maio", "..", "a/b", "c:\\maio", "C:maio", "ma\nio"})
        EXPECT_EQ(MonthArchiveName(refused), std::nullopt) << refused;
}

// A number is checked for its value but kept as typed: "5" and "05" name two different archives.
TEST(MonthArchiveName, TakesAMonthTypedAsItsNumberOnlyFromOneToTwelve) {
    EXPECT_EQ(MonthArchiveName("5"), "5.rar");
    EXPECT_EQ(MonthArchiveName("05"), "05.rar");
    EXPECT_EQ(MonthArchiveName("12.rar"), "12.RAR");
    // "0005" is refused although its value is 5, so the length counts as well. The last text has
    // 30 digits, more than a 64-bit integer can hold, and must be refused rather than wrap round
    // to some month.
    for (const char* refused : {"0", "00", "13", "13.rar", "99", "0005", "123456789012345678901234567890"})
        EXPECT_EQ(MonthArchiveName(refused), std::nullopt) << refused;
}

// Adds a local mail server and both mail accounts to the desk. Notes are issued first, then listed
// with Notes(), and only then mailed or exported. Mail leaves on a thread of its own, so its
// arrival has to be waited for.
class MailAndExport : public NFeOperationsTest {
protected:
    MailAndExport() {
        // The mail server's certificate comes from this same issuer, so a client that trusts this
        // root can verify the TLS connection.
        platform::WriteFileWhole(host.folder.Path("mail-ca.pem"), issuer.RootPem());
        HostIni().WriteString("Sefaz", "TrustedRoots", host.folder.Path("mail-ca.pem"));
        HostIni().WriteString("General", "Archiver", EMISSOR_RAR);
        // Both accounts start out the same, on the same server. A test that needs them to differ
        // overwrites one of the keys afterwards.
        for (const char* account : {"DocumentMailAccount", "ArchiveMailAccount"}) {
            HostIni().WriteString(account, "Host", "127.0.0.1");
            HostIni().WriteString(account, "Port", std::to_string(mailServer.Port()));
            HostIni().WriteString(account, "User", sandbox::MailServer::kUser);
            // The settings hold only the name of an environment variable. The password itself is
            // put into that variable below.
            HostIni().WriteString(account, "PasswordVariable", "EMISSOR_TEST_MAIL_PASSWORD");
            HostIni().WriteString(account, "SenderAddress", "nfe@atlantico.example");
            HostIni().WriteString(account, "SenderName", "Atlântico Peças");
        }
        setenv("EMISSOR_TEST_MAIL_PASSWORD", mailServer.Password().c_str(), 1);
        deskComponent.Configuracoes.Geral.PathSalvar = saveFolder;
    }
    // The environment belongs to the whole process, so the variable is removed before the next
    // test runs.
    ~MailAndExport() override { unsetenv("EMISSOR_TEST_MAIL_PASSWORD"); }

    // Lists the notes at each call, so a test has to issue its notes before it asks for the
    // export.
    ListedNFeExport Export() { return {desk_, Notes(), rowsDone}; }

    /// A correction letter for the listed note, registered and stored, as the clerk sends it.
    void CorrectTheListedNote() {
        // Fills notes, which is handed to the sending below. The three steps that follow answer
        // the question, the dialog and the closing message, in that order.
        Notes();
        script.Press("Sim");
        script.Then([](QWidget& window) {
            auto& dialog = dynamic_cast<ui::TFormCartaCorrecao&>(window);
            dialog.MCorrecao->insertPlainText("O PESO BRUTO CORRETO DOS VOLUMES E 12,5 KG");
            dialog.BtEnviar->click();
        });
        script.Press("OK");
        SendCorrectionLetter(Desk(), notes);
    }

    /// The names inside a tar archive.
    static std::vector<std::string> Contents(const std::string& archive) {
        // The archives are read with tar in spite of their .rar names, so the archiver set up for
        // these tests must write that format.
        const auto listed = platform::RunProgram({"tar", "-tf", archive});
        EXPECT_EQ(listed.exitStatus, 0) << listed.errors;
        return platform::SplitLines(listed.output);
    }

    /// The desk does not wait for its mail thread; the test does, for as long as a slow machine may need.
    std::vector<sandbox::ReceivedMail> Received(std::size_t count) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        // Events are processed while waiting, so that work the mail thread leaves to the main
        // thread can run. When the time is up, whatever has arrived is returned, which is why
        // callers check the count before they index.
        while (mailServer.MessageFiles().size() < count && std::chrono::steady_clock::now() < deadline) {
            QCoreApplication::processEvents();
            std::this_thread::yield();
        }
        return mailServer.Messages();
    }

    // As a member it is running before the constructor's body asks for its port and password.
    sandbox::MailServer mailServer{issuer.IssueServer(), host.folder.Path("mail")};
    QProgressBar rowsDone;
    NFeDesk desk_ = Desk();
};

// Follows one note from its issue to the customer's mailbox and checks the headers, the text and
// both attachments.
TEST_F(MailAndExport, TheNoteGoesToItsRecipientWithItsSignedXmlAndADanfeOfItsKey) {
    const std::string key = Issue(sandbox::orders::kInStateCompany);
    Notes();
    MailSelectedNFe(desk_, notes, sandbox::kNormalEmitter.legalName);
    EXPECT_THAT(script.unexpected, IsEmpty());
    // Mailing leaves a -Bck.xml file beside the stored note. A mailing that is stopped early must
    // not, as the test with the missing address checks.
    EXPECT_TRUE(platform::FileExists(saveFolder + key + "-Bck.xml"));

    const auto received = Received(1);
    ASSERT_EQ(received.size(), 1u);
    const sandbox::ReceivedMail& mail = received[0];
    EXPECT_EQ(mail.Header("Subject"), "NF-e Emitida por " + std::string(sandbox::kNormalEmitter.legalName));
    EXPECT_THAT(mail.Header("To"), HasSubstr("compras@ciclooeste.example"));
    EXPECT_EQ(mail.Header("Disposition-Notification-To"), "nfe@atlantico.example");
    EXPECT_THAT(mail.Header("Delivered-To"), HasSubstr("nfe@atlantico.example"));
    EXPECT_EQ(mail.Header("Cc"), "nfe@atlantico.example");
    // A note goes out without a priority, unlike the month archive, which is marked as high.
    EXPECT_EQ(mail.Header("X-Priority"), "");
    EXPECT_THAT(mail.body, HasSubstr("Chave: " + key));
    EXPECT_THAT(mail.body, HasSubstr("Mensagem automática. Não retornar"));
    ASSERT_EQ(mail.attachments.size(), 2u);
    EXPECT_EQ(mail.attachments[0].first, key + "-nfe.xml");
    // The signature is checked on the bytes that arrived, so any change made on the way, such as a
    // converted line ending, would show here.
    EXPECT_TRUE(Verifies(mail.attachments[0].second));
    EXPECT_EQ(mail.attachments[1].first, key + "-nfe.pdf");
    // The PDF reader takes a path, so the attachment is written to a file first. Its barcode must
    // hold the key of this very note.
    platform::WriteFileWhole(host.folder.Path("mailed.pdf"), mail.attachments[1].second);
    EXPECT_THAT(test::Pdf(host.folder.Path("mailed.pdf")).Barcodes(), testing::Contains(key));
}

TEST_F(MailAndExport, AnEventGoesAloneWithItsPdfWhateverTheBatchHeldBefore) {
    const std::string key = Issue(sandbox::orders::kInStateCompany);
    CorrectTheListedNote();
    // Leaves a foreign event in the component's batch, as an earlier operation might. If mailing
    // added to the batch instead of starting afresh, 999 would show up in an attachment's name or
    // as one attachment more.
    deskComponent.EventoNFe.Evento.NewItem().InfEvento.Id = "ID110110999";

    // Picks the first event listed, the letter just registered. The print button is what confirms
    // the choice in this dialog.
    script.Then([](QWidget& window) {
        auto& dialog = dynamic_cast<ui::TFormEventos&>(window);
        dialog.CEventos->setCurrentIndex(0);
        dialog.BtImprimir->click();
    });
    MailNoteEvent(desk_, notes, sandbox::kNormalEmitter.legalName);
    EXPECT_THAT(script.unexpected, IsEmpty());
    const auto received = Received(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_THAT(received[0].body, HasSubstr("Chave: " + key));
    ASSERT_EQ(received[0].attachments.size(), 2u);
    EXPECT_THAT(received[0].attachments[0].first, HasSubstr("procEventoNFe.xml"));
    EXPECT_TRUE(Verifies(received[0].attachments[0].second, "infEvento"));
    EXPECT_THAT(received[0].attachments[1].first, HasSubstr("-procEventoNFe.pdf"));
    EXPECT_THAT(received[0].attachments[1].first, testing::Not(HasSubstr("999")));
}

// The file has the right name but holds a note instead of an event. That must be noticed when it
// is read, before any mail is made.
TEST_F(MailAndExport, AStoredEventFileThatHoldsNoEventIsToldAndNotMailed) {
    const std::string key = Issue(sandbox::orders::kInStateCompany);
    CorrectTheListedNote();
    std::string stored;
    for (const std::string& file : platform::ListFiles(saveFolder))
        if (file.ends_with("-procEventoNFe.xml"))
            stored = saveFolder + file;
    // Without a file found, the write below would go to an empty path and the test would prove
    // nothing.
    ASSERT_FALSE(stored.empty());
    // The letter's file, overwritten by what is no event.
    platform::WriteFileWhole(stored, platform::ReadFile(saveFolder + key + "-nfe.xml"));
    // Takes away the messages shown so far, those of the correction letter, so that the check
    // below sees only what the mailing says.
    Told();

    script.Then([](QWidget& window) {
        auto& dialog = dynamic_cast<ui::TFormEventos&>(window);
        dialog.CEventos->setCurrentIndex(0);
        dialog.BtImprimir->click();
    });
    script.Press("OK");
    MailNoteEvent(desk_, notes, sandbox::kNormalEmitter.legalName);
    EXPECT_THAT(Told(), ElementsAre("O arquivo " + platform::FileName(stored) + " não contém um evento"));
    // The batch must be left empty, so that nothing of the failed reading is carried into the next
    // operation.
    EXPECT_THAT(deskComponent.EventoNFe.Evento, IsEmpty());
    EXPECT_THAT(script.unexpected, IsEmpty());
    EXPECT_THAT(mailServer.MessageFiles(), IsEmpty());
}

// The server holds the message while the component is destroyed. The test then checks that closing
// did not wait for it, and that the later refusal goes to the log and not to a window.
TEST_F(MailAndExport, ADeskClosedWhileItsMailGoesOutNeitherWaitsNorShowsAndTheFailureIsLogged) {
    const std::string key = Issue(sandbox::orders::kInStateCompany);
    // The note keeps its customer, but the address now leads to a mailbox that the server refuses,
    // which makes the delivery fail after the desk is gone.
    sandbox::ExecuteOn(host.file,
                       "update clientes set e_mail = 'unknown@ciclooeste.example' where cpf_cnpj = "
                       "(select cnpj from nfe where chave = ?)",
                       {{.value = key}});
    Notes();
    // A desk of its own, configured as the desk window configures its component, which closes with it.
    auto component = std::make_unique<sefaz::TNFeComponent>(World());
    // The log entry is expected to name the window, so the window needs a title first.
    window->setWindowTitle("Emissão NF-e");
    ConfigureNFeComponent(*component, host.database, sandbox::kNormalEmitter.legalName, window.get());
    component->Configuracoes.Geral.PathSalvar = saveFolder;
    // Held before the mail is sent, so the message is certain to be still on its way when the
    // component closes.
    mailServer.Hold();
    MailSelectedNFe({host.database, *component, printer, openDialog, window.get()}, notes,
                    sandbox::kNormalEmitter.legalName);
    // Ties the fixture's printer and component to each other again, so that the printer is not
    // left with a component about to be destroyed.
    printer.SetNFeComponent(&deskComponent);
    deskComponent.SetDANFE(&printer);

    // The server holds the message, which only a closing that waited would never see released.
    std::promise<void> closed;
    std::atomic<bool> released = false;
    // Releases the server once closing is done, or after a minute if it hangs. A closing that
    // waits for its mail thus ends as a failed check and not as a test that never returns.
    const std::jthread releaser([&, closing = closed.get_future()] {
        closing.wait_for(std::chrono::minutes(1));
        // Set before the release, so a closing that could only go on because of the release is
        // bound to find it true.
        released = true;
        mailServer.Release();
    });
    // Destroys the component with its mail still held. The flag checked next must still be false,
    // which shows that closing did not need the server.
    component.reset();
    EXPECT_FALSE(released);
    closed.set_value();

    const std::string log = host.folder.Path("KVTError.log");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!platform::FileExists(log) && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents();
        std::this_thread::yield();
    }
    ASSERT_TRUE(platform::FileExists(log));
    // The log is written in Windows-1252 and the expected title is UTF-8, so the ã would not match
    // without the conversion.
    EXPECT_THAT(platform::Windows1252ToUtf8(platform::ReadFile(log)),
                AllOf(HasSubstr("ESmtpError"), HasSubstr("No such mailbox"), HasSubstr("Emissão NF-e")));
    EXPECT_THAT(script.told, IsEmpty());
    EXPECT_THAT(script.unexpected, IsEmpty());
}

// The whole-catalogue order belongs to a customer without an e-mail address. The missing backup
// file shows that the address is checked first.
TEST_F(MailAndExport, ANoteWhoseCustomerHasNoAddressStopsBeforeAnyFileIsTouched) {
    const std::string key = Issue(sandbox::orders::kWholeCatalogue);
    Notes();
    script.Press("OK");
    MailSelectedNFe(desk_, notes, sandbox::kNormalEmitter.legalName);
    EXPECT_THAT(script.told, ElementsAre("E-mail não cadastrado"));
    EXPECT_FALSE(platform::FileExists(saveFolder + key + "-Bck.xml"));
}

TEST_F(MailAndExport, TheMonthArchiveHoldsEveryStoredNoteAndReplacesTheOldOneOnlyWhenWhole) {
    const std::string first = Issue(sandbox::orders::kInStateCompany);
    const std::string second = Issue(sandbox::orders::kInStatePerson);
    // Stands in the way as last year's archive. Its text is not an archive at all, so a listing
    // that works afterwards proves that the file was replaced and not added to.
    platform::WriteFileWhole(saveFolder + "MAIO.rar", "the archive of last year");
    Type("maio");
    script.Press("OK");
    // With true the export ends at the archive. With false it goes on to ask for an address and
    // mails the file.
    ExportMonthArchive(Export(), true);
    // The label of the input window is recorded among the messages, so the prompt comes first and
    // the outcome second.
    EXPECT_THAT(script.told, ElementsAre("Especifique o Mês/Mês:", "Exportação concluída com êxito."));
    EXPECT_THAT(Contents(saveFolder + "MAIO.rar"),
                testing::UnorderedElementsAre(first + "-nfe.xml", second + "-nfe.xml"));
    // Kept byte by byte, to show after the failed run that the good archive was not touched.
    const std::string whole = platform::ReadFile(saveFolder + "MAIO.rar");

    // An archiver that fails leaves the month's archive as it was, and says which file did not go in.
    HostIni().WriteString("General", "Archiver", "false");
    Told();
    Type("maio");
    script.Press("OK");
    ExportMonthArchive(Export(), true);
    const auto told = Told();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_THAT(told[1], HasSubstr("não entrou no arquivo compactado"));
    EXPECT_EQ(platform::ReadFile(saveFolder + "MAIO.rar"), whole);
}

// The archiver is another program and would inherit the desk's environment. Both accounts'
// password variables must be taken out of it, while other variables stay.
TEST_F(MailAndExport, TheArchiverIsNotGivenTheMailPasswords) {
    Issue(sandbox::orders::kInStateCompany);
    const std::string seen = host.folder.Path("archiver-environment");
    const std::string archiver = host.folder.Path("reporting-rar");
    // Writes down the environment it was given, then hands over to the real archiver with the same
    // arguments, so the export itself still succeeds.
    platform::WriteFileWhole(archiver, "#!/bin/sh\nenv > '" + seen + "'\nexec '" EMISSOR_RAR "' \"$@\"\n");
    std::filesystem::permissions(archiver, std::filesystem::perms::owner_all);
    HostIni().WriteString("General", "Archiver", archiver);
    // Gives the archive's account a variable of its own, so that two different names have to be
    // removed and not just one.
    HostIni().WriteString("ArchiveMailAccount", "PasswordVariable", "EMISSOR_TEST_ARCHIVE_PASSWORD");
    setenv("EMISSOR_TEST_ARCHIVE_PASSWORD", "senha-do-arquivo", 1);
    // An ordinary variable that must come through. Without it, an empty environment would pass the
    // checks as well.
    setenv("EMISSOR_TEST_KEPT", "mantida", 1);
    Type("maio");
    script.Press("OK");
    ExportMonthArchive(Export(), true);
    unsetenv("EMISSOR_TEST_ARCHIVE_PASSWORD");
    unsetenv("EMISSOR_TEST_KEPT");

    EXPECT_THAT(script.told, ElementsAre("Especifique o Mês/Mês:", "Exportação concluída com êxito."));
    const std::string environment = platform::ReadFile(seen);
    EXPECT_THAT(environment, HasSubstr("EMISSOR_TEST_KEPT=mantida\n"));
    // Both variable names contain this word, so one check covers them. The two checks after it
    // look for the values, in case they were passed under another name.
    EXPECT_THAT(environment, testing::Not(HasSubstr("PASSWORD")));
    EXPECT_THAT(environment, testing::Not(HasSubstr(mailServer.Password())));
    EXPECT_THAT(environment, testing::Not(HasSubstr("senha-do-arquivo")));
}

// The export is asked to mail, yet only the month and one OK are queued: with nothing to pack, it
// must end before it asks for an address.
TEST_F(MailAndExport, WithNoStoredFileTheEarlierArchiveStaysAndNothingIsMailed) {
    const std::string key = Issue(sandbox::orders::kInStateCompany);
    platform::RemoveFile(saveFolder + key + "-NFe.xml");
    ASSERT_FALSE(platform::FileExists(saveFolder + key + "-NFe.xml"));
    platform::WriteFileWhole(saveFolder + "MAIO.rar", "the archive of last year");
    Type("maio");
    script.Press("OK");
    ExportMonthArchive(Export(), false);
    EXPECT_THAT(script.unexpected, IsEmpty());
    EXPECT_THAT(script.told,
                ElementsAre("Especifique o Mês/Mês:", "Nenhuma NF-e listada tem arquivo XML para exportar."));
    EXPECT_EQ(platform::ReadFile(saveFolder + "MAIO.rar"), "the archive of last year");
    EXPECT_THAT(mailServer.MessageFiles(), IsEmpty());
}

TEST_F(MailAndExport, AMonthThatIsBlankOrLeadsOutOfTheFolderIsRefused) {
    Issue(sandbox::orders::kInStateCompany);
    // A blank, a way up out of the folder, and a folder inside it.
    for (const char* month : {"  ", "../../maio", "abril/maio"}) {
        Type(month);
        script.Press("OK");
        ExportMonthArchive(Export(), true);
        // Told() hands over the messages and starts a new list, so each pass sees only its own.
        EXPECT_EQ(Told().back(), "Mês inválido") << month;
    }
    // A prompt that is cancelled ends the export quietly, without a message.
    Cancel();
    ExportMonthArchive(Export(), true);
    EXPECT_EQ(Told(), std::vector<std::string>{});
    EXPECT_FALSE(platform::FileExists(host.folder.Path("MAIO.rar")));
}

// Sends two archives one after the other, so that an attachment or subject left over from the
// first mail would show in the second.
TEST_F(MailAndExport, TheMailedArchiveCarriesOnlyItsOwnArchive) {
    Issue(sandbox::orders::kInStateCompany);
    for (const char* month : {"junho", "  julho "}) {
        Type(month);
        // The address is typed in mixed case and must arrive in small letters.
        Type("Contador@Escritorio.Example");
        script.Press("OK");
        ExportMonthArchive(Export(), false);
    }
    const auto received = Received(2);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].Header("Subject"), "Nf-e junho");
    // The spaces typed around the month are gone from the subject as well as from the file's name.
    EXPECT_EQ(received[1].Header("Subject"), "Nf-e julho");
    EXPECT_THAT(received[1].Header("To"), HasSubstr("contador@escritorio.example"));
    EXPECT_EQ(received[1].body, "Segue anexo NF-e(XML).\n");
    EXPECT_EQ(received[1].Header("X-Priority"), "2");
    EXPECT_EQ(received[1].Header("Importance"), "High");
    EXPECT_EQ(received[1].Header("Cc"), "");
    ASSERT_EQ(received[1].attachments.size(), 1u);
    EXPECT_EQ(received[1].attachments[0].first, "JULHO.rar");
    EXPECT_EQ(received[1].attachments[0].second, platform::ReadFile(saveFolder + "JULHO.rar"));
    EXPECT_TRUE(mailServer.SawLogin());
}

// With TLS switched off, logging in would send the password in the open, so both ways of mailing
// must stop before the login.
TEST_F(MailAndExport, WithoutTlsNeitherAccountOffersItsPassword) {
    const sandbox::MailServer plain(issuer.IssueServer(), host.folder.Path("plain"),
                                    sandbox::MailServer::Security::None);
    for (const char* account : {"DocumentMailAccount", "ArchiveMailAccount"}) {
        HostIni().WriteString(account, "Port", std::to_string(plain.Port()));
        HostIni().WriteString(account, "TLS", "0");
    }
    Issue(sandbox::orders::kInStateCompany);
    Notes();
    script.Press("OK");
    MailSelectedNFe(desk_, notes, sandbox::kNormalEmitter.legalName);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    // The note's mail fails on its own thread, and the message reaches the user only while the
    // main thread processes events.
    while (script.told.empty() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents();
    EXPECT_THAT(script.told,
                ElementsAre(AllOf(testing::StartsWith("SMTP ERROR: Login:"), HasSubstr("conexão segura"))));

    platform::WriteFileWhole(saveFolder + "JUNHO.rar", "archive");
    // Called directly, the archive's mail reports its failure to the caller as an exception, so
    // there is no window to wait for.
    EXPECT_THAT(
        test::Raised([&] { SendArchiveMail("junho", "contador@escritorio.example", saveFolder + "JUNHO.rar"); }),
        HasSubstr("conexão segura"));
    // Asked of the server itself: the message alone would not prove that no login was tried.
    EXPECT_FALSE(plain.SawLogin());
    EXPECT_THAT(plain.MessageFiles(), IsEmpty());
}

TEST_F(MailAndExport, TheListedNotesAreCopiedToTheChosenFolder) {
    const std::string key = Issue(sandbox::orders::kInStateCompany);
    const std::string folder = host.folder.Path("copias");
    platform::CreateFolders(folder);
    // An older copy is already there, so the test also shows that copying overwrites.
    platform::WriteFileWhole(folder + "/" + key + "-NFe.xml", "an older copy");
    script.Then([folder](QWidget& window) {
        auto& dialog = dynamic_cast<QFileDialog&>(window);
        dialog.setDirectory(QString::fromStdString(folder));
        dialog.selectFile(QString::fromStdString(folder));
        // accept is protected in QFileDialog, so it is invoked by name through the meta-object.
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    CopyListedNFe(Export());
    EXPECT_THAT(script.unexpected, IsEmpty());
    EXPECT_EQ(platform::ReadFile(folder + "/" + key + "-NFe.xml"), platform::ReadFile(saveFolder + key + "-NFe.xml"));

    // A copy that cannot be written is told by the note's file name.
    const std::string blocked = host.folder.Path("bloqueada");
    // A folder that bears the name of the copy makes writing fail, whatever rights the user
    // running the tests may have.
    platform::CreateFolders(blocked + "/" + key + "-NFe.xml");
    script.Then([blocked](QWidget& window) {
        auto& dialog = dynamic_cast<QFileDialog&>(window);
        dialog.setDirectory(QString::fromStdString(blocked));
        dialog.selectFile(QString::fromStdString(blocked));
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    script.Press("OK");
    CopyListedNFe(Export());
    const auto told = Told();
    ASSERT_FALSE(told.empty());
    EXPECT_THAT(told.back(), testing::StartsWith("Não foi possível copiar:\r"));
    EXPECT_THAT(told.back(), HasSubstr(key));
}

} // namespace
} // namespace emissor::desk
