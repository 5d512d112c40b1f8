// The correction letter, the printing of a registered event and the recipient's manifestation, with their dialogs.
#include "desk/data/cached_lists.h"
#include "desk/operations/correction_letter.h"
#include "desk/operations/nfe_operations.h"
#include "desk/operations/print_event.h"
#include "desk/operations/recipient_manifestation.h"
#include "desk/ui/combo_box_xp.h"
#include "desk/ui/edit_xp.h"
#include "desk/ui/form_carta_correcao.h"
#include "desk/ui/form_eventos.h"
#include "desk/ui/form_manifestacao.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "support/pdf.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <fmt/format.h>

namespace emissor::desk {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;
namespace orders = sandbox::orders;

// GoogleTest reports a failure for a parameterized suite that is never instantiated; this line
// exempts OnBothRoads, which has no instantiation here.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(OnBothRoads);

// 42 characters, inside the allowed 15 to 1000, and plain capitals without accents, so the tests
// can look for it letter for letter in the signed XML.
constexpr char kCorrection[] = "O PESO BRUTO CORRETO DOS VOLUMES E 12,5 KG";

// Each test first queues the user's answers in `script`, in the order the windows will open, and
// then calls the desk operation, which uses them up. A step too few or out of order therefore
// meets the wrong window. The tests then compare three things: what the user was told, what the
// sandbox authority holds, and what landed in the print folder.
class NFeEvents : public NFeOperationsTest {
protected:
    // Reads the folder afresh on each call, so a test takes the count before printing and compares
    // it afterwards. Tests also take back() as the newest page, which relies on ListFiles putting
    // that page last.
    std::vector<std::string> Printed() const { return platform::ListFiles(printFolder); }

    /// Writes the correction in the dialog, keeps its picture and sends it.
    void WriteCorrection(const std::string& text, std::string expectedNumber = "1") {
        // The step runs only when the dialog opens, after this method has returned, so the text
        // and the number are captured by copy; references to the parameters would dangle by then.
        script.Then([=, this](QWidget& window) {
            // The cast is to a reference, so a window of another type throws std::bad_cast here
            // instead of being filled in as if it were the right dialog.
            auto& dialog = dynamic_cast<ui::TFormCartaCorrecao&>(window);
            EXPECT_EQ(dialog.ENumeroOcorrencia->text().toStdString(), expectedNumber);
            dialog.MCorrecao->setFocus();
            dialog.MCorrecao->insertPlainText(QString::fromStdString(text));
            KeepPicture(dialog);
            // Read after the text is in and before the click, while the dialog is certainly still
            // open; tests check it once the operation has ended.
            counter = dialog.LCaracteres->text().toStdString();
            dialog.BtEnviar->click();
        });
    }

    // A key the authority doesn't know gives an empty list, just like a known note without events,
    // so an empty result alone doesn't prove that the note exists.
    std::vector<sandbox::EventRecord> Events(const std::string& key) const {
        const auto document = authority.Document(key);
        return document ? document->events : std::vector<sandbox::EventRecord>{};
    }

    // Sends one whole letter: "Sim" to the question, the dialog with number 1, then OK on the
    // result. The note must have no event yet, since both the proposed number and the final count
    // expect the first one. Two messages are left for Told(), the question and the result.
    void Correct(const std::string& key) {
        Notes();
        script.Press("Sim");
        WriteCorrection(kCorrection);
        script.Press("OK");
        SendCorrectionLetter(Desk(), notes);
        ASSERT_THAT(Events(key), SizeIs(1));
    }

    // The remaining-characters label as it stood when WriteCorrection last clicked "Enviar".
    std::string counter;
};

// Follows one letter from the dialog to the authority and on to paper: the event as registered,
// the messages, the untouched note record, and then the page printed by picking the event from the
// list.
TEST_F(NFeEvents, ACorrectionLetterIsRegisteredAndItsLetterIsPrintedFromTheList) {
    const std::string key = Issue(orders::kInStateCompany);
    // The three columns are joined into one string so that a single comparison after the letter
    // shows whether the note's own message, protocol or status was overwritten by those of the
    // event.
    const std::string recorded = Committed("select mensagem || protocolo || status from nfe");
    Correct(key);

    const sandbox::EventRecord event = Events(key).front();
    EXPECT_EQ(event.type, "110110");
    EXPECT_EQ(event.sequence, 1);
    EXPECT_THAT(event.signedText, HasSubstr(std::string("<xCorrecao>") + kCorrection + "</xCorrecao>"));
    // The label counts down from 1000 in characters: with the 42 of kCorrection it reads "Mínimo
    // 15 - Restam: 958".
    EXPECT_EQ(counter, fmt::format("Mínimo 15 - Restam: {}", 1000 - platform::CharCount(kCorrection)));
    const std::vector<std::string> told = Told();
    ASSERT_THAT(told, SizeIs(2));
    EXPECT_EQ(told[0], "Deseja realmente criar Carta de Correção para essa NFe?");
    // MatchesRegex has to match the whole message, so the dots stand in for the digits of a date
    // and time that change with each run, while the protocol must be the one the authority gave.
    EXPECT_THAT(told[1], testing::MatchesRegex("Data/Hora: ../../.... ..:..:..\r\nProtocolo: " + event.protocolNumber +
                                               "\r\nStatus: 135\r\nMotivo: .*"));
    EXPECT_EQ(Committed("select mensagem || protocolo || status from nfe"), recorded);

    // The event service names the stored letter by its Id; the desk finds it under that name.
    EXPECT_FALSE(platform::FileExists(saveFolder + key + "1101101-ProcEventoNFe.xml"));
    // The base count is taken after the letter was sent, so a page printed before this point can't
    // be mistaken for the one made below.
    const auto before = Printed().size();
    // "Não" declines to open an XML file, so the events offered are those the desk finds for the
    // note itself.
    script.Press("Não");
    // First round: "imprimir" is clicked with nothing chosen. The one event is listed but not
    // preselected, so the click earns "Nenhum evento selecionado" and the dialog has to come back
    // for the second round.
    script.Then([](QWidget& window) {
        auto& dialog = dynamic_cast<ui::TFormEventos&>(window);
        ASSERT_EQ(dialog.CEventos->count(), 1);
        EXPECT_THAT(dialog.CEventos->itemText(0).toStdString(), testing::MatchesRegex("110110 - .* NS:1"));
        KeepPicture(dialog);
        dialog.BtImprimir->click();
    });
    script.Press("OK");
    // Second round, within the same PrintNoteEvent call: now the event is chosen and the page is
    // made.
    script.Then([](QWidget& window) {
        auto& dialog = dynamic_cast<ui::TFormEventos&>(window);
        dialog.CEventos->setCurrentIndex(0);
        dialog.BtImprimir->click();
    });
    PrintNoteEvent(Desk(), notes);
    EXPECT_THAT(Told(), ElementsAre(HasSubstr("Deseja abrir por arquivo XML?"), "Nenhum evento selecionado"));
    // Exactly one more page for two clicks: the click without a selection printed nothing.
    ASSERT_EQ(Printed().size(), before + 1);
    EXPECT_THAT(test::Pdf(printFolder + "/" + Printed().back()).Text(), HasSubstr(event.protocolNumber));
    EXPECT_THAT(script.unexpected, IsEmpty());
}

// Prints the same letter twice, once from what the component still holds after sending and once
// through the event list, and requires the same text on both pages.
TEST_F(NFeEvents, ALetterPrintedAsSoonAsItIsRegisteredIsThePagePrintedFromItsStoredFile) {
    // The letter as typed has accents, where its signed text has the writer's plain letters.
    const std::string key = Issue(orders::kInStateCompany);
    Notes();
    script.Press("Sim");
    WriteCorrection("O peso bruto correto é 12,5 kg, em três volumes");
    script.Press("OK");
    SendCorrectionLetter(Desk(), notes);
    ASSERT_THAT(Events(key), SizeIs(1));
    const auto before = Printed().size();
    // No dialog is scripted here: the component prints the event that SendCorrectionLetter left
    // loaded in it, so no other operation may come between the two calls.
    deskComponent.PrintEvents();
    ASSERT_EQ(Printed().size(), before + 1);
    const std::string atOnce = test::Pdf(printFolder + "/" + Printed().back()).Text();
    EXPECT_THAT(atOnce, HasSubstr(Events(key).front().protocolNumber));

    script.Press("Não");
    script.Then([](QWidget& window) {
        auto& dialog = dynamic_cast<ui::TFormEventos&>(window);
        dialog.CEventos->setCurrentIndex(0);
        dialog.BtImprimir->click();
    });
    PrintNoteEvent(Desk(), notes);
    ASSERT_EQ(Printed().size(), before + 2);
    // Compares the text of the pages and not the files, since two PDFs of the same page may differ
    // in their bytes.
    EXPECT_EQ(test::Pdf(printFolder + "/" + Printed().back()).Text(), atOnce);
    EXPECT_THAT(script.unexpected, IsEmpty());
}

// Tries three files in the place of an event file: the note itself, an answer without its event,
// and an empty file. Each has to be refused by name, with no page printed and nothing left loaded.
TEST_F(NFeEvents, AChosenEventFileThatHoldsNoEventIsToldAndNothingIsPrinted) {
    const std::string key = Issue(orders::kInStateCompany);
    // The letter gives the dialog an event to select; without one the scripted choice of index 0
    // would have nothing to pick.
    Correct(key);
    // Throws away the messages of the letter, so that the ElementsAre in the loop sees those of
    // the printing alone.
    Told();
    const std::string noteFile = saveFolder + key + "-nfe.xml";
    const std::string answerOnly = host.folder.Path("answer-only.xml");
    // The authority's answer alone names the key, but holds no event to print.
    platform::WriteFileWhole(answerOnly,
                             fmt::format(R"(<retEvento versao="1.00" xmlns="http://www.portalfiscal.inf.br/nfe">)"
                                         R"(<infEvento><cStat>135</cStat><chNFe>{}</chNFe></infEvento>)"
                                         R"(</retEvento>)",
                                         key));
    const std::string empty = host.folder.Path("empty.xml");
    platform::WriteFileWhole(empty, "");
    for (const std::string& chosen : {noteFile, answerOnly, empty}) {
        const auto before = Printed().size();
        script.Press("Sim");
        // Two files are chosen in each round. This first one is the note, whose events the dialog
        // then offers; the second, after the dialog, is the file tried as the event.
        ChooseFile(noteFile);
        script.Then([](QWidget& window) {
            auto& dialog = dynamic_cast<ui::TFormEventos&>(window);
            dialog.CEventos->setCurrentIndex(0);
            dialog.BtImprimir->click();
        });
        ChooseFile(chosen);
        script.Press("OK");
        PrintNoteEvent(Desk(), notes);
        EXPECT_THAT(Told(), ElementsAre(HasSubstr("Deseja abrir por arquivo XML?"),
                                        "O arquivo " + platform::FileName(chosen) + " não contém um evento"))
            << chosen;
        EXPECT_EQ(Printed().size(), before) << chosen;
        // The file must not stay behind in the component either, or a later PrintEvents could work
        // from what was refused here.
        EXPECT_THAT(deskComponent.EventoNFe.Evento, IsEmpty()) << chosen;
    }
    EXPECT_THAT(script.unexpected, IsEmpty());
}

// Checks the grounds for refusing a letter before its dialog opens, and the last day on which one
// may still be written.
TEST_F(NFeEvents, ANoteThatCannotBeCorrectedIsToldAndNothingIsSent) {
    const std::string key = Issue(orders::kInStateCompany);
    const core::TDateTime today = ReadHostCurrentDate();
    // A zero date would make the ages computed below meaningless, so the test stops here instead
    // of failing later with a misleading message.
    ASSERT_FALSE(today.IsZero());
    // Sets the issue date back by whole days counted from the host's current date. The update has
    // no where clause, which is enough because this test issues a single note.
    const auto issuedOn = [&](int daysAgo) {
        const core::TDateTime issued = today - std::chrono::days(daysAgo);
        sandbox::ExecuteOn(host.file, "update nfe set data_emissao = '" + issued.Format("yyyy-mm-dd") + "'");
    };
    struct Case {
        std::function<void()> arrange;
        std::string told;
    };
    const std::string refused = "Não é possível criar um evento para essa NF-e";
    // The cases build on each other and their order matters. The second puts the status back to
    // AUTORIZADA, or the first refusal would be told again. The third needs only a new date. The
    // last renames the note's file, which is not undone, and depends on the valid status and date
    // left by the third to get as far as the missing file.
    const Case cases[] = {
        {[&] { sandbox::ExecuteOn(host.file, "update nfe set status = 'REJEITADA'"); }, refused + ": Não autorizada"},
        {[&] {
             sandbox::ExecuteOn(host.file, "update nfe set status = 'AUTORIZADA'");
             issuedOn(31);
         },
         refused + ": Ultrapassou 30 dias desde a emissão"},
        // Thirty days still pass, and the user is asked; No ends it.
        {[&] { issuedOn(30); }, "Deseja realmente criar Carta de Correção para essa NFe?"},
        {[&] { platform::RenameFile(saveFolder + key + "-nfe.xml", saveFolder + key + ".bak"); },
         "Arquivo não encontrado"},
    };
    for (const Case& test : cases) {
        test.arrange();
        Notes();
        // The question is answered with "Não", which ends the operation; the other texts are plain
        // messages that only offer OK.
        script.Press(test.told.starts_with("Deseja") ? "Não" : "OK");
        SendCorrectionLetter(Desk(), notes);
        // One message for each case: with the file missing, the user is told so without first
        // being asked whether to create the letter.
        EXPECT_THAT(Told(), ElementsAre(test.told));
    }
    EXPECT_THAT(Events(key), IsEmpty());
    EXPECT_THAT(script.unexpected, IsEmpty());
}

// One character below the minimum of 15 is refused and the text survives in the reopened dialog.
// The test then goes on to show that the refused try used up no number, and that the letter after
// a registered one is proposed as 2.
TEST_F(NFeEvents, ACorrectionOfFourteenLettersIsToldInTheDialogThatKeepsItAndTheNextOneIsNumberedOnFromTheAuthority) {
    const std::string key = Issue(orders::kInStateCompany);
    Notes();
    script.Press("Sim");
    WriteCorrection("PESO ERRADO 12");
    script.Press("OK");
    // The dialog stays with what was typed, to be mended or closed.
    std::string kept;
    // The dialog that comes back is closed without changes, so what it held can be compared with
    // what was typed, and the operation ends with nothing sent.
    script.Then([&](QWidget& window) {
        auto& dialog = dynamic_cast<ui::TFormCartaCorrecao&>(window);
        kept = dialog.Correction();
        dialog.BtFechar->click();
    });
    SendCorrectionLetter(Desk(), notes);
    EXPECT_THAT(script.told, testing::Contains("O texto da correção deve ter de 15 a 1000 caracteres; o texto "
                                               "digitado tem 14."));
    EXPECT_EQ(kept, "PESO ERRADO 12");
    // 1000 less the 14 characters typed.
    EXPECT_EQ(counter, "Mínimo 15 - Restam: 986");
    EXPECT_THAT(Events(key), IsEmpty());
    EXPECT_THAT(script.unexpected, IsEmpty());

    // Still expects the number 1, because the refused letter never reached the authority.
    Correct(key);
    script.Press("Sim");
    // Passing "2" makes the dialog's own proposal part of the check: WriteCorrection compares the
    // number shown and doesn't type one.
    WriteCorrection("O VOLUME CORRETO E 3", "2");
    script.Press("OK");
    SendCorrectionLetter(Desk(), notes);
    ASSERT_THAT(Events(key), SizeIs(2));
    EXPECT_EQ(Events(key).back().sequence, 2);
}

// Runs an empty text, a word and a zero through the occurrence number within a single
// SendCorrectionLetter call, then sends with a valid 1.
TEST_F(NFeEvents, AnOccurrenceNumberThatIsNoNumberIsToldInTheDialogThatKeepsWhatWasTyped) {
    const std::string key = Issue(orders::kInStateCompany);
    Notes();
    script.Press("Sim");
    // Each wrong number in turn: told, and the dialog is back with the number and the correction as they were typed.
    const std::vector<std::pair<std::string, std::string>> numbers = {
        {"", "Informe o Número da Ocorrência."},
        {"um", "O Número da Ocorrência deve ser um número de 1 a 99; o texto digitado é \"um\"."},
        {"0", "O Número da Ocorrência deve ser um número de 1 a 99; o texto digitado é \"0\"."},
    };
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // Number and flag are copied for each step, as the loop is over before the first dialog
        // opens; `kept` is shared by reference and outlives the call below.
        script.Then([&kept, number = numbers[i].first, first = i == 0](QWidget& window) {
            auto& dialog = dynamic_cast<ui::TFormCartaCorrecao&>(window);
            // The correction is typed in the first round only, so its presence in the later rounds
            // shows that the dialog kept it.
            if (first)
                dialog.MCorrecao->setPlainText(kCorrection);
            // Recorded before the number is overwritten, so each entry shows what the previous
            // round left: first the proposed "1", then "", "um" and "0".
            kept.push_back(dialog.ENumeroOcorrencia->text().toStdString() + "|" + dialog.Correction());
            dialog.ENumeroOcorrencia->setText(QString::fromStdString(number));
            dialog.BtEnviar->click();
        });
        script.Press("OK");
    }
    script.Then([&](QWidget& window) {
        auto& dialog = dynamic_cast<ui::TFormCartaCorrecao&>(window);
        kept.push_back(dialog.ENumeroOcorrencia->text().toStdString() + "|" + dialog.Correction());
        dialog.ENumeroOcorrencia->setText("1");
        dialog.BtEnviar->click();
    });
    script.Press("OK");
    SendCorrectionLetter(Desk(), notes);

    const std::string correction = kCorrection;
    EXPECT_THAT(kept, ElementsAre("1|" + correction, "|" + correction, "um|" + correction, "0|" + correction));
    const std::vector<std::string> told = Told();
    // The question, the three refusals and the result of the letter that was finally sent.
    ASSERT_THAT(told, SizeIs(5));
    EXPECT_EQ(told[1], numbers[0].second);
    EXPECT_EQ(told[2], numbers[1].second);
    EXPECT_EQ(told[3], numbers[2].second);
    EXPECT_THAT(told[4], HasSubstr("Protocolo: "));
    const auto events = Events(key);
    ASSERT_THAT(events, SizeIs(1));
    EXPECT_EQ(events[0].sequence, 1);
    EXPECT_THAT(script.unexpected, IsEmpty());
}

// Four kinds of failure that leave the letter unregistered. After each one the dialog returns at
// once with its contents, and the fifth sending succeeds.
TEST_F(NFeEvents, ALetterThatIsNotRegisteredComesBackInTheDialogAsTypedUntilItIs) {
    using sandbox::Fault;
    const std::string key = Issue(orders::kInStateCompany);
    Notes();
    const Fault faults[] = {
        {.kind = Fault::Reject, .cStat = 656, .xMotivo = "Rejeicao: Consumo Indevido"},
        {.kind = Fault::Verdict, .cStat = 594, .xMotivo = "Rejeicao: Sequencia do evento maior que o permitido"},
        {.kind = Fault::HtmlPage},
        {.kind = Fault::SoapFault},
    };
    // The faults are queued together and each is spent by one request, so the fifth request finds
    // none and is answered normally.
    for (const Fault& fault : faults)
        authority.Inject(sandbox::Service::Event, fault);
    script.Press("Sim");
    script.Then([](QWidget& window) {
        auto& dialog = dynamic_cast<ui::TFormCartaCorrecao&>(window);
        // Not the proposed number, so that its return in every later dialog proves the typed value
        // was kept and not proposed anew.
        dialog.ENumeroOcorrencia->setText("3");
        dialog.MCorrecao->setPlainText(kCorrection);
        dialog.BtEnviar->click();
    });
    // Each failure told, and the dialog back with the number and the text as they were typed, to be sent again.
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < std::size(faults); ++i) {
        script.Press("OK");
        // `last` is true for the dialog after the fourth failure, where the number is changed to 1
        // before the sending that is to succeed. The contents are recorded first, so all four
        // entries still read "3|" and the text.
        script.Then([&kept, last = i + 1 == std::size(faults)](QWidget& window) {
            auto& dialog = dynamic_cast<ui::TFormCartaCorrecao&>(window);
            kept.push_back(dialog.ENumeroOcorrencia->text().toStdString() + "|" + dialog.Correction());
            if (last)
                dialog.ENumeroOcorrencia->setText("1");
            dialog.BtEnviar->click();
        });
    }
    script.Press("OK");
    SendCorrectionLetter(Desk(), notes);

    const std::string typed = std::string("3|") + kCorrection;
    EXPECT_THAT(kept, ElementsAre(typed, typed, typed, typed));
    const std::vector<std::string> told = Told();
    ASSERT_THAT(told, SizeIs(6));
    EXPECT_THAT(told[1], HasSubstr("Consumo Indevido"));
    EXPECT_THAT(told[2], testing::StartsWith("Ocorreu o seguinte erro ao enviar a carta de correção:\r\nCódigo:594\r\n"
                                             "Motivo: Rejeicao: Sequencia do evento maior que o permitido"));
    // Entries 1 to 4 are the failures; entry 0 is the opening question and entry 5 the result.
    for (std::size_t i = 1; i <= std::size(faults); ++i)
        EXPECT_THAT(told[i], testing::EndsWith("Para mais informações fale com o Administrador do Sistema")) << i;
    EXPECT_THAT(told[5], HasSubstr("Protocolo: "));
    // Four failed sendings and the one that registered the letter.
    EXPECT_THAT(authority.Requests(sandbox::Service::Event), SizeIs(5));
    const auto events = Events(key);
    ASSERT_THAT(events, SizeIs(1));
    EXPECT_EQ(events[0].sequence, 1);
    EXPECT_THAT(events[0].signedText, HasSubstr(std::string("<xCorrecao>") + kCorrection + "</xCorrecao>"));
    EXPECT_THAT(script.unexpected, IsEmpty());
}

// A lost answer leaves the letter's fate unknown, so the desk has to look it up and not send
// again. The first half has the lookup succeed at once; the second has it fail first, which brings
// the dialog back.
TEST_F(NFeEvents, ALetterWhoseAnswerWasLostIsAskedOfTheAuthorityAndNeverSentAgain) {
    using sandbox::Fault;
    const std::string key = Issue(orders::kInStateCompany);
    // The authority registers the letter and its answer is lost on the way back.
    authority.Inject(sandbox::Service::Event, {.kind = Fault::Drop});
    Notes();
    script.Press("Sim");
    WriteCorrection(kCorrection);
    // The first OK closes the message about the lost answer, the second the result found by
    // asking. No dialog is scripted between them, since the letter turns out to be registered.
    script.Press("OK");
    script.Press("OK");
    SendCorrectionLetter(Desk(), notes);
    ASSERT_THAT(Events(key), SizeIs(1));
    const std::string protocol = Events(key).front().protocolNumber;
    std::vector<std::string> told = Told();
    ASSERT_THAT(told, SizeIs(3));
    EXPECT_THAT(told[1], HasSubstr("Antes de enviar de novo, consulte a situação da NF-e"));
    EXPECT_THAT(told[2], testing::MatchesRegex("Data/Hora: ../../.... ..:..:..\r\nProtocolo: " + protocol +
                                               "\r\nStatus: 135\r\nMotivo: .*"));
    // Still one event request, although the result was told: it came from asking about the note.
    EXPECT_THAT(authority.Requests(sandbox::Service::Event), SizeIs(1));
    EXPECT_THAT(script.unexpected, IsEmpty());

    // When the authority cannot be asked, the dialog comes back with the letter, and "Enviar" asks it again before
    // anything is sent: the letter it holds is told, not sent a second time.
    authority.Inject(sandbox::Service::Event, {.kind = Fault::Drop});
    script.Press("Sim");
    script.Then([this](QWidget& window) {
        auto& dialog = dynamic_cast<ui::TFormCartaCorrecao&>(window);
        EXPECT_EQ(dialog.ENumeroOcorrencia->text().toStdString(), "2");
        dialog.MCorrecao->setPlainText("O VOLUME CORRETO E 3");
        // Injected just before the click, so that the fault meets the question asked after the
        // sending and not one made before this dialog opened.
        authority.Inject(sandbox::Service::Situation,
                         {.kind = Fault::Reject, .cStat = 656, .xMotivo = "Consumo Indevido"});
        dialog.BtEnviar->click();
    });
    script.Press("OK");
    script.Press("OK");
    std::string kept;
    script.Then([&](QWidget& window) {
        auto& dialog = dynamic_cast<ui::TFormCartaCorrecao&>(window);
        kept = dialog.ENumeroOcorrencia->text().toStdString() + "|" + dialog.Correction();
        // This click leads to a question to the authority, not to a sending; the request count at
        // the end would be three otherwise.
        dialog.BtEnviar->click();
    });
    script.Press("OK");
    SendCorrectionLetter(Desk(), notes);
    EXPECT_EQ(kept, "2|O VOLUME CORRETO E 3");
    ASSERT_THAT(Events(key), SizeIs(2));
    told = Told();
    ASSERT_THAT(told, SizeIs(4));
    EXPECT_THAT(told[2], AllOf(HasSubstr("Não foi possível saber se a SEFAZ registrou a carta de correção enviada"),
                               HasSubstr("Consumo Indevido")));
    EXPECT_THAT(told[3], HasSubstr("Protocolo: " + Events(key).back().protocolNumber));
    // Counted over both halves, one sending for each of the two letters.
    EXPECT_THAT(authority.Requests(sandbox::Service::Event), SizeIs(2));
    EXPECT_THAT(script.unexpected, IsEmpty());
}

// The answer arrives but can't be read as a result. Each round must end like a lost answer: the
// letter is looked up, its protocol told, and no second sending made.
TEST_F(NFeEvents, ALetterAnsweredWithoutAReadableResultIsAskedOfTheAuthorityAndNeverRegisteredTwice) {
    using sandbox::Fault;
    const std::string key = Issue(orders::kInStateCompany);
    // The authority registers each letter, and what comes back is no answer of the service: an envelope without its
    // result, a page of the web server without a title, or text that is no XML at all.
    const auto answered = [](std::string body) {
        // The replacement ignores the real envelope. The body is copied into the inner function,
        // which runs when the request is answered, long after this helper has returned.
        return Fault{.kind = Fault::Edit, .edit = [body](std::string) { return body; }};
    };
    const Fault faults[] = {
        {.kind = Fault::NoResult},
        answered("<html><body>Erro ao processar</body></html>"),
        answered("OK"),
    };
    // The rounds share one note, so letter i + 1 is proposed with that number, and after it the
    // authority must hold i + 1 events and have received i + 1 requests.
    for (std::size_t i = 0; i < std::size(faults); ++i) {
        SCOPED_TRACE(i);
        authority.Inject(sandbox::Service::Event, faults[i]);
        Notes();
        script.Press("Sim");
        WriteCorrection(kCorrection, std::to_string(i + 1));
        script.Press("OK");
        script.Press("OK");
        SendCorrectionLetter(Desk(), notes);
        const std::vector<std::string> told = Told();
        ASSERT_THAT(told, SizeIs(3));
        // The message may not claim that the letter was not sent, because by then the authority
        // has registered it.
        EXPECT_THAT(told[1], AllOf(Not(HasSubstr("não enviada")),
                                   HasSubstr("Antes de enviar de novo, consulte a situação da NF-e")));
        const auto events = Events(key);
        ASSERT_THAT(events, SizeIs(i + 1));
        EXPECT_THAT(told[2], HasSubstr("Protocolo: " + events.back().protocolNumber + "\r\nStatus: 135"));
        EXPECT_THAT(authority.Requests(sandbox::Service::Event), SizeIs(i + 1));
    }
    EXPECT_THAT(script.unexpected, IsEmpty());
}

// Here the answer is readable but speaks of something other than the letter sent, so it must not
// be taken as that letter's result.
TEST_F(NFeEvents, ALetterAnsweredAsAnotherEventIsAskedOfTheAuthorityAndNeverRegisteredTwice) {
    using sandbox::Fault;
    const std::string key = Issue(orders::kInStateCompany);
    // The authority registers each letter, and its answer speaks of another sequence, another type or another note.
    const auto inTheAnswer = [](std::string from, std::string to) {
        // The search starts at "<retEvento", so the same tag earlier in the envelope is left
        // alone. If either text is missing, the envelope goes back unchanged and the round fails,
        // since a matching answer raises no warning.
        return Fault{.kind = Fault::Edit, .edit = [from, to](std::string envelope) {
                         const std::size_t at = envelope.find(from, envelope.find("<retEvento"));
                         return at == std::string::npos ? envelope : envelope.replace(at, from.size(), to);
                     }};
    };
    // The sequence fault has to stay first: it looks for the value 1, which only the first letter
    // on the note carries.
    const Fault faults[] = {
        inTheAnswer("<nSeqEvento>1</nSeqEvento>", "<nSeqEvento>7</nSeqEvento>"),
        inTheAnswer("<tpEvento>110110</tpEvento>", "<tpEvento>110111</tpEvento>"),
        {.kind = Fault::Foreign},
    };
    for (std::size_t i = 0; i < std::size(faults); ++i) {
        SCOPED_TRACE(i);
        const std::string number = std::to_string(i + 1);
        authority.Inject(sandbox::Service::Event, faults[i]);
        Notes();
        script.Press("Sim");
        WriteCorrection(kCorrection, number);
        // The answer is told, and the letter's fate is asked of the authority before anything else is sent.
        script.Press("OK");
        script.Press("OK");
        SendCorrectionLetter(Desk(), notes);
        const std::vector<std::string> told = Told();
        ASSERT_THAT(told, SizeIs(3));
        EXPECT_THAT(told[1], HasSubstr("O WebService não respondeu sobre o evento enviado."));
        const auto events = Events(key);
        ASSERT_THAT(events, SizeIs(i + 1));
        // The authority's own record keeps the true sequence; in the first round that is 1,
        // although the altered answer said 7.
        EXPECT_EQ(events.back().sequence, static_cast<int>(i + 1));
        EXPECT_THAT(told[2], testing::StartsWith("Data/Hora: "));
        EXPECT_THAT(told[2], HasSubstr("Protocolo: " + events.back().protocolNumber + "\r\nStatus: 135"));
        EXPECT_THAT(authority.Requests(sandbox::Service::Event), SizeIs(i + 1));
    }
    EXPECT_THAT(script.unexpected, IsEmpty());
}

// A key that is too short and one with a wrong check digit are refused before anything is sent,
// each time with the text left in the dialog; the third try goes through.
TEST_F(NFeEvents, AManifestationOnATextThatIsNoKeyIsToldInTheDialogAndNeverSent) {
    const std::string key = authority.AddSupplierNote(
        {.recipientCnpj = sandbox::kNormalEmitter.cnpj, .recipientName = sandbox::kNormalEmitter.legalName});
    std::string wrongDigit = key;
    // Moves the last digit on by one, with 9 becoming 0, so the key stays 44 digits long and its
    // check digit is certain to be wrong.
    wrongDigit.back() = wrongDigit.back() == '9' ? '0' : static_cast<char>(wrongDigit.back() + 1);
    std::vector<std::string> kept;
    for (const std::string& typed : {key.substr(0, 43), wrongDigit, key}) {
        script.Then([&kept, typed](QWidget& window) {
            auto& dialog = dynamic_cast<ui::TFormManifestacao&>(window);
            // Noted before the new key is typed, so the list runs one step behind: empty, then the
            // 43 digits, then the wrong digit. The valid key is sent and doesn't appear.
            kept.push_back(dialog.EChave->text().toStdString());
            dialog.EChave->setText(QString::fromStdString(typed));
            dialog.BtEnviar->click();
        });
        script.Press("OK");
    }
    // One call runs through all three dialogs.
    ManifestAsRecipient(Desk(), Atlantico());

    EXPECT_THAT(kept, ElementsAre("", key.substr(0, 43), wrongDigit));
    const std::vector<std::string> told = Told();
    ASSERT_THAT(told, SizeIs(3));
    EXPECT_EQ(told[0],
              "Chave de acesso inválida: " + key.substr(0, 43) +
                  "\nUma chave de acesso tem 44 dígitos, sem outros caracteres; a digitada tem 43 caracteres.");
    EXPECT_EQ(told[1], "Chave de acesso inválida: " + wrongDigit +
                           "\nO último dígito não é o dígito verificador dos outros 43.");
    EXPECT_THAT(told[2], HasSubstr("Chave: " + key));
    EXPECT_THAT(Events(key), SizeIs(1));
    EXPECT_THAT(authority.Requests(sandbox::Service::Event), SizeIs(1));
    EXPECT_THAT(script.unexpected, IsEmpty());
}

// Sends two manifestations on a supplier's note, of which only the one for an operation not
// carried out may take its justification into the XML, and then leaves the menu's dialog without
// sending.
TEST_F(NFeEvents, TheRecipientManifestsOnANoteIssuedToItAndOnlyANoteNotCarriedOutIsJustified) {
    const std::string key = authority.AddSupplierNote(
        {.recipientCnpj = sandbox::kNormalEmitter.cnpj, .recipientName = sandbox::kNormalEmitter.legalName});
    const auto choose = [](int type, const std::string& justification, bool thenConfirm) {
        return [=](QWidget& window) {
            auto& dialog = dynamic_cast<ui::TFormManifestacao&>(window);
            // Type 3 is selected first because only it enables the justification field. The text
            // goes in, and then the wanted type is set; with type 0 the text is left in a disabled
            // field, which is how the test shows that it isn't sent.
            dialog.CTipo->setCurrentIndex(3);
            EXPECT_TRUE(dialog.MJustificativa->isEnabled());
            dialog.MJustificativa->setPlainText(QString::fromStdString(justification));
            dialog.CTipo->setCurrentIndex(type);
            EXPECT_EQ(dialog.MJustificativa->isEnabled(), type == 3);
            KeepPicture(dialog);
            (thenConfirm ? dialog.BtEnviar : dialog.BtFechar)->click();
        };
    };
    script.Then(choose(0, "MERCADORIA NAO RECEBIDA NO PRAZO", true));
    script.Press("OK");
    SendRecipientManifestation(sandbox::kNormalEmitter.cnpj, key, deskComponent, window.get());
    script.Then(choose(3, "MERCADORIA NAO RECEBIDA NO PRAZO", true));
    script.Press("OK");
    SendRecipientManifestation(sandbox::kNormalEmitter.cnpj, key, deskComponent, window.get());

    const auto events = Events(key);
    ASSERT_THAT(events, SizeIs(2));
    EXPECT_EQ(events[0].type, "210200");
    EXPECT_THAT(events[0].signedText, testing::Not(HasSubstr("xJust")));
    EXPECT_EQ(events[1].type, "210240");
    EXPECT_THAT(events[1].signedText, HasSubstr("<xJust>MERCADORIA NAO RECEBIDA NO PRAZO</xJust>"));
    const std::vector<std::string> told = Told();
    // One message for each manifestation: unlike the correction letter, no question comes before
    // the dialog.
    ASSERT_THAT(told, SizeIs(2));
    EXPECT_THAT(told[1], HasSubstr("Chave: " + key + "\nTipo de Evento: 210240\n"));

    // From the menu the key is typed; closing the dialog sends nothing.
    script.Then([](QWidget& window) {
        auto& dialog = dynamic_cast<ui::TFormManifestacao&>(window);
        EXPECT_THAT(dialog.EChave->text().toStdString(), IsEmpty());
        dialog.BtFechar->click();
    });
    ManifestAsRecipient(Desk(), Atlantico());
    EXPECT_THAT(Events(key), SizeIs(2));
    EXPECT_THAT(script.unexpected, IsEmpty());
}

// The minimum of 15 holds for the justification too, here with a maximum of 255. The dialog
// returns with the short text and is sent again once it is mended.
TEST_F(NFeEvents, AShortJustificationOfAnOperationNotCarriedOutIsToldInTheDialogThatKeepsIt) {
    const std::string key = authority.AddSupplierNote(
        {.recipientCnpj = sandbox::kNormalEmitter.cnpj, .recipientName = sandbox::kNormalEmitter.legalName});
    script.Then([](QWidget& window) {
        auto& dialog = dynamic_cast<ui::TFormManifestacao&>(window);
        dialog.CTipo->setCurrentIndex(ui::TFormManifestacao::kNotCarriedOut);
        // Eight characters with the space, the count the message reports.
        dialog.MJustificativa->setPlainText("NAO VEIO");
        dialog.BtEnviar->click();
    });
    script.Press("OK");
    std::string kept;
    script.Then([&](QWidget& window) {
        auto& dialog = dynamic_cast<ui::TFormManifestacao&>(window);
        kept = dialog.MJustificativa->toPlainText().toStdString();
        // Only the text is replaced. The type isn't chosen again, so the 210240 checked below also
        // shows that the reopened dialog kept it.
        dialog.MJustificativa->setPlainText("MERCADORIA NAO RECEBIDA NO PRAZO");
        dialog.BtEnviar->click();
    });
    script.Press("OK");
    SendRecipientManifestation(sandbox::kNormalEmitter.cnpj, key, deskComponent, window.get());

    EXPECT_EQ(kept, "NAO VEIO");
    const std::vector<std::string> told = Told();
    ASSERT_THAT(told, SizeIs(2));
    EXPECT_EQ(told[0], "A justificativa da operação não realizada da NF-e de chave " + key +
                           " deve ter de 15 a 255 caracteres; o texto digitado tem 8.");
    EXPECT_THAT(told[1], HasSubstr("Tipo de Evento: 210240\n"));
    const auto events = Events(key);
    ASSERT_THAT(events, SizeIs(1));
    EXPECT_THAT(events[0].signedText, HasSubstr("<xJust>MERCADORIA NAO RECEBIDA NO PRAZO</xJust>"));
    EXPECT_THAT(script.unexpected, IsEmpty());
}

} // namespace
} // namespace emissor::desk
