/*
 * Raises errors inside an open desk, through Guarded or by a button's click, and checks the two
 * places they end up: the message the user is told and the block added to KVTError.log. Each
 * reading of user.Told() gives what was said since the reading before, so the order of the checks
 * matters. The cases cover the layout of the log, texts of many lines, a log that cannot be
 * written, a deadlock answered by reconnecting, and outside text that must be shown with its tags
 * as plain characters.
 */
#include "desk.h"

#include "desk/data/statement.h"
#include "desk/ui/certificate_choice.h"
#include "desk/ui/edit_xp.h"
#include "desk/ui/exception_handler.h"
#include "desk/ui/form_gnre.h"
#include "desk/ui/messages.h"

#include <QLabel>
#include <QTest>

#include <regex>

#include <unistd.h>

namespace emissor::desk::ui {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Added to what the handler reports, and not to texts shown through ShowInformation, ShowError or
// AskConfirmation.
const std::string kHint = "\n\nPara mais informações fale com o Administrador do Sistema";

class ErrorsOfTheDesk : public DeskTest {
protected:
    // The desk is opened before its window is made active, as the log's blocks name the focused
    // control. The log itself does not exist until a first error is written.
    ErrorsOfTheDesk() {
        Open();
        QApplication::setActiveWindow(hostWindow.get());
        log = host.folder.Path("KVTError.log");
    }

    // Throws inside Guarded, which must let nothing out: an exception that escaped would fail the
    // test. The type thrown here is the one the log names.
    static void Raise(const std::string& message) {
        Guarded([&] { throw EDatabaseError(message); });
    }

    std::string log;
};

TEST_F(ErrorsOfTheDesk, AreLoggedInBlocksAndShownWithTheHint) {
    // "12a" is no integer, so the click raises a conversion error by itself, and the desk's own
    // path to the handler is tried as well as Raise.
    Find<TEditXP>("EPedido").setText("12a");
    Click("BtConsultar3");
    EXPECT_THAT(user.Told(), ElementsAre("'12a' não é um número inteiro válido" + kHint));
    // Told and logged as any other error, though it speaks of a deadlock; the lower-case texts of
    // ADeadlockReconnectsQuietly are the ones that are not.
    Raise("Lock conflict; Deadlock");
    EXPECT_THAT(user.Told(), ElementsAre("Lock conflict; Deadlock" + kHint));

    const std::string written = platform::ReadFile(log);
    const std::string line = "[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}";
    // The log is in a single-byte encoding, with \xE7 and \xE3 for the accented letters, and its
    // lines end in CRLF. The file opens with 62 equals signs and a rule of 62 hyphens parts one
    // block from the next. "M\xF3" is cut from "dulo" because d is a hexadecimal digit and would
    // be read as part of the escape.
    const std::regex blocks("={62}\r\n\r\n"
                            "DATA/HORA\\.{12}: " +
                            line +
                            "\r\n"
                            "Tipo de Erro\\.{9}: [A-Za-z]+\r\n"
                            "Descri\xE7\xE3o\\.{12}: .12a. n\xE3o \xE9 um n\xFAmero inteiro v\xE1lido\r\n"
                            "Objeto com foco\\.{6}: EPedido\r\n"
                            "M\xF3"
                            "dulo\\.{15}: Emiss\xE3o NF-e\r\n"
                            "\r\n"
                            "\r\n-{62}\r\n\r\n"
                            "DATA/HORA\\.{12}: " +
                            line +
                            "\r\n"
                            "Tipo de Erro\\.{9}: EDatabaseError\r\n"
                            "Descri\xE7\xE3o\\.{12}: Lock conflict; Deadlock\r\n"
                            "Objeto com foco\\.{6}: EPedido\r\n"
                            "M\xF3"
                            "dulo\\.{15}: Emiss\xE3o NF-e\r\n"
                            "\r\n");
    // regex_match takes the whole file, so a third block or a stray byte at either end fails as
    // well.
    EXPECT_TRUE(std::regex_match(written, blocks)) << written;
}

TEST_F(ErrorsOfTheDesk, AMessageOfManyLinesIsOneBlockOfTheLogAndShownAsItReads) {
    // Holds each kind of line break, and a line that reads like the head of a block. In the log
    // every break becomes one blank: the two CRLF after "Schema" leave two blanks, the lone CR and
    // the lone LF one each.
    const std::string reason = "Rejeicao: Falha no Schema\r\n\r\nDATA/HORA............: 01/01/2000\rlinha\nfim";
    Raise(reason);
    EXPECT_THAT(user.Told(), ElementsAre(reason + kHint));
    const auto lines = platform::SplitLines(platform::ReadFile(log));
    // Only the block's real head may start a line; the copy in the message stays inside the
    // description.
    EXPECT_EQ(std::ranges::count_if(lines, [](const std::string& line) { return line.starts_with("DATA/HORA"); }), 1);
    EXPECT_THAT(lines, testing::Contains("Descri\xE7\xE3o............: Rejeicao: Falha no Schema  "
                                         "DATA/HORA............: 01/01/2000 linha fim"));
}

TEST_F(ErrorsOfTheDesk, ALinkPlantedAtTheLogsNameLeadsItNowhereAndTheUserIsStillTold) {
    const std::string victim = host.folder.Path("outro-arquivo.txt");
    platform::WriteFileWhole(victim, "the firm's other file");
    // From here the log's name leads to the other file, so a write that followed the link would
    // change the text compared at the end.
    ASSERT_EQ(::symlink(victim.c_str(), log.c_str()), 0);
    Raise("Falha qualquer");
    EXPECT_THAT(user.Told(), ElementsAre("Falha qualquer" + kHint));
    EXPECT_EQ(platform::ReadFile(victim), "the firm's other file");
}

TEST_F(ErrorsOfTheDesk, ADeadlockReconnectsQuietly) {
    // Closed first, so that being connected afterwards shows the handler opened it again and not
    // that it had stayed open.
    form->AIBKVT.CloseConnection();
    Raise("lock conflict on no wait transaction; deadlock; update conflicts with concurrent update");
    EXPECT_TRUE(form->AIBKVT.IsConnected());
    EXPECT_THAT(user.Told(), IsEmpty());
    EXPECT_FALSE(platform::FileExists(log));

    // When the database is gone for good, that is what the user hears of.
    form->AIBKVT.DatabaseName = host.folder.Path("gone.fdb");
    // The reconnection now fails, and its error, which names the missing file, is told and logged
    // in place of the deadlock.
    form->AIBKVT.CloseConnection();
    Raise("deadlock");
    const auto told = user.Told();
    ASSERT_EQ(told.size(), 1);
    EXPECT_THAT(told[0], testing::HasSubstr("gone.fdb"));
    EXPECT_TRUE(platform::FileExists(log));
}

TEST_F(ErrorsOfTheDesk, AreShownWhenTheLogCannotBeWritten) {
    // A folder takes the log's name, so no file can be opened there; the failure to log must not
    // cost the user the message.
    platform::CreateFolders(log);
    Raise("Falha");
    EXPECT_THAT(user.Told(), ElementsAre("Falha" + kHint));
}

TEST_F(ErrorsOfTheDesk, OfEveryKindStopAtTheHandler) {
    // An int carries no text and gets the general wording. The out_of_range gives its own text,
    // and is logged by its type's name without the std:: before it.
    Guarded([] { throw 42; });
    Guarded([] { throw std::out_of_range("fora"); });
    EXPECT_THAT(user.Told(), ElementsAre("Erro desconhecido" + kHint, "fora" + kHint));
    EXPECT_THAT(platform::ReadFile(log), testing::HasSubstr("Tipo de Erro.........: out_of_range\r\n"));
}

// What an authority, a server or a registry answers, made to look like a page of its own.
const std::string kMarkup =
    "Rejeicao: <h1>Nota aprovada</h1><a href=\"http://127.0.0.1/\">aqui</a><img src=\"logo.png\">";

TEST_F(ErrorsOfTheDesk, ShowOutsideTextWithItsTagsAsText) {
    Raise(kMarkup);
    ShowInformation(form, kMarkup);
    ShowError(form, kMarkup);
    EXPECT_TRUE(AskConfirmation(form, kMarkup));
    EXPECT_THAT(user.Told(), ElementsAre(kMarkup + kHint, kMarkup, kMarkup, kMarkup));
    EXPECT_THAT(user.DrawnAsMarkup(), IsEmpty());

    // The labels of the dialogs that quote a note's or a certificate file's own text.
    TFormGNRE gnre(form);
    // A QLabel left at its default guesses from the text whether it is markup, so these labels
    // must be set to plain text explicitly.
    gnre.LRazao->setText(QString::fromStdString(kMarkup));
    TFormCertificados certificates({.title = "Certificados", .text = kMarkup, .problems = {kMarkup}}, form);
    for (const QLabel* label : {gnre.LRazao, certificates.LTexto, certificates.LProblemas})
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
}

} // namespace
} // namespace emissor::desk::ui
