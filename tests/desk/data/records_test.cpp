/*
 * Tests what the desk writes about issued documents and how it reads them back. Notes are recorded
 * and recorded again, issued numbers are stored with the emitter and the order, and lists of notes
 * and manifests are filtered and summed. Several checks read the database file through a separate
 * connection, so they see committed data alone. Failures are provoked halfway through to show that
 * a write is kept whole or not at all.
 */
#include "desk/data/emitters.h"
#include "desk/data/host.h"
#include "desk/data/issued_documents.h"
#include "desk/data/nfe_record.h"
#include "desk/data/selection_list.h"
#include "desk/rules/list_totals.h"
#include "fixtures/sample_note.h"
#include "platform/text.h"
#include "support/raised.h"

namespace emissor::desk {
namespace {

using core::Currency;
using core::TDateTime;
using testing::ElementsAre;
using testing::HasSubstr;

// The apostrophe makes any statement fail that puts the name between quotes without doubling it.
const std::string kFirm = "D'ÁVILA PEÇAS";
const TDateTime kDay = TDateTime::From({2015, 6, 9});

core::TNFe Authorised(int number) {
    core::TNFe nfe = test::SampleNote({.number = number, .issued = kDay});
    // Forty twos and four digits make a key of 44: note 7 ends in 1007. The four digits hold for
    // numbers up to 8999.
    nfe.procNFe.chNFe = std::string(40, '2') + std::to_string(1000 + number);
    nfe.procNFe.xMotivo = "Autorizado o uso da NF-e";
    nfe.procNFe.nProt = "324150000000001";
    nfe.procNFe.dhRecbto = TDateTime::From({2015, 6, 9, 14, 31, 2});
    return nfe;
}

TEST_P(OnBothRoads, ANoteIsRecordedOnceWithEachAmountInItsColumn) {
    core::TNFe nfe = Authorised(7);
    RecordIssuedNFe(database, nfe, {kFirm});

    // The key in procNFe stays as it was, so the second recording must replace the first row even
    // though cNF and nearly all the contents differ.
    nfe.Ide.cNF = 99;
    nfe.Ide.finNFe = core::fnDevolucao;
    // Each amount has a value of its own, so that two swapped columns would show in the text
    // compared below.
    nfe.Total = {.ICMSTot = {.vBC = 1,
                             .vICMS = 2,
                             .vST = 3,
                             .vProd = 4,
                             .vFrete = 5,
                             .vSeg = 6,
                             .vDesc = 7,
                             .vII = 8,
                             .vIPI = 9,
                             .vPIS = 10,
                             .vCOFINS = 11,
                             .vOutro = 12,
                             .vNF = *Currency::Parse("1234.56")},
                 .ISSQNtot = {.vISS = 14},
                 .retTrib = {.vRetPIS = 15, .vRetCOFINS = 16}};
    nfe.Dest = {.CNPJCPF = "12345678909", .EnderDest = {.UF = "RN"}, .IE = "ISENTO"};
    nfe.Det[0].Prod = {.xProd = "PNEU 26", .CFOP = "5405", .vProd = 100};
    nfe.Det[2].Prod = {.xProd = "CAMARA 26", .vProd = 20};
    nfe.Transp = {.Transporta = {.CNPJCPF = "52998224725"}, .veicTransp = {.placa = "NNR4821"}, .Vol = {{.pesoB = 17}}};
    std::vector<int> progress;
    RecordIssuedNFe(database, nfe, {.legalName = kFirm, .progress = [&](int done, int) { progress.push_back(done); }});

    // Read back by file name and not through the object under test.
    const DataSet rows = sandbox::SelectFrom(file, "select * from nfe");
    ASSERT_EQ(rows.RecordCount(), 1);
    std::vector<std::string> columns;
    for (const auto& field : rows.Fields())
        columns.push_back(field.name + "=" + rows.Current().AsString(field.name));
    // The amounts can be traced to the note above: IMP=8 is vII, and TOTAL_MONOFASICO=120 is the
    // 100 and the 20 given to the first and third items. CFOP is the first item's. The recipient's
    // document fills both CNPJ and CPF, and its 11 digits go with PESSOA_F_J=F.
    EXPECT_EQ(platform::Join(columns, " "),
              "NUMERO=7 SERIE=1 DATA_EMISSAO=2015-06-09 PRODUTOS=4 ICMS_ST=3 FRETE=5 SEGURO=6 IPI=9 OUTRAS_DESP=12 "
              "DESCONTO=7 TOTAL_NFE=1234.56 BC_ICMS=1 ICMS=2 TIPO=DEVOLUCAO E_S=S CHAVE=" +
                  nfe.procNFe.chNFe +
                  " MENSAGEM=Autorizado o uso da NF-e - KVT.Net PROTOCOLO=324150000000001 RECIBO=09/06/2015 14:31:02 "
                  "STATUS=AUTORIZADA IMP=8 COFINS_ST=16 PIS_ST=15 ISSQN=14 COFINS=11 PIS=10 PESSOA_F_J=F UF_DESTINO=RN "
                  "CNPJ=12345678909 CPF=12345678909 CFOP=5405 IE=ISENTO EMITENTE=D'ÁVILA PEÇAS TOTAL_MONOFASICO=120 "
                  "CPF_CNPJ_MOTORISTA=52998224725 VEICULO=NNR4821 PESO_TOTAL=17 ESPECIE=");
    // Progress counts the three items and ends with 0.
    EXPECT_THAT(progress, ElementsAre(1, 2, 3, 0));
}

TEST(NFeRecord, AFailedInsertLeavesTheOldRow) {
    Host host(Road::Direct);
    core::TNFe nfe = Authorised(7);
    RecordIssuedNFe(host.database, nfe, {kFirm});
    // Too long for its column, so the insert fails after the old row was due to be replaced. That
    // row must survive, which requires removal and insertion to share one transaction.
    nfe.Transp.veicTransp.placa = "PLACA COMPRIDA";
    EXPECT_THROW(RecordIssuedNFe(host.database, nfe, {kFirm}), platform::EFirebirdError);
    EXPECT_THAT(host.Committed("select numero from nfe"), ElementsAre("7"));
}

TEST(NFeRecord, NotesWithoutAProtocolOrWithALongReasonKeepTheirRows) {
    Host host(Road::Direct);
    // Neither note has a protocol, and both rows must remain: the second must not be taken for a
    // repeat of the first.
    for (const int number : {1, 2}) {
        core::TNFe nfe = test::SampleNote({.number = number});
        test::WriteNote(nfe);
        // The reason comes to 10 + 245 = 255 characters.
        nfe.procNFe.xMotivo = "Rejeição: " + std::string(245, 'x');
        RecordIssuedNFe(host.database, nfe, {kFirm});
    }
    EXPECT_THAT(host.Committed("select status from nfe"), ElementsAre("REJEITADA", "REJEITADA"));
}

TEST_P(OnBothRoads, TheIssuedNumberGoesToTheEmitterAndTheOrder) {
    // Renames the Simples emitter, so the calls below must find it by a name with an apostrophe.
    ExecuteTogether(database, {{"update emitente_nfe set razao = :r where simples = 'SIM'", {{"r", kFirm}}}});
    EXPECT_EQ(NextNFeNumber(database, kFirm), sandbox::kSimplesEmitter.lastNFeNumber + 1);
    StoreIssuedNumber(database, kFirm, 200, sandbox::orders::kBranch);
    // Without an order the number goes to the emitter alone: it moves on to 201 while the order
    // keeps 200. The 4870 is the other emitter's number, untouched.
    StoreIssuedNumber(database, kFirm, 201, std::nullopt);
    EXPECT_THAT(Committed("select numero_nfe from emitente_nfe order by 1"), ElementsAre("201", "4870"));
    EXPECT_THAT(Committed("select numero_nfe from pedidos_mestre where pedido > 1000 and numero_nfe > 0"),
                ElementsAre("200"));
    // The text is compared as a name and matches nobody; a field read from the empty result is an
    // empty text.
    EXPECT_EQ(QueryEmitter(database, "x' or '1'='1").Current().AsString("WEBSERVICE_UF"), "");
}

TEST(IssuedNumber, StaysAsItWasWhenSomebodyElseIsChangingTheOrder) {
    Host host(Road::Direct);
    TQorIBDatabase colleague(host.database.Settings());
    // The update stays uncommitted while this transaction lives, so it holds the orders' rows
    // until the end of the test. It must be declared after its connection, to be destroyed before
    // it.
    TQorIBTransaction editing(&colleague);
    editing.Direct().Execute("update pedidos_mestre set ordem_entrega = 'X'");

    const std::string firm = sandbox::kNormalEmitter.legalName;
    EXPECT_THAT(test::Raised([&] { StoreIssuedNumber(host.database, firm, 9000, 1001); }), HasSubstr("deadlock"));
    // The next number is still the last plus one and not 9001, so the failure on the order also
    // undid the emitter's change.
    EXPECT_EQ(NextNFeNumber(host.database, firm), sandbox::kNormalEmitter.lastNFeNumber + 1);
}

/// Each note's value is a power of two, so that a sum tells which notes went into it.
void AddNotes(TQorIBDatabase& database) {
    struct Note {
        int customer;
        const char *status, *direction, *person, *uf, *cfop, *purpose;
    };
    const Note notes[] = {
        {101, "AUTORIZADA", "S", "J", "RN", "5102", "NORMAL"},
        {102, "CANCELADA", "S", "F", "RN", "5405", "NORMAL"},
        {103, "AUTORIZADA", "S", "J", "CE", "6102", "Complementar"},
        {104, "AUTORIZADA", "S", "F", "PB", "6102", "NORMAL"},
        {102, "AUTORIZADA", "E", "F", "RN", "1202", "DEVOLUCAO"},
        {101, "OUTRO", "S", "J", "RN", "5102", "NORMAL"},
        {110, "AUTORIZADA", "S", "J", "RN", "5102", "NORMAL"}, // to a customer who is no longer active
    };
    // Numbers start at 1, so the notes are worth 2, 4, 8 and so on up to 128.
    for (int number = 1; const Note& note : notes) {
        const Statement customer = {"select cpf_cnpj from clientes where codigo = :c", {{"c", note.customer}}};
        // The key repeats one digit, note 3 having 44 threes, which works for numbers up to 9. The
        // customer's document is copied from its own row, since the list joins notes to customers.
        const std::vector<Parameter> columns = {{"NUMERO", number},
                                                {"DATA_EMISSAO", kDay},
                                                {"EMITENTE", kFirm},
                                                {"CHAVE", std::string(44, '0' + number)},
                                                {"CNPJ", Select(database, customer).Current().AsString(0)},
                                                {"STATUS", note.status},
                                                {"E_S", note.direction},
                                                {"PESSOA_F_J", note.person},
                                                {"UF_DESTINO", note.uf},
                                                {"CFOP", note.cfop},
                                                {"TIPO", note.purpose},
                                                {"TOTAL_NFE", 1 << number},
                                                {"ICMS", 0.1}};
        ExecuteTogether(database, {InsertStatement("NFE", columns)});
        ++number;
    }
}

TEST_P(OnBothRoads, IssuedNotesAreFilteredAndSummed) {
    AddNotes(database);
    const auto list = [&](NFeFilter filter) {
        filter.legalName = kFirm;
        // The notes are dated at midnight and the filter asks from and to 15:00, so the time of
        // day must not count.
        filter.from = filter.to = kDay + std::chrono::hours(15);
        return QueryIssuedNFe(database, filter);
    };
    const DataSet all = list({});
    SelectionList marked;
    // Rows count from zero: these are notes 4 and 2, marked in reverse, while the list still
    // returns them by number.
    marked.ToggleSelection("NFE", NFeSelectionKey(all.RowAt(3)));
    marked.ToggleSelection("NFE", NFeSelectionKey(all.RowAt(1)));

    // Note 7 is missing from the first case because its customer is no longer active. Switching
    // off authorised and cancelled leaves note 6, whose status is neither. COMPLEMENTAR finds
    // "Complementar", so case is ignored. The purpose with quotes in it finds nothing, where a
    // condition broken open would find everything.
    const std::pair<NFeFilter, const char*> cases[] = {
        {{}, "1 2 3 4 5 6"},
        {{.orderByStatus = true}, "1 3 4 5 2 6"},
        {{.authorised = false, .cancelled = false}, "6"},
        {{.exits = false}, "5"},
        {{.entries = false, .exits = false}, ""},
        {{.person = "JURIDICA"}, "1 3 6"},
        {{.person = "FISICA", .destination = "INTERNAS"}, "2"},
        {{.destination = "INTERESTADUAIS"}, "3 4"},
        {{.purpose = "COMPLEMENTAR"}, "3"},
        {{.purpose = "x') OR ('a'='a"}, ""},
        {{.establishment = "VAREJISTA"}, "1 6"},
        {{.selectionCondition = marked.SelectionCondition("NFE")}, "2 4"},
    };
    for (const auto& [filter, numbers] : cases)
        EXPECT_EQ(platform::Join(ColumnTexts(list(filter), "NUMERO"), " "), numbers) << IssuedNFeStatement(filter).sql;
    EXPECT_TRUE(QueryIssuedNFe(database, {.legalName = "OUTRA", .from = kDay, .to = kDay}).IsEmpty());

    const NFeListTotals totals = SumIssuedNFe(all, "RN");
    // 2 + 4 + 8 + 16 + 32 + 64 = 126, and six times 0.1 is exactly 0.6, because the sum is kept as
    // Currency and not in binary fractions.
    EXPECT_EQ(std::tie(totals.count, totals.notes, totals.icms), std::tuple(6, 126, *Currency::Parse("0.6")));
    EXPECT_EQ(
        std::tie(totals.inStateCompanies, totals.interstateCompanies, totals.interstatePersons, totals.inStatePersons),
        std::tuple(2, 8, 16, 32));
}

TEST_P(OnBothRoads, OnlyManifestsUnderWayAreListed) {
    // The number falls as the statuses advance: AUTORIZADO gets 4, ENCERRADO 3, CANCELADO 2 and
    // OUTRO 1. Closed and cancelled manifests drop out, and the rest come back in ascending order
    // although 4 was inserted first.
    for (int number = 4; const char* status : {"AUTORIZADO", "ENCERRADO", "CANCELADO", "OUTRO"})
        ExecuteTogether(database,
                        {InsertStatement("MDFE", {{"NUMERO", number--}, {"STATUS", status}, {"EMITENTE", kFirm}})});
    EXPECT_THAT(ColumnTexts(QueryIssuedMDFe(database, kFirm), "NUMERO"), ElementsAre("1", "4"));
}

} // namespace
} // namespace emissor::desk
