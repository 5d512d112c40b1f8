// Status, situation queries, cancellations, voiding and printing of single notes, against the sandbox authority and
// the host's database.
#include "core/access_key.h"
#include "desk/data/orders.h"
#include "desk/operations/cancel_nfe.h"
#include "desk/operations/nfe_operations.h"
#include "desk/operations/print_nfe.h"
#include "desk/operations/query_nfe.h"
#include "desk/operations/service_status.h"
#include "desk/operations/void_range.h"
#include "desk/rules/nfe_builder.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/pdf.h"

#include <fmt/format.h>

namespace emissor::desk {
namespace {

using sandbox::Fault;
using sandbox::Service;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
namespace orders = sandbox::orders;

// The host's fixture serves the data layer's tests on both roads; these need only one.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(OnBothRoads);

// It has 29 characters, within the 15 to 255 that the desk accepts, so the box takes it at the
// first try.
constexpr char kJustification[] = "PEDIDO CANCELADO PELO CLIENTE";

// Reads back what the operations left in the database and in the print folder, so that the tests
// compare stored state and not only the texts shown.
class NFeOperations : public NFeOperationsTest {
protected:
    // Gives the number as text. An order that was released from its note reads "0", which is what
    // the cancellation tests compare with.
    std::string OrderNumber(int order) const {
        return Committed(fmt::format("select numero_nfe from pedidos_mestre where pedido = {}", order));
    }
    std::string Status(const std::string& key) const {
        return Committed("select status from nfe where chave = '" + key + "'");
    }
    // The tests take the last entry of this list for the page just printed, and compare sizes to
    // see how many pages an operation added.
    std::vector<std::string> Printed() const { return platform::ListFiles(printFolder); }
};

TEST_F(NFeOperations, TheServiceStatusShowsNineLinesAndADeadAuthorityRaises) {
    script.Press("OK");
    ShowNFeServiceStatus(Desk());
    const std::vector<std::string> told = Told();
    ASSERT_THAT(told, SizeIs(1));
    const auto shown = platform::Split(told[0], '\n');
    ASSERT_THAT(shown, SizeIs(9));
    EXPECT_EQ(shown[0], "tpAmb: 2");
    EXPECT_EQ(shown[2], "cStat: 107");
    EXPECT_EQ(shown[4], "cUF: 24");
    // Each dot stands for any one character, so the pattern fixes the layout of day, month, year
    // and time without depending on the clock.
    EXPECT_THAT(shown[5], testing::MatchesRegex("dhRecbto: ../../.... ..:..:.."));
    EXPECT_THAT(shown[8], testing::StartsWith("xObs: "));

    authority.Inject(Service::Status, {.kind = Fault::Drop});
    EXPECT_THAT(test::Raised([&] { ShowNFeServiceStatus(Desk()); }), testing::Not(IsEmpty()));
    EXPECT_THAT(Told(), IsEmpty());
}

// Runs the three ways to ask for a note's situation (the selected row, a typed key, a chosen file)
// and compares the stored row before and after, since a query must leave it as it was.
TEST_F(NFeOperations, EachQueryShowsTheAuthoritysWordAndRecordsNothing) {
    const std::string key = Issue(orders::kInStateCompany);
    // The three columns are joined into one text, so that a single comparison at the end covers
    // them all.
    const std::string recorded = Committed("select mensagem || protocolo || status from nfe");
    Notes();

    script.Press("OK");
    QuerySelectedNFe(Desk(), notes);
    Type(key);
    script.Press("OK");
    QueryNFeByKey(Desk());
    ChooseFile(saveFolder + key + "-nfe.xml");
    script.Press("OK");
    QueryNFeFromFile(Desk());
    // Four texts come from three queries: the typed key logs its box as well as the answer, while
    // the file dialog logs nothing.
    EXPECT_THAT(Told(), ElementsAre(HasSubstr("Autorizado o uso"), "WebServices Consultar/Chave da NF-e:",
                                    HasSubstr("Autorizado o uso"), HasSubstr("Autorizado o uso")));
    EXPECT_EQ(openDialog.Title, "Selecione a NFE");
    EXPECT_EQ(openDialog.InitialDir, saveFolder);

    // A key that the authority does not know is its answer too.
    std::string unknown = key.substr(0, 43).replace(30, 4, "9999");
    // Positions 30 to 33 of the key are the last four digits of the note's number. With 9999 there
    // the key names a note that was not issued, but its old check digit no longer belongs to it.
    int digit = 0;
    // The digit is worked out again over the 43 others, because a key with a wrong one would be
    // refused at the desk and the authority would not be asked.
    ASSERT_TRUE(core::AccessKeyCheckDigit(digit, unknown));
    unknown += static_cast<char>('0' + digit);
    Type(unknown);
    script.Press("OK");
    QueryNFeByKey(Desk());
    EXPECT_THAT(Told(), ElementsAre(testing::_, testing::Not(HasSubstr("Autorizado"))));

    // A text that is no key is told before the authority hears of it, and asked again as it was typed.
    const auto before = authority.Requests(Service::Situation).size();
    std::string wrongDigit = key;
    // A last digit 4 becomes 5 and a 9 becomes 0, so the result is still a digit and differs from
    // the right one whatever the key is.
    wrongDigit.back() = wrongDigit.back() == '9' ? '0' : static_cast<char>(wrongDigit.back() + 1);
    Type(key.substr(0, 43));
    script.Press("OK");
    // The box comes back with the 43 digits in it. The next text has the right length, so this
    // time the check digit is what gets refused.
    Mend(key.substr(0, 43), wrongDigit);
    script.Press("OK");
    Mend(wrongDigit, key);
    script.Press("OK");
    QueryNFeByKey(Desk());
    EXPECT_THAT(Told(), ElementsAre(testing::_, HasSubstr("tem 44 dígitos, sem outros caracteres; a digitada tem 43"),
                                    testing::_, HasSubstr("não é o dígito verificador"), testing::_,
                                    HasSubstr("Autorizado o uso")));
    // Three texts were typed but only the last one was a key, so just one request may have been
    // added.
    EXPECT_EQ(authority.Requests(Service::Situation).size(), before + 1);
    // Cancelling the boxes, or an empty list, asks nothing of the authority.
    const auto asked = authority.Requests(Service::Situation).size();
    Cancel();
    QueryNFeByKey(Desk());
    ChooseFile("");
    QueryNFeFromFile(Desk());
    script.Press("OK");
    QuerySelectedNFe(Desk(), DataSet());
    // Neither Cancel nor an empty file name logs a text, so the message for the empty list stands
    // alone.
    EXPECT_THAT(Told(), ElementsAre("Nenhuma NF-e selecionada"));
    EXPECT_EQ(authority.Requests(Service::Situation).size(), asked);
    EXPECT_EQ(Committed("select mensagem || protocolo || status from nfe"), recorded);
    EXPECT_THAT(script.unexpected, IsEmpty());
}

// Follows one cancellation through the places it has to reach: the authority's record, the text
// shown, the note's row and the order's number.
TEST_F(NFeOperations, ACancelledNoteIsRecordedAndItsOrderIsFreeAgain) {
    const std::string key = Issue(orders::kInStateCompany);
    const std::string number = OrderNumber(orders::kInStateCompany);
    // If the order had no number to begin with, finding "0" at the end would prove nothing.
    ASSERT_NE(number, "0");
    Notes();

    // The answers follow the windows: the question, the justification box, then the result. The
    // told texts below have the same order, at 0, 1 and 2.
    script.Press("Sim");
    Type(kJustification);
    script.Press("OK");
    CancelSelectedNFe(Desk(), notes);

    const auto document = authority.Document(key);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->state, sandbox::DocumentRecord::Cancelled);
    const sandbox::EventRecord& event = document->events.at(0);
    const std::vector<std::string> told = Told();
    ASSERT_THAT(told, SizeIs(3));
    EXPECT_EQ(told[0], "Deseja realmente cancelar essa NFe?");
    EXPECT_THAT(told[2], HasSubstr("Chave: " + key + "\nTipo de Evento: 110111\n"));
    EXPECT_THAT(told[2], HasSubstr("Protocolo: " + event.protocolNumber));

    const DataSet recorded = RecordedNote(key);
    const Row row = recorded.Current();
    EXPECT_EQ(row.AsString("STATUS"), "CANCELADA");
    // The event's protocol takes the place of the authorisation's in the row.
    EXPECT_EQ(row.AsString("PROTOCOLO"), event.protocolNumber);
    // After a cancellation this column holds a date and time, not a receipt number.
    EXPECT_THAT(row.AsString("RECIBO"), testing::MatchesRegex("../../.... ..:..:.."));
    // With the number back at 0 the order no longer points to the cancelled note.
    EXPECT_EQ(OrderNumber(orders::kInStateCompany), "0");
    EXPECT_THAT(script.unexpected, IsEmpty());
}

// Puts a well-formed registration for another key ahead of the real one. Code that took the first
// retEvento would record protocol 135260000000001, so the test shows that the answer is matched by
// its key.
TEST_F(NFeOperations, TheCancellationsAnswerToldAndRecordedIsTheOneAboutTheNoteSent) {
    const std::string key = Issue(orders::kInStateCompany);
    Notes();
    // The authority speaks of another note's cancellation first in its answer, and registers this one's after it.
    std::string other = key;
    // Changing one digit of the number part is enough to make the key differ from the one sent; 9
    // turns into 8 and any other digit into 9.
    other[30] = other[30] == '9' ? '8' : '9';
    authority.Inject(Service::Event,
                     {.kind = Fault::Edit, .edit = [other](std::string envelope) {
                          // Inserting at the start of the first retEvento leaves the genuine one
                          // whole and right behind the foreign one.
                          const std::size_t at = envelope.find("<retEvento ");
                          return envelope.insert(
                              at,
                              fmt::format("<retEvento versao=\"1.00\"><infEvento Id=\"ID135260000000001\">"
                                          "<tpAmb>2</tpAmb><verAplic>SANDBOX-1</verAplic><cOrgao>24</cOrgao>"
                                          "<cStat>135</cStat><xMotivo>Evento registrado e vinculado a NF-e</xMotivo>"
                                          "<chNFe>{}</chNFe><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento>"
                                          "<dhRegEvento>2026-12-30T10:00:00-03:00</dhRegEvento>"
                                          "<nProt>135260000000001</nProt></infEvento></retEvento>",
                                          other));
                      }});
    script.Press("Sim");
    Type(kJustification);
    script.Press("OK");
    CancelSelectedNFe(Desk(), notes);

    const auto document = authority.Document(key);
    EXPECT_EQ(document->state, sandbox::DocumentRecord::Cancelled);
    const DataSet recorded = RecordedNote(key);
    const Row row = recorded.Current();
    EXPECT_EQ(row.AsString("STATUS"), "CANCELADA");
    // Compared with the authority's own event, so the inserted protocol cannot pass.
    EXPECT_EQ(row.AsString("PROTOCOLO"), document->events.at(0).protocolNumber);
    const std::vector<std::string> told = Told();
    ASSERT_THAT(told, SizeIs(3));
    EXPECT_THAT(told[2],
                AllOf(HasSubstr("Chave: " + key), HasSubstr("Protocolo: " + document->events.at(0).protocolNumber)));
    EXPECT_THAT(script.unexpected, IsEmpty());
}

TEST_F(NFeOperations, ACancellationWhoseAnswerIsLostForeignOrNoProofIsRecordedAsTheAuthoritysListOfEventsSays) {
    // The authority cancels each note, and what comes back is lost, empty, of another note, or a registration with a
    // protocol that is none or of the other environment. That answer is no proof: neither the row nor the files take
    // it, and the clerk is told. The note's events are asked of the authority at once, and the cancellation that it
    // registered is recorded with its own protocol, so that it is never sent again to be refused as a repeat.
    const auto inTheAnswer = [](std::string from, std::string to) {
        // Builds a fault that replaces one element's opening tag and value inside the first
        // retEvento. For <tpAmb>2</tpAmb> with the replacement "<tpAmb>1", the cut runs from the
        // tag to the next "<", which leaves <tpAmb>1</tpAmb>. Starting at retEvento keeps elements
        // of the same name earlier in the envelope untouched, and a tag that is not found leaves
        // the text as it came.
        return Fault{.kind = Fault::Edit, .edit = [from, to](std::string envelope) {
                         const std::size_t start = envelope.find("<retEvento ");
                         const std::size_t at = envelope.find(from, start);
                         const std::size_t end = envelope.find('<', envelope.find('>', at) + 1);
                         return at == std::string::npos ? envelope : envelope.replace(at, end - at, to);
                     }};
    };
    // Each case has its own order, since a cancelled note cannot serve twice, and a piece of the
    // first warning. The forged protocols are empty, one digit short with 14, and 15 characters
    // long but ending in a letter.
    const struct {
        int order;
        Fault fault;
        const char* told;
    } cases[] = {
        {orders::kInStateCompany, inTheAnswer("<nProt>", "<nProt>"), "\"\" não é um protocolo"},
        {orders::kInStatePerson, inTheAnswer("<nProt>", "<nProt>13526000000001"), "não é um protocolo"},
        {orders::kInterstateCompany, inTheAnswer("<nProt>", "<nProt>13526000000001X"), "não é um protocolo"},
        {orders::kSimplesInState, inTheAnswer("<tpAmb>", "<tpAmb>1"), "no ambiente 1"},
        {orders::kSimplesInterstate, {.kind = Fault::Drop}, "A resposta da SEFAZ não chegou"},
        {orders::kSmallInState, {.kind = Fault::NoResult}, "sem um resultado legível"},
        {orders::kInterstatePerson, {.kind = Fault::Foreign}, "não respondeu sobre o evento enviado"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.order);
        const std::string key = Issue(each.order);
        Notes();
        // Notes of the earlier cases are in the list too, and the operation acts on the current
        // row, so the list has to stand on this case's note.
        notes.Locate("CHAVE", key);
        // Counted anew for each case because the requests add up over the loop.
        const std::size_t sent = authority.Requests(Service::Event).size();
        authority.Inject(Service::Event, each.fault);
        script.Press("Sim");
        Type(kJustification);
        script.Press("OK");
        // The second OK is for the message that reports the registration found; the first closes
        // the warning about the unusable answer.
        script.Press("OK");
        // Raised gives this text when the call returns normally. Such a failure has to reach the
        // clerk as a message box and not as an exception.
        EXPECT_EQ(test::Raised([&] { CancelSelectedNFe(Desk(), notes); }), "nothing was raised");
        const auto document = authority.Document(key);
        ASSERT_EQ(document->state, sandbox::DocumentRecord::Cancelled);
        const std::string protocol = document->events.at(0).protocolNumber;
        EXPECT_EQ(Status(key), "CANCELADA");
        EXPECT_EQ(Committed("select protocolo from nfe where chave = '" + key + "'"), protocol);
        EXPECT_EQ(OrderNumber(each.order), "0");
        // One event request and no more: the outcome is learnt by asking for the note's events,
        // not by sending the cancellation again.
        EXPECT_EQ(authority.Requests(Service::Event).size(), sent + 1);
        const std::vector<std::string> told = Told();
        ASSERT_THAT(told, SizeIs(4));
        EXPECT_THAT(told[2], AllOf(HasSubstr(each.told), HasSubstr("consulte a situação da NF-e")));
        EXPECT_THAT(told[3],
                    HasSubstr("A SEFAZ registrou o cancelamento da NF-e " + notes.Current().AsString("NUMERO") +
                              ", chave " + key + ", protocolo " + protocol));
        // The registration that the authority listed is kept beside the note, so that a rebuild from the files finds
        // the note cancelled as its row says.
        std::size_t kept = 0;
        for (const std::string& file : platform::ListFiles(saveFolder)) {
            if (platform::Contains(file, "procEventoNFe")) {
                const std::string text = platform::ReadFile(saveFolder + file);
                // The 14 characters are common to both forged protocols that carry digits, so this
                // one search finds either of them in a stored event.
                EXPECT_THAT(text, testing::Not(HasSubstr("13526000000001")));
                // Counts a file only if its name has this note's key and its text the authority's
                // protocol, since the folder also holds the events of the earlier cases.
                kept += platform::Contains(file, key) && platform::Contains(text, "<nProt>" + protocol + "</nProt>");
            }
        }
        // Zero would mean that the registration was not stored, and two that it was stored twice.
        EXPECT_EQ(kept, 1u);
    }
    EXPECT_THAT(script.unexpected, IsEmpty());
}

// Tries three ways out in turn: the question answered with no, the justification given up after
// two refusals, and the authority's rejection. The state is checked once at the end, so none of
// them may have changed it.
TEST_F(NFeOperations, ACancellationThatIsRefusedOrNotConfirmedChangesNothing) {
    const std::string key = Issue(orders::kInStateCompany);
    const std::string number = OrderNumber(orders::kInStateCompany);
    Notes();

    script.Press("Não");
    CancelSelectedNFe(Desk(), notes);
    // Fourteen letters, or only blanks, are too few for the authority's layout: the clerk is told so in Portuguese,
    // with the note it is for, and asked again with what was typed; nothing leaves the desk.
    const std::size_t requests = authority.Requests().size();
    script.Press("Sim");
    // This has 14 characters, one below the lower limit of 15.
    Type("CLIENTE DESIST");
    script.Press("OK");
    // Three blanks are told as a missing justification and not as a text of three characters, so
    // blanks at the ends do not count towards the length.
    Mend("CLIENTE DESIST", "   ");
    script.Press("OK");
    Cancel();
    CancelSelectedNFe(Desk(), notes);
    // Counts the requests to all services, so not even a query may go out while the text is
    // refused.
    EXPECT_EQ(authority.Requests().size(), requests);
    const std::string note = fmt::format("NF-e nº {} (chave {})", notes.Current().AsString("NUMERO"), key);
    // The authority's refusal is shown as it came.
    authority.Inject(Service::Event,
                     {.kind = Fault::Verdict, .cStat = 573, .xMotivo = "Rejeicao: Duplicidade de evento"});
    script.Press("Sim");
    Type(kJustification);
    script.Press("OK");
    CancelSelectedNFe(Desk(), notes);
    // The first attempt gives one text, the second five and the third three. The box that was
    // cancelled is not among them, as Cancel logs nothing.
    EXPECT_THAT(Told(), ElementsAre("Deseja realmente cancelar essa NFe?", "Deseja realmente cancelar essa NFe?",
                                    "WebServices Cancelamento/Justificativa",
                                    "A justificativa do cancelamento da " + note +
                                        " deve ter de 15 a 255 caracteres; o texto digitado tem 14.",
                                    "WebServices Cancelamento/Justificativa",
                                    "Informe a justificativa do cancelamento da " + note + ".",
                                    "Deseja realmente cancelar essa NFe?", "WebServices Cancelamento/Justificativa",
                                    HasSubstr("Duplicidade de evento")));

    EXPECT_EQ(authority.Document(key)->state, sandbox::DocumentRecord::Authorised);
    EXPECT_EQ(Status(key), "AUTORIZADA");
    EXPECT_EQ(OrderNumber(orders::kInStateCompany), number);
}

// Cancelling from the file asks for the file and the justification, with no yes or no question
// before them. The order keeps its number here because it is marked as settled; an order that is
// not gets 0.
TEST_F(NFeOperations, ACancellationFromTheFileKeepsASettledOrdersNumber) {
    const std::string key = Issue(orders::kInStatePerson);
    const std::string number = OrderNumber(orders::kInStatePerson);
    // The mark is set after the issue and straight in the database, so the cancellation has to
    // read the order as it stands then.
    sandbox::ExecuteOn(
        host.file, fmt::format("update pedidos_mestre set baixado = 'SIM' where pedido = {}", orders::kInStatePerson));
    ChooseFile(saveFolder + key + "-nfe.xml");
    Type(kJustification);
    script.Press("OK");
    CancelNFeFromFile(Desk());

    EXPECT_EQ(authority.Document(key)->state, sandbox::DocumentRecord::Cancelled);
    EXPECT_EQ(Status(key), "CANCELADA");
    // Both halves matter: the note's row is marked cancelled while the order still names it.
    EXPECT_EQ(OrderNumber(orders::kInStatePerson), number);
}

// The authority cancels first and the desk records afterwards, so the recording can fail when
// nothing can be taken back. The clerk must then get the key, and the test makes the recording
// fail in two places.
TEST_F(NFeOperations, ACancellationThatCannotBeRecordedIsToldWithItsKey) {
    const std::string key = Issue(orders::kInStateCompany);
    Notes();
    TQorIBDatabase lost(host.database.Settings());
    // Only the path differs from the host's settings. No database was created there, so whatever
    // the operation does with it fails.
    lost.DatabaseName = host.folder.Path("perdido.fdb");
    // The component is still the fixture's, so the event does reach the authority and only the
    // recording is cut off.
    const NFeDesk desk{lost, deskComponent, printer, openDialog, window.get()};
    script.Press("Sim");
    Type(kJustification);
    script.Press("OK");
    // Two boxes follow the justification: the warning that nothing was recorded, and then the
    // usual text about the event.
    script.Press("OK");
    CancelSelectedNFe(desk, notes);

    const std::vector<std::string> told = Told();
    ASSERT_THAT(told, SizeIs(4));
    EXPECT_THAT(told[2], HasSubstr("foi cancelada na SEFAZ, chave " + key));
    EXPECT_THAT(told[2], HasSubstr("não foi registrado"));
    EXPECT_THAT(told[3], HasSubstr("Tipo de Evento: 110111"));
    EXPECT_EQ(Status(key), "AUTORIZADA");

    // The order cannot be released: the note's row is not marked cancelled either, and the user is told.
    const std::string other = Issue(orders::kInStatePerson);
    const std::string number = OrderNumber(orders::kInStatePerson);
    // Releasing an order sets its number to 0, which this constraint forbids. The connection works
    // this time, and the failure comes from one statement of the recording.
    sandbox::ExecuteOn(host.file, "alter table pedidos_mestre add constraint sem_liberar check (numero_nfe <> 0)");
    Notes();
    // Two notes were issued by now, so the row has to be chosen.
    ASSERT_TRUE(notes.Locate("CHAVE", other));
    script.Press("Sim");
    Type(kJustification);
    script.Press("OK");
    script.Press("OK");
    CancelSelectedNFe(Desk(), notes);
    EXPECT_EQ(authority.Document(other)->state, sandbox::DocumentRecord::Cancelled);
    EXPECT_THAT(Told().at(2), HasSubstr("foi cancelada na SEFAZ, chave " + other));
    // The note's row and the order change together or not at all. A row marked cancelled beside an
    // order that still holds the number would contradict it.
    EXPECT_EQ(Status(other), "AUTORIZADA");
    EXPECT_EQ(OrderNumber(orders::kInStatePerson), number);
}

// The firm comes from the row that is passed in, and the range is kept by the authority alone: the
// count of notes and the firm's last number must be the same afterwards.
TEST_F(NFeOperations, ARangeIsVoidedForTheSelectedFirmAndRecordedNowhere) {
    const std::string tables = Committed("select count(*) from nfe") + Committed("select numero_nfe from emitente_nfe");
    // One answer for each box in turn: year, model, series, first number, last number and
    // justification.
    for (const char* typed : {"15", "55", "1", "4880", "4885", "NUMERACAO PULADA POR FALHA NO SISTEMA"})
        Type(typed);
    script.Press("OK");
    VoidNFeRange(Desk(), Atlantico());

    ASSERT_THAT(authority.VoidedRanges(), SizeIs(1));
    const sandbox::VoidedRange range = authority.VoidedRanges().front();
    EXPECT_EQ(range.cnpj, sandbox::kNormalEmitter.cnpj);
    EXPECT_EQ(range.first, 4880);
    EXPECT_EQ(range.last, 4885);
    const std::vector<std::string> told = Told();
    // Six boxes and the authority's answer.
    ASSERT_THAT(told, SizeIs(7));
    EXPECT_EQ(told[0], "WebServices Inutilização /Ano");
    EXPECT_EQ(told[4], "WebServices Inutilização /Número Final");
    EXPECT_THAT(told[6], HasSubstr("Inutiliza"));
    EXPECT_EQ(Committed("select count(*) from nfe") + Committed("select numero_nfe from emitente_nfe"), tables);

    // A cancelled box stops before the authority hears of it.
    Type("15");
    Cancel();
    VoidNFeRange(Desk(), Atlantico());
    // The one request is that of the first voiding; the second stopped at the model's box.
    EXPECT_THAT(authority.Requests(Service::Voiding), SizeIs(1));
}

// Builds the script and the expected refusals from one table, so that each wrong answer is paired
// with its message.
TEST_F(NFeOperations, EachAnswerOfAVoidingIsCheckedAsItIsGivenAndAskedAgainAsItWasTyped) {
    struct Answer {
        const char* typed;
        const char* told; ///< empty when the answer is taken
    };
    // For each box, the wrong answers in turn, each asked again with what was typed, and then the right one.
    const std::vector<std::vector<Answer>> boxes = {
        {{"", "Informe o ano."},
         {"catorze", "O ano deve ser um número de 0 a 9999; o texto digitado é \"catorze\"."},
         {"15", ""}},
        {{"1", "O modelo deve ser 55 (NF-e) ou 65 (NFC-e); o texto digitado é \"1\"."}, {"55", ""}},
        {{"um", "A série deve ser um número de 0 a 999; o texto digitado é \"um\"."},
         {"1000", "A série deve ser um número de 0 a 999; o texto digitado é \"1000\"."},
         {"-1", "A série deve ser um número de 0 a 999; o texto digitado é \"-1\"."},
         {"1", ""}},
        {{"0", "O número inicial deve ser um número de 1 a 999999999; o texto digitado é \"0\"."},
         {"1000000000", "O número inicial deve ser um número de 1 a 999999999; o texto digitado é \"1000000000\"."},
         {"4890", ""}},
        {{"4889", "O número final não pode ser menor que o inicial (4890)."},
         {"4,5", "O número final deve ser um número de 1 a 999999999; o texto digitado é \"4,5\"."},
         {"4895", ""}},
        {{"PULADA", "A justificativa da inutilização deve ter de 15 a 255 caracteres; o texto digitado tem 6."},
         {"NUMERACAO PULADA POR FALHA", ""}},
    };
    // Collects the messages in the order of the boxes, to be compared with what was told after the
    // voiding.
    std::vector<std::string> toldExpected;
    for (const auto& box : boxes) {
        for (std::size_t i = 0; i < box.size(); ++i) {
            // The first answer meets a fresh box; each later one must find the previous answer
            // still in it. The year's box thus gets Type(""), then Mend("", "catorze"), then
            // Mend("catorze", "15").
            if (i == 0)
                Type(box[i].typed);
            else
                Mend(box[i - 1].typed, box[i].typed);
            // Tests the first character, so an empty text means that the answer was taken: no
            // message opens and no OK may be queued, or it would be left over for a later window.
            if (*box[i].told) {
                script.Press("OK");
                toldExpected.emplace_back(box[i].told);
            }
        }
    }
    script.Press("OK");
    VoidNFeRange(Desk(), Atlantico());

    std::vector<std::string> refusals;
    // The helpers log every box under this prefix. Leaving those out keeps the messages alone,
    // with the authority's answer as the last.
    for (const std::string& text : Told())
        if (!text.starts_with("WebServices Inutilização "))
            refusals.push_back(text);
    // Stops the test here, because back() and pop_back() on an empty vector are undefined.
    ASSERT_FALSE(refusals.empty());
    EXPECT_THAT(refusals.back(), HasSubstr("Inutiliza"));
    refusals.pop_back();
    // After the authority's answer is taken off, the 11 refusals of the table remain, in their
    // order.
    EXPECT_EQ(refusals, toldExpected);
    ASSERT_THAT(authority.VoidedRanges(), SizeIs(1));
    EXPECT_EQ(authority.VoidedRanges().front().first, 4890);
    EXPECT_EQ(authority.VoidedRanges().front().last, 4895);
    EXPECT_THAT(script.unexpected, IsEmpty());
}

TEST_F(NFeOperations, PrintsTheSelectedNoteOrAChosenFileAndEmptiesTheNotes) {
    const std::string key = Issue(orders::kInStateCompany);
    // Issuing prints a page of its own, so the count is taken after it.
    const auto before = Printed().size();
    Notes();
    // A protocol left in the printer by an earlier note must not reach this note's page.
    printer.ProtocoloNFe = "123 de outra nota";
    PrintSelectedNFe(Desk(), notes);
    ASSERT_EQ(Printed().size(), before + 1);
    const test::Pdf printed(printFolder + "/" + Printed().back());
    EXPECT_THAT(printed.Text(1), HasSubstr(authority.Document(key)->protocolNumber));
    EXPECT_THAT(printed.Text(1), testing::Not(HasSubstr("outra nota")));
    EXPECT_EQ(printer.FastFile, host.folder.Path("Report\\DANFE.fr3"));
    // The operation loads the stored note into the component and must leave nothing there for the
    // next one.
    EXPECT_TRUE(deskComponent.NotasFiscais.empty());

    ChooseFile(saveFolder + key + "-nfe.xml");
    PrintNFeFromFile(Desk());
    EXPECT_EQ(Printed().size(), before + 2);

    // A cancelled dialog still empties the notes; a missing file is told.
    deskComponent.NotasFiscais.NewItem();
    // An item was added by hand first, so the empty list below can only come from this call.
    ChooseFile("");
    PrintNFeFromFile(Desk());
    EXPECT_TRUE(deskComponent.NotasFiscais.empty());
    platform::RenameFile(saveFolder + key + "-nfe.xml", saveFolder + key + "-nfe.bak");
    script.Press("OK");
    PrintSelectedNFe(Desk(), notes);
    EXPECT_THAT(Told(), ElementsAre("Arquivo não encontrado"));
    // Neither the cancelled dialog nor the missing file may add a page.
    EXPECT_EQ(Printed().size(), before + 2);
}

TEST_F(NFeOperations, TheDanfePrintedAtIssueIsThePagePrintedAndMailedFromTheStoredFile) {
    // The model as the desk built it has the customer's accented name, where the signed note has the writer's text.
    const auto before = Printed().size();
    const std::string key = Issue(orders::kInStatePerson);
    // Confirms that Issue printed exactly one page, so the last file is the one made at issue.
    ASSERT_EQ(Printed().size(), before + 1);
    const std::string atIssue = test::Pdf(printFolder + "/" + Printed().back()).Text();
    EXPECT_THAT(atIssue, HasSubstr(authority.Document(key)->protocolNumber));

    Notes();
    PrintSelectedNFe(Desk(), notes);
    ASSERT_EQ(Printed().size(), before + 2);
    // The whole text is compared and not just the protocol, so any field that the stored file
    // gives differently shows up.
    EXPECT_EQ(test::Pdf(printFolder + "/" + Printed().back()).Text(), atIssue);
}

// Prints a contingency note and then a normal one with the same printer, since what the first
// leaves there could end up on the second.
TEST_F(NFeOperations, ADpecNoteIsPrintedWithItsRegistrationAndTheNextNoteWithItsOwnProtocol) {
    const std::string key = Issue(orders::kInStateCompany);
    Notes();
    // Set before the note is filled and signed, so that it is made as a contingency note, and set
    // back before anything is printed.
    deskComponent.Configuracoes.Geral.SetFormaEmissao(core::teDPEC);
    const DataSet order = QueryOrders(host.database, {.order = orders::kInStatePerson});
    deskComponent.NotasFiscais.clear();
    // Filled directly and not through Issue, which would have it authorised and recorded. Number
    // 9001 is given by hand for the same reason.
    FillNFeFromOrder(deskComponent.NotasFiscais.NewItem().NFe, {Atlantico(), order.Current()},
                     LoadOrderProducts(host.database, orders::kInStatePerson),
                     {.operationNature = "VENDA MERC. ADQ. TERC.", .number = 9001}, {.now = now});
    deskComponent.NotasFiscais.SignAll();
    ASSERT_TRUE(deskComponent.WebServices.EnvDPEC.Run());
    const std::string registration = deskComponent.WebServices.EnvDPEC.nRegDPEC;
    // An empty registration would make the checks on the printed text pass without meaning, as
    // every text contains the empty one.
    ASSERT_FALSE(registration.empty());
    const std::string file = host.folder.Path("contingencia-nfe.xml");
    ASSERT_TRUE(deskComponent.NotasFiscais.ItemAt(0).SaveToXmlFile(file));
    deskComponent.Configuracoes.Geral.SetFormaEmissao(core::teNormal);

    ChooseFile(file);
    PrintNFeFromFile(Desk());
    EXPECT_THAT(printer.ProtocoloNFe, testing::StartsWith(registration + " "));
    EXPECT_THAT(test::Pdf(printFolder + "/" + Printed().back()).Text(1), HasSubstr(registration));
    // The list was read before the contingency note was made, so its row is still the normally
    // authorised note.
    PrintSelectedNFe(Desk(), notes);
    const std::string normal = test::Pdf(printFolder + "/" + Printed().back()).Text(1);
    EXPECT_THAT(normal, HasSubstr(authority.Document(key)->protocolNumber));
    // Fails if the registration was still in the printer from the page before.
    EXPECT_THAT(normal, testing::Not(HasSubstr(registration)));
    EXPECT_THAT(script.unexpected, IsEmpty());
}

} // namespace
} // namespace emissor::desk
