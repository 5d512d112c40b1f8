// The rows of issued notes rebuilt from their stored documents, and from the notes of other programs.
#include "core/access_key.h"
#include "desk/data/issued_documents.h"
#include "desk/data/nfe_record.h"
#include "desk/data/query.h"
#include "desk/operations/component_setup.h"
#include "desk/operations/desk_test.h"
#include "desk/operations/rebuild_nfe.h"
#include "fixtures/sample_note.h"
#include "platform/security/digest.h"
#include "platform/text.h"
#include "sandbox/authority/signatures.h"
#include "sefaz/certificate_settings.h"
#include "sefaz/signing.h"
#include "sefaz/xml_cut.h"

#include <fmt/format.h>

#include <QProgressBar>

#include <functional>

namespace emissor::desk {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Carries a status and a reason but no infNFe, so there is no note in it to read. Two tests write
// it under names that end as a note's file does, -nfe.xml, and expect the import to pass over it
// without a message and without a row.
constexpr const char* kDownloadAnswer =
    R"(<?xml version="1.0" encoding="UTF-8"?><retDownloadNFe versao="1.00" xmlns="http://www.portalfiscal.inf.br/nfe">)"
    R"(<tpAmb>2</tpAmb><verAplic>SP_NFE</verAplic><cStat>139</cStat><xMotivo>Pedido de Download processado</xMotivo>)"
    R"(</retDownloadNFe>)";

// A test goes through the same steps: make notes with Signed or Store, give them rows with
// RecordAll where rows should exist beforehand, queue the dialog answers with script.Press, run an
// import on Rebuild(), then compare the committed rows, the files and script.told. The answers
// have to be queued before the import, because its dialogs open and close inside that one call.
class RebuildNFe : public DeskTest {
protected:
    // The desk's component has to point at the same save folder that the tests write into, and the
    // folder has to exist before Store puts a file there. The store folder, serial number and
    // password are set here so that Signed can ask for FindCertificate from the first note on.
    RebuildNFe() {
        deskComponent.Configuracoes.Geral.PathSalvar = saveFolder;
        platform::CreateFolders(saveFolder);
        certificates.Store.folder = folder.Path();
        certificates.SetNumeroSerie(atlantico.SerialNumber());
        certificates.Senha = kPassword;
    }

    /// Signed with the firm's certificate, whoever it names as emitter: another firm's note by the sandbox's signer,
    /// for the plug-in's signs for none but the certificate's firm.
    std::string Signed(core::TNFe& nfe) const {
        // Writing also fills in the note's Id, which is why the parameter is not const. Callers
        // take the key from nfe.infNFe.ID after this call; one test further down calls WriteNote
        // for that effect alone. Reading the key earlier would give a name that does not match the
        // signed text.
        const std::string xml = test::WriteNote(nfe);
        // The first eight digits of a CNPJ are the firm's root, shared by its branches, and the
        // rest tells the branch. Comparing the roots sends a branch of the certificate's firm
        // through the plug-in too, and another firm's note to the sandbox's signer.
        if (nfe.Emit.CNPJCPF.substr(0, 8) != std::string_view(sandbox::kNormalEmitter.cnpj).substr(0, 8))
            return sandbox::SignedBy(atlantico, xml);
        return sefaz::NotaUtil::SignXml(xml, *certificates.FindCertificate());
    }

    /// The nfeProc of a signed note, with a protocol for that key, by default its authorisation.
    static std::string Authorised(const std::string& signedNote, const std::string& key, int status = 100,
                                  std::string_view digest = {}) {
        // The protocol repeats the digest of the signature it authorises, so by default it is
        // copied from the note itself. The digest parameter exists for the test that pairs a note
        // with the protocol of another signing of the same key.
        const std::string ownDigest(sefaz::ElementValue(signedNote, "DigestValue"));
        // The protocol number is "1351" and eleven digits of the key from position 30, fifteen
        // digits in all. Those eleven are the last four of the note's number, the emission type
        // and six digits of its code: note 71 gives 0071 and then seven more, so notes of
        // different numbers get different protocols. The status changes cStat and xMotivo
        // together, and 100 alone gets the text of an authorisation.
        return fmt::format(R"(<?xml version="1.0" encoding="UTF-8"?><nfeProc versao="3.10" xmlns="{}">{})"
                           R"(<protNFe versao="3.10"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL_008f</verAplic>)"
                           R"(<chNFe>{}</chNFe><dhRecbto>2015-06-09T14:31:00-03:00</dhRecbto><nProt>1351{}</nProt>)"
                           R"(<digVal>{}</digVal><cStat>{}</cStat><xMotivo>{}</xMotivo></infProt></protNFe></nfeProc>)",
                           core::kNFeNamespace, signedNote, key, key.substr(30, 11),
                           digest.empty() ? ownDigest : std::string(digest), status,
                           status == 100 ? "Autorizado o uso da NF-e" : "Evento registrado e vinculado a NF-e");
    }

    /// A note of the firm of that CNPJ, stored in the save folder under its key. Gives the key.
    std::string Store(int number, core::TDateTime issued, const char* cnpj = sandbox::kNormalEmitter.cnpj) {
        // The emitter is set before signing because the key, the signature and the file name
        // follow from it. Changing the note after Signed would leave the file and the copy in
        // stored telling different things.
        core::TNFe nfe = test::SampleNote({.number = number, .issued = issued});
        nfe.Emit.CNPJCPF = cnpj;
        const std::string xml = Signed(nfe);
        const std::string key = nfe.infNFe.ID.substr(3);
        platform::WriteFileWhole(saveFolder + key + "-NFe.xml", xml);
        // Keeps the note with the key that signing gave it, for RecordAll. A test that wants a
        // file without a row calls Store after RecordAll, as with the other firm's notes and the
        // one from before the range.
        stored.push_back(nfe);
        return key;
    }

    // Writes a row for the notes stored so far, under the firm's legal name whoever the emitter
    // is. Notes stored later have a file and no row.
    void RecordAll() {
        for (const core::TNFe& nfe : stored)
            RecordIssuedNFe(host.database, nfe, {.legalName = sandbox::kNormalEmitter.legalName});
    }

    // The range is two dates without a time: yesterday's midnight to today's midnight. The last
    // day counts whole, so a note issued today at 23:50 belongs to the range although it is later
    // than the value in to.
    NFeRebuild Rebuild() {
        // A QProgressBar cannot be copied, so the struct refers to the fixture's bars, and a test
        // can look at filesDone after the import to see that it is hidden again.
        return {.database = host.database,
                .component = deskComponent,
                .printer = printer,
                .legalName = sandbox::kNormalEmitter.legalName,
                .from = today - std::chrono::hours(24),
                .to = today,
                .filesDone = filesDone,
                .itemsDone = itemsDone,
                .requery = [this]() -> const DataSet& {
                    // Counts the calls, so that a test can tell one refresh at the end from one
                    // after each file. The result goes into the member list and not into a local,
                    // because the callback returns a reference that the import reads after the
                    // lambda has ended.
                    ++queries;
                    list = Select(host.database, {"select numero from nfe order by numero"});
                    return list;
                },
                .parent = window.get()};
    }

    /// Number, key and total of every row, as another connection reads them.
    std::string Rows() const {
        // The inner select fixes the order before list() joins the rows, so two calls over the
        // same rows give the same string and can be compared whole. An empty table gives an empty
        // string, which the tests that expect nothing recorded compare with.
        return Committed("select list(numero || ':' || chave || ':' || total_nfe || ':' || data_emissao, ' ') from "
                         "(select * from nfe order by numero)");
    }

    // Midnight of the day on which the fixture is built, read once. The notes' issue times and the
    // range of Rebuild() start from this one value, so they agree even when the clock passes
    // midnight during a test.
    core::TDateTime today = core::TDateTime::Now().DatePart();
    sefaz::TCertificadosConf certificates;
    // The notes in the order of the Store calls, with their keys filled in; stored.front() is the
    // first one a test stored.
    std::vector<core::TNFe> stored;
    QProgressBar filesDone;
    QProgressBar itemsDone;
    // Outlives the requery callback, which hands out a reference to it.
    DataSet list;
    int queries = 0;
};

// Three notes lie at the edges of the range: yesterday at 04:00, today at 09:00 and today at
// 23:50. Their rows are deleted and have to come back identical from the files, while the other
// firm's note and the note of five days ago, which lie in the same folder, must add nothing.
TEST_F(RebuildNFe, AllBringsBackTheRangesRowsFromTheirFilesEvenLateOnTheLastDay) {
    Store(31, today - std::chrono::hours(20));
    Store(32, today + std::chrono::hours(9));
    Store(33, today + std::chrono::hours(23) + std::chrono::minutes(50)); // after the last day's midnight
    RecordAll();
    // Taken while the recorded rows are still there, as the state that the import has to reach
    // again. The two notes stored next are left out of it because they have files but no rows.
    const std::string before = Rows();
    // Another firm that shares the save folder, and a note of this one from before the range.
    Store(7, today, sandbox::kSimplesEmitter.cnpj);
    Store(12, today - std::chrono::hours(24 * 5));
    sandbox::ExecuteOn(host.file, "delete from nfe");
    // The firm's own row may keep its CNPJ punctuated; its notes are still its own.
    const std::string cnpj = sandbox::kNormalEmitter.cnpj;
    // Turns fourteen plain digits into eight, a slash, four, a hyphen and two, so ABCDEFGHIJKLMN
    // becomes ABCDEFGH/IJKL-MN. Comparing this text directly with the emitter in a file would make
    // the firm's own notes look like another firm's.
    sandbox::ExecuteOn(host.file, "update emitente_nfe set cnpj = '" + cnpj.substr(0, 8) + "/" + cnpj.substr(8, 4) +
                                      "-" + cnpj.substr(12) + "' where cnpj = '" + cnpj + "'");

    // The download's own request and answer lie beside the notes, under names of the same ending.
    for (const char* exchange : {"20150609143100-ped-down-nfe.xml", "20150609143101-down-nfe.xml"})
        platform::WriteFileWhole(saveFolder + exchange, kDownloadAnswer);

    // Answers the question whether to consult the authority directly. With "Não" the rows come
    // from the files alone; the tests further down that answer "Sim" have the authority's reply
    // decide.
    script.Press("Não");
    // An empty path means all notes of the range in the save folder. Other tests give the path of
    // one file here and rebuild that note alone.
    ImportNFeFromXml(Rebuild(), {}, false);
    EXPECT_THAT(script.told, ElementsAre("Deseja consultar diretamente na Receita?"));
    EXPECT_THAT(script.unexpected, IsEmpty());
    EXPECT_EQ(Rows(), before);
    // The end of mensagem tells where a row came from: this ending marks a row read from a file,
    // and " - Receita" marks one written from the authority's answer. Three such rows show that
    // they were recorded anew.
    EXPECT_EQ(Committed("select count(*) from nfe where mensagem like '%KVT.Net - Arquivo'"), "3");
    EXPECT_EQ(queries, 1);
    EXPECT_FALSE(filesDone.isVisible());
}

// Without the firm's CNPJ the import cannot tell which notes in the folder are the firm's. It has
// to say so and leave the table alone: guessing would record note 8 under this firm's name, and
// treating its own notes as absent would drop row 51.
TEST_F(RebuildNFe, AllForAFirmWithoutItsCNPJRecordsNoOtherFirmsNoteUnderItsNameAndDropsNoRow) {
    Store(51, today);
    RecordAll();
    const std::string before = Rows();
    // Another firm shares the save folder; the firm's row lost its CNPJ.
    const std::string others = Store(8, today, sandbox::kSimplesEmitter.cnpj);
    // Removes the file of note 51, the first one stored. With its file gone, an import that went
    // on to drop rows without a file would delete this row, so the comparison with before can show
    // that this step was not reached.
    platform::RemoveFile(saveFolder + stored.front().infNFe.ID.substr(3) + "-NFe.xml");
    sandbox::ExecuteOn(host.file, std::string("update emitente_nfe set cnpj = '' where cnpj = '") +
                                      sandbox::kNormalEmitter.cnpj + "'");

    // One answer for the question about the authority and one to close the message about the
    // missing CNPJ. A dialog without a queued answer would show up in script.unexpected.
    script.Press("Não");
    script.Press("OK");
    ImportNFeFromXml(Rebuild(), {}, false);
    // Asserts and does not merely expect, because the next line indexes the second message.
    ASSERT_EQ(script.told.size(), 2u);
    EXPECT_THAT(script.told[1], HasSubstr("não tem CNPJ no cadastro de emitentes"));
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(Committed("select count(*) from nfe where chave = '" + others + "'"), "0");
    EXPECT_THAT(script.unexpected, IsEmpty());
}

// Five numbers, five outcomes. 41 has a good file and stays, 42 has a file that cannot be read and
// stays, 43 never existed, 44 has no file but lies outside the range and stays, and 45 has no
// file, lies in the range and is dropped.
TEST_F(RebuildNFe, AllKeepsTheRowOfABrokenFileAndDropsOnlyRowsWithoutFileAtTheEnd) {
    Store(41, today);
    const std::string broken = Store(42, today);
    const std::string older = Store(44, today);
    const std::string gone = Store(45, today);
    RecordAll();
    // Without their files: one of an earlier day, which the range leaves alone, and one of the range.
    sandbox::ExecuteOn(host.file, "update nfe set data_emissao = data_emissao - 9 where numero = 44");
    // Overwrites the file instead of removing it. A file that cannot be read is still there, so
    // its row must not be taken for one without a file.
    platform::WriteFileWhole(saveFolder + broken + "-NFe.xml", "<NFe><infNFe>cut off here");
    platform::RemoveFile(saveFolder + older + "-NFe.xml");
    platform::RemoveFile(saveFolder + gone + "-NFe.xml");

    // The answers are used in the order of the dialogs: the question, the error on the broken
    // file, and the notice of the gap in the numbers.
    script.Press("Não");
    script.Press("OK");
    script.Press("OK");
    ImportNFeFromXml(Rebuild(), {}, false);
    ASSERT_EQ(script.told.size(), 3u);
    EXPECT_THAT(script.told[1], testing::StartsWith("Erro:"));
    // Error messages end with a carriage return and the file's full path. Other tests rely on the
    // same form to find the message that belongs to a file.
    EXPECT_THAT(script.told[1], HasSubstr("\r" + saveFolder + broken + "-NFe.xml"));
    // The broken note keeps its row, the range's row without file goes, the older one stays.
    EXPECT_EQ(Committed("select list(numero, ',') from (select numero from nfe order by numero)"), "41,42,44");
    // The gap is worked out from the rows that remain, 41, 42 and 44, where 43 is the one number
    // missing between the first and the last. 45 lies past the end once its row is dropped, so it
    // is not named.
    EXPECT_EQ(script.told[2], "Há um salto de notas: \r43");
}

// Importing a folder asks nothing about the authority; the single "OK" closes the error on the
// broken file. The folder belongs to another program, so its files have to keep their bytes, while
// note 52 gets a copy in the save folder and note 51 keeps the one it has.
TEST_F(RebuildNFe, AFolderOfOtherProgramsNotesIsReadWithoutAQuestionAndLeftAsItWas) {
    const std::string folder = host.folder.Path("de-outro-programa/");
    platform::CreateFolders(folder);
    core::TNFe first = test::SampleNote({.number = 51, .issued = today});
    first.Emit.CNPJCPF = sandbox::kNormalEmitter.cnpj;
    const std::string xml = Signed(first);
    const std::string key = first.infNFe.ID.substr(3);
    // The desk stored the first note already. With a byte order mark, Windows line ends around the signed text and
    // its attributes in other quotes, as one program writes them, it is the same signed text; in Latin-1, as another.
    const std::string stored = Authorised(xml, key);
    platform::WriteFileWhole(saveFolder + key + "-nfe.xml", stored);
    // The keys are full paths, so the same map writes the files and later checks that they did not
    // change. The call to substr(38) cuts off the 38 characters of the XML declaration that
    // Authorised writes, because this entry puts its own in front, after a byte order mark and
    // before a Windows line end. A change to that declaration in Authorised has to be followed
    // here.
    std::map<std::string, std::string> files = {
        {folder + key + "-nfe.xml", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" +
                                        platform::ReplaceAll(platform::ReplaceAll(stored, "><protNFe", ">\r\n<protNFe"),
                                                             "nItem=\"1\"", "nItem='1'")
                                            .substr(38) +
                                        "\r\n"},
        {folder + "quebrada-nfe.xml", "<?xml version=\"1.0\"?><nfeProc><NFe><infNFe Id=\"NFe1\">"},
        {folder + "leia-me.txt", "not a note"},
        {folder + "20150609143100-ped-down-nfe.xml", kDownloadAnswer},
        {folder + "20150609143101-DOWN-NFE.XML", kDownloadAnswer},
    };
    core::TNFe second = test::SampleNote({.number = 52, .issued = today});
    second.Emit.CNPJCPF = sandbox::kNormalEmitter.cnpj;
    // Rewrites ç from its two UTF-8 bytes to the one byte that Latin-1 uses, to match the
    // declaration put in front. The signature still holds, since it is computed over the canonical
    // form, which is UTF-8 whatever the file's encoding. Another accented letter in the sample
    // note would need its own replacement here, or its two bytes would be read as two characters.
    const std::string latin =
        platform::ReplaceAll("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + Signed(second), "\xC3\xA7", "\xE7");
    // The upper-case ending checks that names are matched without regard to case. The key is read
    // here because signing, one statement earlier, has filled it in.
    files[folder + second.infNFe.ID.substr(3) + "-NFE.XML"] = latin;
    for (const auto& [name, bytes] : files)
        platform::WriteFileWhole(name, bytes);

    script.Press("OK");
    ImportNFeFolder(Rebuild(), folder);
    // One message for five other files: the text file and the two download exchanges are not notes
    // and go unmentioned, while the cut-off nfeProc is named.
    ASSERT_EQ(script.told.size(), 1u);
    EXPECT_THAT(script.told[0], HasSubstr("\r" + folder + "quebrada-nfe.xml"));
    EXPECT_EQ(Committed("select list(numero, ',') from (select numero from nfe order by numero)"), "51,52");
    EXPECT_EQ(queries, 1); // the list once at the end, not after each file
    for (const auto& [name, bytes] : files)
        EXPECT_EQ(platform::ReadFile(name), bytes) << name;
    // The folder's copy of note 51 has other bytes but the same signed content, so the file stored
    // first stays as it was, without the byte order mark or the other quotes.
    EXPECT_EQ(platform::ReadFile(saveFolder + key + "-nfe.xml"), stored);
    // Looks for UTF-8 text although the file came in Latin-1, so the note is converted when it is
    // stored. Signing the note a second time here works because signing the same text with the
    // same key gives the same bytes.
    EXPECT_THAT(platform::ReadFile(saveFolder + second.infNFe.ID.substr(3) + "-nfe.xml"), HasSubstr(Signed(second)));
}

// Nine files go through one import: two good ones and seven that are refused for different
// reasons. A refusal must not stop the rest, so the good notes have to be recorded and stored even
// though bad files share the folder with them.
TEST_F(RebuildNFe, AFolderNamesEachFileThatIsNotTheFirmsNoteAsTheAuthorityKnowsItAndKeepsTheGoodOnes) {
    const std::string folder = host.folder.Path("de-outro-programa/");
    platform::CreateFolders(folder);
    // The note has no usable key yet when this returns; keyOf gives the right one after the note
    // has been written or signed.
    const auto note = [&](int number, double layout = 3.10, const char* cnpj = sandbox::kNormalEmitter.cnpj) {
        core::TNFe nfe = test::SampleNote({.layout = layout, .number = number, .issued = today});
        nfe.Emit.CNPJCPF = cnpj;
        return nfe;
    };
    const auto keyOf = [](const core::TNFe& nfe) { return nfe.infNFe.ID.substr(3); };

    core::TNFe authorised = note(71);
    const std::string authorisedNote = Signed(authorised);
    core::TNFe bare = note(72);
    const std::string bareNote = Signed(bare);
    core::TNFe otherFirm = note(73, 3.10, sandbox::kSimplesEmitter.cnpj);
    core::TNFe oldLayout = note(74, 1.10);
    core::TNFe altered = note(75);
    core::TNFe otherKey = note(76);
    core::TNFe cut = note(77);
    core::TNFe wrongDigit = note(78);
    core::TNFe eventResult = note(79);
    // Signed into a variable before the table is built. In Authorised(Signed(cut), keyOf(cut)) the
    // compiler may evaluate the arguments in either order, and reading the key first would miss
    // the one that signing fills in.
    const std::string cutNote = Signed(cut);
    const std::string eventResultNote = Signed(eventResult);
    std::string wrongDigitNote = test::WriteNote(wrongDigit);
    // Replaces the last of the 44 digits with one that is certain to differ: a 9 becomes 0,
    // anything else becomes 9. The text is signed after the change, so the signature holds and the
    // check digit is the reason left for refusing the file.
    const std::string wrongKey = keyOf(wrongDigit).substr(0, 43) + (keyOf(wrongDigit).back() == '9' ? "0" : "9");
    wrongDigitNote = platform::ReplaceAll(wrongDigitNote, keyOf(wrongDigit), wrongKey);

    // The reason is a part of the expected message. An empty one does not mean that the file is
    // accepted: the cut-off file has none either, and is checked just for an error that names it.
    const struct {
        std::string name;
        std::string bytes;
        std::string reason;
    } files[] = {
        {"autorizada-nfe.xml", Authorised(authorisedNote, keyOf(authorised)), ""},
        {"assinada-nfe.xml", bareNote, ""},
        {"outra-firma-nfe.xml", Signed(otherFirm), sandbox::kSimplesEmitter.cnpj},
        {"layout-110-nfe.xml", Signed(oldLayout), "Versão de layout não suportada: 1.10"},
        {"alterada-nfe.xml", platform::ReplaceAll(Signed(altered), "<natOp>", "<natOp>OUTRA "), "não confere"},
        {"outra-chave-nfe.xml", Authorised(Signed(otherKey), keyOf(authorised)), "é da chave " + keyOf(authorised)},
        {"cortada-nfe.xml", Authorised(cutNote, keyOf(cut)).substr(0, 3000), ""},
        {"digito-nfe.xml", sefaz::NotaUtil::SignXml(wrongDigitNote, *certificates.FindCertificate()),
         "dígito verificador"},
        {"evento-nfe.xml", Authorised(eventResultNote, keyOf(eventResult), 135), "não é de autorização"},
    };
    for (const auto& file : files)
        platform::WriteFileWhole(folder + file.name, file.bytes);
    // The firm's rows of the damaged notes, as they were recorded before.
    for (const core::TNFe* recorded : {&altered, &otherKey, &eventResult})
        RecordIssuedNFe(host.database, *recorded,
                        {.legalName = sandbox::kNormalEmitter.legalName, .messageSuffix = "antes"});
    const std::string before = Rows();

    // The first two entries are the good files, so the answers start at the third: seven for nine
    // files. A new accepted file belongs among the first two places, with this start, the count
    // below and the test on the names adjusted.
    for (std::size_t i = 2; i < std::size(files); ++i)
        script.Press("OK");
    ImportNFeFolder(Rebuild(), folder);
    ASSERT_EQ(script.told.size(), std::size(files) - 2);
    EXPECT_THAT(script.unexpected, IsEmpty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        // Finds the message by its ending, so the test does not depend on the order in which the
        // import reads the files.
        const auto told = std::ranges::find_if(
            script.told, [&](const std::string& text) { return text.ends_with("\r" + folder + file.name); });
        if (file.name.find("assinada") != std::string::npos || file.name.find("autorizada") != std::string::npos) {
            EXPECT_EQ(told, script.told.end());
            continue;
        }
        ASSERT_NE(told, script.told.end());
        EXPECT_THAT(*told, testing::StartsWith("Erro:"));
        EXPECT_THAT(*told, HasSubstr(file.reason));
    }

    // The damaged notes' rows are as they were, no row came of the others, and the good notes are recorded and stored
    // where the desk looks for them, with their signed text as it came.
    EXPECT_EQ(Committed("select list(numero || ':' || mensagem, ' ') from (select * from nfe where numero in (75, 76, "
                        "79) order by numero)"),
              "75: - antes 76: - antes 79: - antes");
    // Note 71 has its protocol and becomes AUTORIZADA. Note 72 is signed but carries no answer of
    // the authority, so it is recorded as OUTRO with an empty protocol. The other refused files
    // left no row.
    EXPECT_EQ(Committed("select list(numero || ':' || status || ':' || protocolo, ' ') from (select * from nfe where "
                        "numero not in (75, 76, 79) order by numero)"),
              "71:AUTORIZADA:1351" + keyOf(authorised).substr(30, 11) + " 72:OUTRO:");
    EXPECT_THAT(platform::ReadFile(saveFolder + keyOf(authorised) + "-nfe.xml"), HasSubstr(authorisedNote));
    EXPECT_THAT(platform::ReadFile(saveFolder + keyOf(authorised) + "-nfe.xml"), HasSubstr("<cStat>100</cStat>"));
    EXPECT_THAT(platform::ReadFile(saveFolder + keyOf(bare) + "-nfe.xml"), HasSubstr(bareNote));
    for (const core::TNFe* refused : {&otherFirm, &oldLayout, &altered, &otherKey, &cut, &eventResult})
        EXPECT_FALSE(platform::FileExists(saveFolder + keyOf(*refused) + "-nfe.xml")) << keyOf(*refused);
    // The stored copy has to pass verification too, which shows that storing did not disturb the
    // signed text.
    EXPECT_TRUE(Verifies(platform::ReadFile(saveFolder + keyOf(authorised) + "-nfe.xml")));

    // "Todos" reads them back from the save folder.
    script.told.clear();
    script.Press("Não");
    ImportNFeFromXml(Rebuild(), {}, false);
    EXPECT_THAT(script.told, ElementsAre("Deseja consultar diretamente na Receita?"));
    // The rows 75, 76 and 79 are gone now. They are dated today, inside the range, and their
    // refused files were not put in the save folder, so this run drops them as rows without a
    // file.
    EXPECT_EQ(Committed("select list(numero || ':' || status, ' ') from (select * from nfe order by numero)"),
              "71:AUTORIZADA 72:OUTRO");
}

// The signer's certificate is judged on three points: it leads to a configured root, it belongs to
// the emitter's CNPJ, and it was valid when the note was issued. The notes of 30 and 10 days ago
// also show that a folder import is not held to the date range of Rebuild().
TEST_F(RebuildNFe, AFolderNamesEachNoteThatItsEmitterDidNotSignUnderTheTrustedRoots) {
    const std::string folder = host.folder.Path("assinantes/");
    platform::CreateFolders(folder);
    const char* cnpj = sandbox::kNormalEmitter.cnpj;
    const char* name = sandbox::kNormalEmitter.legalName;
    // Its root bears the sandbox root's name, with a key of its own.
    const sandbox::CertificateAuthority madeUp;
    const std::string madeUpRoot = host.folder.Path("inventada.pem");
    platform::WriteFileWhole(madeUpRoot, madeUp.RootPem());
    // Seconds since the epoch, that many days back, for the start and end of a certificate's
    // validity.
    const auto daysAgo = [](int days) { return std::time(nullptr) - days * 24 * 3600; };

    // The moment of issue decides, not the moment of import. Note 104 was issued 30 days ago under
    // a certificate valid from 400 days ago until yesterday, and is recorded. Note 105 was issued
    // 10 days ago under a certificate that starts 2 days ago, and is refused, although xmlsec1,
    // which looks at the present, accepts it.
    const struct {
        std::string file;
        int number;
        int issuedDaysAgo;
        std::optional<sandbox::Identity> signer; ///< the firm's own, through the plug-in's signing, when not given
        std::string root;                        ///< that xmlsec1 accepts the signature under
        std::string reason;                      ///< empty for a note that is recorded
    } notes[] = {
        {"da-firma-nfe.xml", 101, 0, std::nullopt, rootFile, ""},
        {"autoridade-inventada-nfe.xml", 102, 0, madeUp.IssueFirm(name, cnpj), madeUpRoot,
         "não leva a uma raiz confiável"},
        {"da-outra-firma-nfe.xml", 103, 0, serido, rootFile,
         fmt::format("é do CNPJ {}, e o emitente é o CNPJ {}", sandbox::kSimplesEmitter.cnpj, cnpj)},
        // Valid when the note was issued, and expired since: xmlsec1, which judges it now, refuses it.
        {"vencido-desde-nfe.xml", 104, 30, issuer.IssueFirm(name, cnpj, {daysAgo(400), daysAgo(1)}), "", ""},
        {"anterior-ao-certificado-nfe.xml", 105, 10, issuer.IssueFirm(name, cnpj, {daysAgo(2), 0}), rootFile,
         "ainda não era válido"},
    };
    std::map<int, std::string> keys;
    for (const auto& note : notes) {
        SCOPED_TRACE(note.file);
        core::TNFe nfe =
            test::SampleNote({.number = note.number, .issued = today - std::chrono::hours(24 * note.issuedDaysAgo)});
        nfe.Emit.CNPJCPF = cnpj;
        const std::string signedNote =
            note.signer ? sandbox::SignedBy(*note.signer, test::WriteNote(nfe)) : Signed(nfe);
        keys[note.number] = nfe.infNFe.ID.substr(3);
        const std::string file = Authorised(signedNote, keys[note.number]);
        platform::WriteFileWhole(folder + note.file, file);
        // Checks the test's own material with a second verifier: a signature has to hold under the
        // root named in the table and fail under the other. Note 102 holds under the made-up root
        // alone, and note 104, with an empty root, under neither.
        for (const std::string& root : {rootFile, madeUpRoot})
            EXPECT_EQ(static_cast<bool>(test::SignatureVerifies(file, "infNFe", root)), root == note.root) << root;
        if (!note.reason.empty())
            script.Press("OK");
    }
    ImportNFeFolder(Rebuild(), folder);
    EXPECT_THAT(script.unexpected, IsEmpty());
    for (const auto& note : notes) {
        SCOPED_TRACE(note.file);
        const auto told = std::ranges::find_if(
            script.told, [&](const std::string& text) { return text.ends_with("\r" + folder + note.file); });
        const bool stored = platform::FileExists(saveFolder + keys[note.number] + "-nfe.xml");
        if (note.reason.empty()) {
            EXPECT_EQ(told, script.told.end());
            EXPECT_TRUE(stored);
            continue;
        }
        ASSERT_NE(told, script.told.end());
        EXPECT_THAT(*told, testing::StartsWith("Erro:"));
        EXPECT_THAT(*told, HasSubstr(note.reason));
        // The message names the note's key besides the file, since the file names here do not
        // contain it.
        EXPECT_THAT(*told, HasSubstr(keys[note.number]));
        EXPECT_FALSE(stored);
    }
    EXPECT_EQ(Committed("select list(numero || ':' || status, ' ') from (select * from nfe order by numero)"),
              "101:AUTORIZADA 104:AUTORIZADA");

    // Where nobody named the roots, no signer can be judged, and nothing is recorded.
    sandbox::ExecuteOn(host.file, "delete from nfe");
    // With no roots configured the desk cannot judge a signer and must not fall back on accepting.
    // All five notes are refused now, even 101 and 104, which were accepted a moment ago and still
    // have their copies in the save folder.
    deskComponent.Configuracoes.Certificados.TrustedRoots.clear();
    script.told.clear();
    for (std::size_t i = 0; i < std::size(notes); ++i)
        script.Press("OK");
    ImportNFeFolder(Rebuild(), folder);
    ASSERT_EQ(script.told.size(), std::size(notes));
    for (const std::string& told : script.told)
        EXPECT_THAT(told, HasSubstr("Não há TrustedRoots configurado: não é possível julgar quem assinou o documento"));
    EXPECT_EQ(Rows(), "");
}

/// The authority's answer to a note's cancellation event, which registers it or refuses it.
std::string EventAnswer(const std::string& key, int status, int environment, const std::string& protocol,
                        std::string_view id = {}) {
    // The placeholders are numbered because the values do not appear in the order of the
    // arguments. {5} stands for the whole Id attribute with its leading blank and {6} for the
    // whole nProt element, so an empty argument leaves the attribute or element out instead of
    // writing an empty one.
    return fmt::format(R"(<retEvento versao="1.00" xmlns="{0}"><infEvento{5}><tpAmb>{3}</tpAmb>)"
                       R"(<verAplic>RN_EVE_1.00</verAplic><cOrgao>24</cOrgao><cStat>{2}</cStat><xMotivo>{4}</xMotivo>)"
                       R"(<chNFe>{1}</chNFe><tpEvento>110111</tpEvento><xEvento>Cancelamento registrado</xEvento>)"
                       R"(<nSeqEvento>1</nSeqEvento><dhRegEvento>2015-06-09T16:05:07-03:00</dhRegEvento>{6})"
                       R"(</infEvento></retEvento>)",
                       core::kNFeNamespace, key, status, environment,
                       status == 135 || status == 155 ? "Evento registrado e vinculado a NF-e"
                                                      : "Rejeicao: Duplicidade de evento",
                       id.empty() ? std::string() : fmt::format(R"( Id="{}")", id),
                       protocol.empty() ? std::string() : "<nProt>" + protocol + "</nProt>");
}

/// The request of a note's cancellation event as the firm's program sends it: signed by that certificate, or unsigned
/// without one.
std::string CancellationRequest(const std::string& key, int environment, const sandbox::Identity* signer,
                                std::string_view requested = "2015-06-09T16:00:00-03:00") {
    // The Id joins the event type 110111, the key and the sequence 01, and the save folder's file
    // names use the same digits: 110111, key, 01-procEventoNFe.xml. The CNPJ is the firm's whoever
    // signs, so a request signed by another firm differs from a good one in its certificate alone.
    // The protocol is the one that Authorised gives a note of this key.
    const std::string request = fmt::format(
        R"(<evento versao="1.00" xmlns="{0}"><infEvento Id="ID110111{1}01"><cOrgao>24</cOrgao><tpAmb>{2}</tpAmb>)"
        R"(<CNPJ>{3}</CNPJ><chNFe>{1}</chNFe><dhEvento>{4}</dhEvento><tpEvento>110111</tpEvento>)"
        R"(<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao="1.00">)"
        R"(<descEvento>Cancelamento</descEvento><nProt>1351{5}</nProt><xJust>PEDIDO CANCELADO PELO CLIENTE</xJust>)"
        R"(</detEvento></infEvento></evento>)",
        core::kNFeNamespace, key, environment, sandbox::kNormalEmitter.cnpj, requested, key.substr(30, 11));
    // A null signer gives the request without a Signature, which several tests need as a file that
    // must not count.
    return signer ? sandbox::SignedBy(*signer, request) : request;
}

// The defaults describe a registered cancellation in the notes' own environment, but an unsigned
// one, so a test that wants it to count has to name the signer. Designated initialisers must
// follow the order of these fields.
struct EventFile {
    int status = 135;
    // Written into the request and into the answer. The sample notes are of environment 2,
    // homologation; 1 is production, and a cancellation registered there does not count for them.
    int environment = 2;
    /// The answer's protocol: "1351" and the key's digits when not given, none when empty.
    std::optional<std::string> protocol;
    /// Whose certificate signs the request; unsigned without one.
    const sandbox::Identity* signer = nullptr;
    // Goes into the signed part of the request. Another time gives a different signed request for
    // the same key and sequence number.
    std::string requested = "2015-06-09T16:00:00-03:00";
};

/// The event service's file of a note's cancellation: the request with the authority's answer.
std::string CancellationEvent(const std::string& key, const EventFile& file) {
    // A protocol that was not given is derived from the key, while one given as empty stays empty,
    // and the answer then has no nProt at all. The derived number equals the one that Authorised
    // gives the note, so tests that have to tell the registration from the authorisation pass a
    // number of their own.
    return fmt::format(
        R"(<?xml version="1.0" encoding="UTF-8"?><procEventoNFe versao="1.00" xmlns="{}">{}{})"
        R"(</procEventoNFe>)",
        core::kNFeNamespace, CancellationRequest(key, file.environment, file.signer, file.requested),
        EventAnswer(key, file.status, file.environment, file.protocol.value_or("1351" + key.substr(30, 11))));
}

/// The answer of the cancellation service that came before the events, alone or with its request, which that
/// certificate signed, or nobody.
std::string OldServiceCancellation(const std::string& key, int status, bool withRequest,
                                   const sandbox::Identity* signer = nullptr) {
    // The answer's number starts with 2241 where the authorisation's starts with 1351, so the
    // protocol in a row shows which of the two it came from. The time has no offset here, unlike
    // in the events.
    const std::string answer =
        fmt::format(R"(<retCancNFe versao="2.00" xmlns="{0}"><infCanc><tpAmb>2</tpAmb><verAplic>RN_2.00</verAplic>)"
                    R"(<cStat>{2}</cStat><xMotivo>Cancelamento de NF-e homologado</xMotivo><cUF>24</cUF>)"
                    R"(<chNFe>{1}</chNFe><dhRecbto>2012-03-05T10:11:12</dhRecbto><nProt>2241{3}</nProt>)"
                    R"(</infCanc></retCancNFe>)",
                    core::kNFeNamespace, key, status, key.substr(30, 11));
    if (!withRequest)
        return R"(<?xml version="1.0" encoding="UTF-8"?>)" + answer;
    // The request's infCanc has an Id and the answer's has none, so a signature can refer to the
    // request alone. Its protocol is that of the note's authorisation, not of the cancellation.
    const std::string request =
        fmt::format(R"(<cancNFe versao="2.00" xmlns="{0}"><infCanc Id="ID{1}"><tpAmb>2</tpAmb><xServ>CANCELAR</xServ>)"
                    R"(<chNFe>{1}</chNFe><nProt>1351{2}</nProt><xJust>PEDIDO CANCELADO PELO CLIENTE</xJust>)"
                    R"(</infCanc></cancNFe>)",
                    core::kNFeNamespace, key, key.substr(30, 11));
    return fmt::format(R"(<?xml version="1.0" encoding="UTF-8"?><procCancNFe versao="2.00" xmlns="{}">{}{})"
                       R"(</procCancNFe>)",
                       core::kNFeNamespace, signer ? sandbox::SignedBy(*signer, request) : request, answer);
}

// The cancellations lie in the save folder and the notes in the other program's. For note 81 the
// event is registered and the row has to show the cancellation; for note 82 the authority refused
// it, and the file must leave the note authorised without a message.
TEST_F(RebuildNFe, ANoteWhoseCancellationIsRegisteredComesBackCancelled) {
    const std::string folder = host.folder.Path("de-outro-programa/");
    platform::CreateFolders(folder);
    std::vector<std::string> keys;
    for (const int number : {81, 82}) {
        core::TNFe nfe = test::SampleNote({.number = number, .issued = today});
        nfe.Emit.CNPJCPF = sandbox::kNormalEmitter.cnpj;
        const std::string signedNote = Signed(nfe);
        // The reference points into the vector and holds until the next emplace_back, which may
        // move the strings; it is used within this round only.
        const std::string& key = keys.emplace_back(nfe.infNFe.ID.substr(3));
        platform::WriteFileWhole(folder + key + "-nfe.xml", Authorised(signedNote, key));
        // The event service's file in the save folder: registered for the first note, a refused repeat for the other.
        platform::WriteFileWhole(saveFolder + "110111" + key + "01-procEventoNFe.xml",
                                 CancellationEvent(key, {.status = number == 81 ? 135 : 573,
                                                         .protocol = number == 81 ? "135150000000081" : "",
                                                         .signer = &atlantico}));
    }
    // A cancelled row takes its protocol and time from the event, 16:05:07, and an authorised one
    // from the note's protocol, 14:31:00. A row that mixed the two sources would fail here.
    const std::string expected = "81:CANCELADA:135150000000081:09/06/2015 16:05:07 82:AUTORIZADA:1351" +
                                 keys[1].substr(30, 11) + ":09/06/2015 14:31:00";
    const std::string rows = "select list(numero || ':' || status || ':' || protocolo || ':' || recibo, ' ') from "
                             "(select * from nfe order by numero)";

    ImportNFeFolder(Rebuild(), folder);
    EXPECT_THAT(script.told, IsEmpty());
    EXPECT_EQ(Committed(rows), expected);
    EXPECT_EQ(Committed("select mensagem from nfe where numero = 81"),
              "Evento registrado e vinculado a NF-e - KVT.Net - Arquivo");

    // The first run put the notes into the save folder, so the second can rebuild from there and
    // has to reach the same rows.
    script.Press("Não");
    ImportNFeFromXml(Rebuild(), {}, false);
    EXPECT_EQ(Committed(rows), expected);
}

// Cancellation files beside the notes go under names that say nothing about their kind, so they
// have to be recognised by content. Those that count are copied to the save folder under its own
// naming; the others leave the note authorised.
TEST_F(RebuildNFe, AFolderBringsTheCancellationsBesideItsNotesOfTheirEnvironmentIntoTheSaveFolder) {
    const std::string folder = host.folder.Path("de-outro-programa/");
    platform::CreateFolders(folder);
    std::map<int, std::string> keys;
    for (const int number : {83, 84, 85, 86, 87}) {
        core::TNFe nfe = test::SampleNote({.layout = number == 83 ? 3.10 : 2.00, .number = number, .issued = today});
        nfe.Emit.CNPJCPF = sandbox::kNormalEmitter.cnpj;
        const std::string signedNote = Signed(nfe);
        keys[number] = nfe.infNFe.ID.substr(3);
        platform::WriteFileWhole(folder + keys[number] + "-nfe.xml", Authorised(signedNote, keys[number]));
    }
    // Of the five, 83 and 84 count. 85 is the one that gets a message, because the firm's signed
    // request is absent. 86, of the other environment, and 87, refused by the authority, leave
    // their notes as they are without a word.
    const struct {
        int number;
        std::string name;
        std::string bytes;
        std::string stored; ///< where the save folder keeps it, when it is the note's
    } cancellations[] = {
        {83, "cancelamento-83.xml", CancellationEvent(keys[83], {.signer = &atlantico}),
         "110111" + keys[83] + "01-procEventoNFe.xml"},
        {84, keys[84] + "-can.xml", OldServiceCancellation(keys[84], 101, true, &atlantico),
         keys[84] + "-procCancNFe.xml"},
        // The answer alone: nothing shows that the firm asked for it.
        {85, "resposta-85.xml", OldServiceCancellation(keys[85], 101, false), ""},
        // Registered in production, for a note of homologation; refused by the authority.
        {86, "producao-86.xml", CancellationEvent(keys[86], {.environment = 1, .signer = &atlantico}), ""},
        {87, "recusado-87.xml", OldServiceCancellation(keys[87], 220, true, &atlantico), ""},
    };
    for (const auto& cancellation : cancellations)
        platform::WriteFileWhole(folder + cancellation.name, cancellation.bytes);
    const std::string rows = "select list(numero || ':' || status || ':' || protocolo, ' ') from "
                             "(select * from nfe order by numero)";
    const std::string expected = fmt::format("83:CANCELADA:1351{} 84:CANCELADA:2241{} 85:AUTORIZADA:1351{} "
                                             "86:AUTORIZADA:1351{} 87:AUTORIZADA:1351{}",
                                             keys[83].substr(30, 11), keys[84].substr(30, 11), keys[85].substr(30, 11),
                                             keys[86].substr(30, 11), keys[87].substr(30, 11));

    script.Press("OK");
    ImportNFeFolder(Rebuild(), folder);
    ASSERT_EQ(script.told.size(), 1u);
    EXPECT_THAT(script.told[0], HasSubstr("não traz o pedido assinado pelo emitente"));
    EXPECT_THAT(script.told[0], testing::EndsWith("\r" + folder + "resposta-85.xml"));
    EXPECT_EQ(Committed(rows), expected);
    // The old service's answer gives 2012-03-05T10:11:12, and the row takes over that time
    // although the note itself is dated today.
    EXPECT_EQ(Committed("select recibo from nfe where numero = 84"), "05/03/2012 10:11:12");
    for (const auto& cancellation : cancellations) {
        SCOPED_TRACE(cancellation.name);
        if (cancellation.stored.empty())
            continue;
        EXPECT_EQ(platform::ReadFile(saveFolder + cancellation.stored), cancellation.bytes);
        // The signed element depends on the service: infEvento in the event of note 83, infCanc in
        // the old request of note 84.
        EXPECT_TRUE(
            test::SignatureVerifies(cancellation.bytes, cancellation.number == 83 ? "infEvento" : "infCanc", rootFile));
    }
    // Five notes and the two cancellations that counted. A file of 85, 86 or 87 kept by mistake
    // would raise the number.
    EXPECT_EQ(platform::ListFiles(saveFolder).size(), 5u + 2u);

    // "Todos" and "Arquivo XML" read them back from the save folder.
    script.told.clear();
    script.Press("Não");
    ImportNFeFromXml(Rebuild(), {}, false);
    EXPECT_EQ(Committed(rows), expected);
    script.Press("Não");
    // Rebuilds the single note 84 from its own file. Its cancellation lies in another file of the
    // save folder and has to be found from the key, or the row would fall back to authorised.
    ImportNFeFromXml(Rebuild(), saveFolder + keys[84] + "-nfe.xml", false);
    EXPECT_THAT(script.told,
                ElementsAre("Deseja consultar diretamente na Receita?", "Deseja consultar diretamente na Receita?"));
    EXPECT_EQ(Committed(rows), expected);
}

// Ten notes, each with one cancellation file that differs in what proves the firm's request. Two
// count, one of each service; the other eight leave the note authorised and are named with the
// particular reason.
TEST_F(RebuildNFe, ACancellationCountsOnlyWithTheRequestThatTheNotesEmitterSigned) {
    const std::string folder = host.folder.Path("cancelamentos/");
    platform::CreateFolders(folder);
    const sandbox::CertificateAuthority madeUp;
    const sandbox::Identity madeUpFirm =
        madeUp.IssueFirm(sandbox::kNormalEmitter.legalName, sandbox::kNormalEmitter.cnpj);
    // The firm's own signature, over the authority's answer in place of the request, set beside the request.
    const auto signedElsewhere = [this](const std::string& key) {
        // Gives the answer an Id so that the firm's signature can refer to it. That signature is
        // then cut out and set inside the unsigned request: it is the firm's and it holds, but
        // what it signs is the answer. Checking that some good signature is present would not be
        // enough to refuse this file.
        const std::string answer = sandbox::SignedBy(
            atlantico, EventAnswer(key, 135, 2, "1351" + key.substr(30, 11), "ID1351" + key.substr(30, 11)));
        const std::string signature(sefaz::ElementText(answer, "Signature"));
        return fmt::format(
            R"(<?xml version="1.0" encoding="UTF-8"?><procEventoNFe versao="1.00" xmlns="{}">{}{})"
            R"(</procEventoNFe>)",
            core::kNFeNamespace,
            platform::ReplaceAll(CancellationRequest(key, 2, nullptr), "</evento>", signature + "</evento>"),
            platform::ReplaceAll(answer, signature, ""));
    };
    const struct {
        std::string name;
        // A function, because the key is known only after the loop below has signed the note. It
        // is called again later to compare stored bytes, so the same key has to give the same
        // text.
        std::function<std::string(const std::string& key)> file;
        std::string reason; ///< empty: the note is cancelled by it
        std::string stored; ///< what follows the key where the save folder keeps it, when it counts
    } cases[] = {
        {"resposta-do-servico-antigo", [](const std::string& key) { return OldServiceCancellation(key, 101, false); },
         "só traz a resposta da Receita"},
        {"resposta-do-evento",
         [](const std::string& key) {
             return R"(<?xml version="1.0" encoding="UTF-8"?>)" + EventAnswer(key, 135, 2, "1351" + key.substr(30, 11));
         },
         "só traz a resposta da Receita"},
        {"evento-sem-assinatura", [](const std::string& key) { return CancellationEvent(key, {}); },
         "não está assinado como o leiaute pede"},
        {"evento-da-outra-firma",
         [this](const std::string& key) { return CancellationEvent(key, {.signer = &serido}); },
         std::string("é do CNPJ ") + sandbox::kSimplesEmitter.cnpj},
        {"evento-de-autoridade-inventada",
         [&](const std::string& key) { return CancellationEvent(key, {.signer = &madeUpFirm}); },
         "não leva a uma raiz confiável"},
        {"evento-assinado-em-outro-elemento", signedElsewhere,
         "não está no documento do elemento infEvento que ela assina"},
        {"pedido-antigo-sem-assinatura", [](const std::string& key) { return OldServiceCancellation(key, 101, true); },
         "não está assinado como o leiaute pede"},
        {"pedido-antigo-da-firma",
         [this](const std::string& key) { return OldServiceCancellation(key, 101, true, &atlantico); }, "",
         "-procCancNFe.xml"},
        {"resposta-de-outra-sequencia",
         [this](const std::string& key) {
             // Matches the sequence number where dhRegEvento follows it, which is so in the answer
             // alone; in the request verEvento comes next. The signed request stays untouched and
             // says 1 while the answer says 2.
             return platform::ReplaceAll(CancellationEvent(key, {.signer = &atlantico}),
                                         "<nSeqEvento>1</nSeqEvento><dhRegEvento>",
                                         "<nSeqEvento>2</nSeqEvento><dhRegEvento>");
         },
         "a resposta é do número de sequência \"2\""},
        {"evento-da-firma", [this](const std::string& key) { return CancellationEvent(key, {.signer = &atlantico}); },
         "", "01-procEventoNFe.xml"},
    };
    std::vector<std::string> keys;
    std::vector<std::string> expected;
    int number = 300;
    for (const auto& test : cases) {
        core::TNFe nfe = test::SampleNote({.layout = 2.00, .number = ++number, .issued = today});
        nfe.Emit.CNPJCPF = sandbox::kNormalEmitter.cnpj;
        const std::string signedNote = Signed(nfe);
        const std::string& key = keys.emplace_back(nfe.infNFe.ID.substr(3));
        platform::WriteFileWhole(folder + key + "-nfe.xml", Authorised(signedNote, key));
        platform::WriteFileWhole(folder + test.name + ".xml", test.file(key));
        // What the row should say follows from the table: a case with a reason leaves the note's
        // own 1351 protocol. Of the two that count, the old service's gives the 2241 number and
        // the event's gives 1351 again, so there the status is what tells the difference.
        expected.push_back(
            test.reason.empty()
                ? fmt::format("{}:CANCELADA:{}", number,
                              (test.stored.ends_with("procCancNFe.xml") ? "2241" : "1351") + key.substr(30, 11))
                : fmt::format("{}:AUTORIZADA:1351{}", number, key.substr(30, 11)));
        if (!test.reason.empty())
            script.Press("OK");
    }
    const std::string rows = "select list(numero || ':' || status || ':' || protocolo, ' ') from "
                             "(select * from nfe order by numero)";
    // Looks through the messages as they stand at the time of the call. The iterator it returns is
    // of no use after script.told has been cleared or has grown.
    const auto namedFor = [&](const std::string& file) {
        return std::ranges::find_if(script.told, [&](const std::string& text) { return text.ends_with("\r" + file); });
    };
    const auto before = platform::ListFiles(folder);

    ImportNFeFolder(Rebuild(), folder);
    EXPECT_THAT(script.unexpected, IsEmpty());
    EXPECT_EQ(Committed(rows), platform::Join(expected, " "));
    std::size_t stored = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto told = namedFor(folder + cases[i].name + ".xml");
        if (cases[i].reason.empty()) {
            EXPECT_EQ(told, script.told.end());
            // Event files carry the type before the key and the sequence after it, old ones just
            // the key. The stored text tells them apart: one starting with 01 gets 110111 in
            // front.
            const std::string file =
                (cases[i].stored.starts_with("01") ? "110111" + keys[i] : keys[i]) + cases[i].stored;
            ASSERT_TRUE(platform::FileExists(saveFolder + file));
            EXPECT_EQ(platform::ReadFile(saveFolder + file), cases[i].file(keys[i]));
            ++stored;
            continue;
        }
        ASSERT_NE(told, script.told.end());
        EXPECT_THAT(*told, testing::StartsWith("Erro:"));
        EXPECT_THAT(*told, HasSubstr("O cancelamento da NF-e " + keys[i] + " não conta"));
        EXPECT_THAT(*told, HasSubstr("não traz o pedido assinado pelo emitente"));
        EXPECT_THAT(*told, HasSubstr(cases[i].reason));
    }
    // Nothing of the refused files was stored, and the folder is as it was.
    EXPECT_EQ(platform::ListFiles(saveFolder).size(), std::size(cases) + stored);
    EXPECT_EQ(platform::ListFiles(folder), before);

    // Such files already in the save folder, as an import before kept them, are read the same way and left there.
    const std::string bare = saveFolder + keys[0] + "-retCancNFe.xml";
    // Uses the first and the third entries of the table, the bare answer and the unsigned event.
    // Reordering the cases would put other contents under these names.
    const std::string unsignedEvent = saveFolder + "110111" + keys[2] + "01-procEventoNFe.xml";
    platform::WriteFileWhole(bare, cases[0].file(keys[0]));
    platform::WriteFileWhole(unsignedEvent, cases[2].file(keys[2]));
    script.told.clear();
    // One answer for the question and one for each of the two files set down above. They change no
    // row, as the unchanged expected list shows.
    script.Press("Não");
    script.Press("OK");
    script.Press("OK");
    ImportNFeFromXml(Rebuild(), {}, false);
    EXPECT_EQ(Committed(rows), platform::Join(expected, " "));
    ASSERT_EQ(script.told.size(), 3u);
    EXPECT_NE(namedFor(bare), script.told.end());
    EXPECT_NE(namedFor(unsignedEvent), script.told.end());
    script.told.clear();
    script.Press("Não");
    script.Press("OK");
    // For a single note just the cancellation files of its own key matter, so the unsigned event
    // of the third note is not mentioned this time.
    ImportNFeFromXml(Rebuild(), saveFolder + keys[0] + "-nfe.xml", false);
    ASSERT_EQ(script.told.size(), 2u);
    EXPECT_THAT(script.told[1], HasSubstr("não traz o pedido assinado pelo emitente"));
    EXPECT_THAT(script.told[1], testing::EndsWith("\r" + bare));
    EXPECT_EQ(Committed(rows), platform::Join(expected, " "));
    EXPECT_EQ(platform::ReadFile(bare), cases[0].file(keys[0]));
    EXPECT_EQ(platform::ReadFile(unsignedEvent), cases[2].file(keys[2]));
}

// Both files have the same event type, key and sequence, so in the save folder they would get the
// same name. Whichever is read first, the one of environment 2 has to decide the row and be the
// file that is kept; the production one passes without a message.
TEST_F(RebuildNFe, TheNotesOwnEnvironmentsCancellationCountsWhateverTheOrderOfTheFiles) {
    const struct {
        int number;
        int first; ///< the environment of the file whose name sorts first
        int second;
    } orders[] = {{321, 1, 2}, {322, 2, 1}};
    for (const auto& order : orders) {
        SCOPED_TRACE(order.number);
        const std::string folder = host.folder.Path(fmt::format("ordem-{}/", order.number));
        platform::CreateFolders(folder);
        core::TNFe nfe = test::SampleNote({.number = order.number, .issued = today});
        nfe.Emit.CNPJCPF = sandbox::kNormalEmitter.cnpj;
        const std::string signedNote = Signed(nfe);
        const std::string key = nfe.infNFe.ID.substr(3);
        platform::WriteFileWhole(folder + key + "-nfe.xml", Authorised(signedNote, key));
        // The same key registered in each environment, each by its own protocol.
        const auto event = [&](int environment) {
            // The environment is the first digit of the number and the note's number ends it:
            // environment 2 and note 321 give 235150000000321. That keeps the fifteen digits that
            // a protocol must have and lets the row show which file it used.
            return CancellationEvent(key, {.environment = environment,
                                           .protocol = fmt::format("{}35150000000{}", environment, order.number),
                                           .signer = &atlantico});
        };
        platform::WriteFileWhole(folder + "a-cancelamento.xml", event(order.first));
        platform::WriteFileWhole(folder + "b-cancelamento.xml", event(order.second));

        ImportNFeFolder(Rebuild(), folder);
        EXPECT_THAT(script.told, IsEmpty());
        EXPECT_EQ(Committed(fmt::format("select status || ':' || protocolo from nfe where numero = {}", order.number)),
                  fmt::format("CANCELADA:235150000000{}", order.number));
        EXPECT_EQ(platform::ReadFile(saveFolder + "110111" + key + "01-procEventoNFe.xml"), event(2));
    }
}

// The first cancellation kept for a note is the one that stands. The same file again is accepted
// in silence; one with another protocol is named and changes neither the stored file nor the row.
TEST_F(RebuildNFe, ASavedCancellationStaysAgainstAnotherProtocolForItsNote) {
    const std::string folder = host.folder.Path("cancelada/");
    platform::CreateFolders(folder);
    core::TNFe nfe = test::SampleNote({.number = 331, .issued = today});
    nfe.Emit.CNPJCPF = sandbox::kNormalEmitter.cnpj;
    const std::string signedNote = Signed(nfe);
    const std::string key = nfe.infNFe.ID.substr(3);
    platform::WriteFileWhole(folder + key + "-nfe.xml", Authorised(signedNote, key));
    const std::string kept = CancellationEvent(key, {.protocol = "135150000000331", .signer = &atlantico});
    platform::WriteFileWhole(folder + "cancelamento.xml", kept);
    ImportNFeFolder(Rebuild(), folder);
    const std::string stored = saveFolder + "110111" + key + "01-procEventoNFe.xml";
    const std::string row = "select status || ':' || protocolo || ':' || recibo from nfe where numero = 331";
    // Establishes the state that the rounds below must not change; without it they would prove
    // nothing.
    ASSERT_EQ(platform::ReadFile(stored), kept);
    ASSERT_EQ(Committed(row), "CANCELADA:135150000000331:09/06/2015 16:05:07");

    const struct {
        const char* name;
        std::string bytes;
        bool named;
    } later[] = {
        {"o-mesmo", kept, false},
        // The same signed request with another answer, and another request of the firm with its own.
        {"mesmo-pedido-outro-protocolo", CancellationEvent(key, {.protocol = "135150000000999", .signer = &atlantico}),
         true},
        {"outro-pedido-outro-protocolo",
         CancellationEvent(
             key, {.protocol = "135150000000998", .signer = &atlantico, .requested = "2015-06-09T17:00:00-03:00"}),
         true},
    };
    for (const auto& file : later) {
        SCOPED_TRACE(file.name);
        // Each round overwrites the same file, so the folder holds the note and one cancellation
        // at a time. The second entry repeats the signed request and changes only the answer, so
        // comparing the requests would not show the difference.
        platform::WriteFileWhole(folder + "cancelamento.xml", file.bytes);
        script.told.clear();
        if (file.named)
            script.Press("OK");
        ImportNFeFolder(Rebuild(), folder);
        if (file.named) {
            ASSERT_EQ(script.told.size(), 1u);
            EXPECT_THAT(script.told[0], HasSubstr("já guarda outro cancelamento"));
            EXPECT_THAT(script.told[0], testing::EndsWith("\r" + folder + "cancelamento.xml"));
        } else {
            EXPECT_THAT(script.told, IsEmpty());
        }
        EXPECT_EQ(platform::ReadFile(stored), kept);
        EXPECT_EQ(Committed(row), "CANCELADA:135150000000331:09/06/2015 16:05:07");
    }
    // The note and its one cancellation. A second cancellation stored under some other name would
    // show here.
    EXPECT_EQ(platform::ListFiles(saveFolder).size(), 2u);
}

// In these files the signed element is present somewhere, but what a reader comes upon first is
// not what the signature or the authority vouches for. They are refused outright, with no row and
// no stored copy, rather than repaired by picking the good part.
TEST_F(RebuildNFe, AFileWhoseReadNoteIsNotTheSignedOneIsRefused) {
    const std::string folder = host.folder.Path("forjadas/");
    platform::CreateFolders(folder);
    core::TNFe nfe = test::SampleNote({.number = 91, .issued = today});
    nfe.Emit.CNPJCPF = sandbox::kNormalEmitter.cnpj;
    const std::string signedNote = Signed(nfe);
    const std::string key = nfe.infNFe.ID.substr(3);
    const std::string genuine = Authorised(signedNote, key);
    const std::string signedElement(sefaz::ElementText(genuine, "infNFe"));
    // An altered copy that the reader takes for the note, with an Id in another namespace before its own, so that
    // the signature's reference seems to name only the signed element, kept elsewhere in the file.
    const std::string forged =
        platform::ReplaceAll(platform::ReplaceAll(signedElement, "<infNFe ", R"(<infNFe xmlns:a="urn:a" a:Id="NFe0" )"),
                             "<natOp>Venda de mercadoria", "<natOp>FORJADA");
    const std::string withForged = platform::ReplaceAll(genuine, signedElement, forged);
    // Declares the namespace on the element itself. In its usual place infNFe inherits it from
    // NFe; inside Signature the default namespace is another, and the moved element would no
    // longer have the content that was signed.
    const std::string kept =
        platform::ReplaceAll(signedElement, "<infNFe ", fmt::format(R"(<infNFe xmlns="{}" )", core::kNFeNamespace));
    // Or one without an Id that holds the signed element, so that the reader takes its Id from there.
    const std::string outer = platform::ReplaceAll(platform::ReplaceAll(forged, R"(xmlns:a="urn:a" a:Id="NFe0" )", ""),
                                                   fmt::format(R"( Id="NFe{}")", key), "");
    // Cuts off the last closing tag of the outer copy, puts the signed element in as its last
    // child and closes it again, so the result stays well formed.
    const std::string nested = outer.substr(0, outer.rfind("</infNFe>")) + kept + "</infNFe>";
    // Or the note with a second Signature, of another signing of its key, and that signing's protocol.
    core::TNFe resigned = test::SampleNote({.number = 91, .issued = today});
    resigned.Emit.CNPJCPF = sandbox::kNormalEmitter.cnpj;
    resigned.Ide.natOp = "Outra natureza";
    const std::string otherSigning = Signed(resigned);
    // The two notes differ in natOp, which is no part of the key. Two signings under one key are
    // what this case needs, so the test stops here if the keys differ.
    ASSERT_EQ(resigned.infNFe.ID.substr(3), key);
    const std::string otherSignature(sefaz::ElementText(otherSigning, "Signature"));
    // The protocol carries the digest of the second signing while the first Signature belongs to
    // the note as it is read. Matching the protocol against whichever Signature happens to fit
    // would accept the file.
    const std::string twoSignatures =
        platform::ReplaceAll(Authorised(signedNote, key, 100, sefaz::ElementValue(otherSigning, "DigestValue")),
                             "</Signature></NFe>", "</Signature>" + otherSignature + "</NFe>");
    // Replaces the nine digits of the number, positions 25 to 33, and leaves the rest, the check
    // digit included, as it was.
    const std::string otherKey = key.substr(0, 25) + "999999999" + key.substr(34);
    const std::string otherProtocol(
        sefaz::ElementText(platform::ReplaceAll(genuine, "<chNFe>" + key, "<chNFe>" + otherKey), "protNFe"));
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"em-outra-nfe.xml", platform::ReplaceAll(genuine, signedElement, nested)},
        {"duas-assinaturas-nfe.xml", twoSignatures},
        // A protocol of another key where the reader finds it first, and the note's own where the authority puts it.
        {"protocolo-na-assinatura-nfe.xml",
         platform::ReplaceAll(genuine, "</KeyInfo>", "</KeyInfo><Object>" + otherProtocol + "</Object>")},
        {"protocolo-antes-nfe.xml", platform::ReplaceAll(genuine, "<NFe ", otherProtocol + "<NFe ")},
        {"depois-do-protocolo-nfe.xml", platform::ReplaceAll(withForged, "</nfeProc>", kept + "</nfeProc>")},
        {"dentro-da-assinatura-nfe.xml",
         platform::ReplaceAll(withForged, "</KeyInfo>", "</KeyInfo><Object>" + kept + "</Object>")},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        // A replacement whose pattern is not found returns the text unchanged, and the file would
        // then be a good note. This stops the test before that could be mistaken for a fault of
        // the import.
        ASSERT_NE(file.bytes, genuine);
        platform::WriteFileWhole(folder + file.name, file.bytes);
        script.Press("OK");
    }
    ImportNFeFolder(Rebuild(), folder);

    ASSERT_EQ(script.told.size(), std::size(files));
    for (const std::string& told : script.told)
        EXPECT_THAT(told, testing::StartsWith("Erro:")) << told;
    EXPECT_EQ(Rows(), "");
    EXPECT_FALSE(platform::FileExists(saveFolder + key + "-nfe.xml"));
}

// The imported file is the same signed note without a protocol, which by itself would be recorded
// as OUTRO. Because the save folder holds that signing with its protocol, the row has to be
// written from the stored file, and the copy must not replace it.
TEST_F(RebuildNFe, ABareCopyOfAStoredAuthorisedNoteLeavesItsRowAuthorised) {
    const std::string folder = host.folder.Path("copias/");
    platform::CreateFolders(folder);
    core::TNFe nfe = test::SampleNote({.number = 95, .issued = today});
    nfe.Emit.CNPJCPF = sandbox::kNormalEmitter.cnpj;
    const std::string signedNote = Signed(nfe);
    const std::string key = nfe.infNFe.ID.substr(3);
    const std::string stored = Authorised(signedNote, key);
    platform::WriteFileWhole(saveFolder + key + "-nfe.xml", stored);
    // Another program kept the signed note without the authority's answer.
    platform::WriteFileWhole(folder + key + "-nfe.xml", signedNote);

    ImportNFeFolder(Rebuild(), folder);
    EXPECT_THAT(script.told, IsEmpty());
    EXPECT_EQ(Committed("select status || ':' || protocolo from nfe where numero = 95"),
              "AUTORIZADA:1351" + key.substr(30, 11));
    EXPECT_EQ(platform::ReadFile(saveFolder + key + "-nfe.xml"), stored);
}

// A note may be written in many ways that XML treats as equal. Such a file has to be recorded and
// printed with the signed values, not with what a search through the text would find; a file that
// is not of the layout, or not one well-formed document, is refused with its reason.
TEST_F(RebuildNFe, ANoteLaidOutAnewIsRecordedAndPrintedWithItsSignedValuesOrRefused) {
    const std::string folder = host.folder.Path("relidas/");
    platform::CreateFolders(folder);
    const auto note = [&](int number) {
        core::TNFe nfe = test::SampleNote({.number = number, .issued = today});
        nfe.Emit.CNPJCPF = sandbox::kNormalEmitter.cnpj;
        return nfe;
    };
    const std::string ns(core::kNFeNamespace);
    // Another note of the firm, already recorded, whose key a forged protocol names.
    core::TNFe bystander = note(120);
    // Called for the key that it fills in; the signed text is not needed.
    Signed(bystander);
    RecordIssuedNFe(host.database, bystander,
                    {.legalName = sandbox::kNormalEmitter.legalName, .messageSuffix = "antes"});
    const std::string bystanderKey = bystander.infNFe.ID.substr(3);

    struct Case {
        std::string name;
        // Receives the authorised file and the note before signing. Most cases change the finished
        // file; those that have to alter the signed content start from the unsigned text and sign
        // again.
        std::function<std::string(const std::string& genuine, const std::string& unsignedNote)> forge;
        std::string reason; ///< empty: recorded with the signed values
    };
    // Checks that the text to replace occurs, so a change in the sample note cannot turn a case
    // into a plain good file. The strings are captured by value because the returned function runs
    // long after this call has ended.
    const auto replace = [](std::string from, std::string to) {
        return [from, to](const std::string& genuine, const std::string&) {
            EXPECT_NE(genuine.find(from), std::string::npos) << from;
            return platform::ReplaceAll(genuine, from, to);
        };
    };
    const auto resigned = [this](std::string from, std::string to) {
        // Swaps the NFe element for an altered and newly signed one and leaves the genuine
        // protocol around it. The signature holds, so the foreign emit element itself is what the
        // import has to object to.
        return [this, from, to](const std::string& genuine, const std::string& unsignedNote) {
            // By the sandbox's signer: the plug-in's reads a second emitter as another firm's and signs nothing.
            const std::string forged = sandbox::SignedBy(atlantico, platform::ReplaceAll(unsignedNote, from, to));
            const std::string protocol(sefaz::ElementText(genuine, "protNFe"));
            return platform::ReplaceAll(genuine, std::string(sefaz::ElementText(genuine, "NFe")),
                                        std::string(sefaz::ElementText(forged, "NFe")));
        };
    };
    const std::vector<Case> cases = {
        // Canonical XML drops these, so the signature and the protocol's digest still hold.
        {"xmlns-redundante", replace("<vNF>", fmt::format(R"(<vNF xmlns="{}">)", ns)), ""},
        {"xmlns-no-numero", replace("<nNF>", fmt::format(R"(<nNF xmlns="{}" >)", ns)), ""},
        {"comentario-no-item", replace("<prod>", "<prod><!-- a -\r\n-><vProd>999.00</vProd><!- b --><!--\r\n-->"), ""},
        {"cdata-e-referencias", replace("<natOp>Venda", "<natOp><![CDATA[Ven]]>&#100;&#x61;"), ""},
        // The protocol is nobody's signature: it is read as XML reads it, or the file is refused.
        {"protocolo-prefixado",
         [&](const std::string& genuine, const std::string&) {
             // Puts the prefix on the outer element alone. Its children stay unprefixed in the
             // default namespace, which is the same one, so to a parser it is still the same
             // protocol.
             return platform::ReplaceAll(
                 platform::ReplaceAll(genuine, "<protNFe ", fmt::format(R"(<n:protNFe xmlns:n="{}" )", ns)),
                 "</protNFe>", "</n:protNFe>");
         },
         ""},
        {"cstat-comentado", replace("<cStat>100</cStat>", "<cStat>1<!-- zero -->0&#48;</cStat>"), ""},
        {"cstat-com-declaracao", replace("<cStat>", R"(<cStat xmlns:q="urn:q" xmlns:Id="urn:i">)"), ""},
        {"emitente-estrangeiro", resigned("<emit>", R"(<emit xmlns="urn:x"><CNPJ>11111111000191</CNPJ></emit><emit>)"),
         "de fora do leiaute"},
        {"nprot-estrangeiro", replace("<nProt>", R"(<nProt xmlns="urn:x">999</nProt><nProt>)"), "de fora do leiaute"},
        {"cstat-em-maiusculas", replace("<cStat>100</cStat>", "<CSTAT>100</CSTAT>"), "não é de autorização"},
        {"dois-chnfe", replace("</chNFe>", "</chNFe><chNFe>" + bystanderKey + "</chNFe>"),
         "chNFe aparece mais de uma vez"},
        {"dois-nprot", replace("</nProt>", "</nProt><nProt>999999999999999</nProt>"), "nProt aparece mais de uma vez"},
        {"protocolo-vazio-antes", replace("<protNFe ", "<protNFe/><protNFe "), "malformado"},
        {"protocolo-vazio-depois", replace("</nfeProc>", "<protNFe/></nfeProc>"), "mais de um protocolo"},
        {"protocolo-aninhado",
         [&](const std::string& genuine, const std::string&) {
             // Sets a whole second protocol inside the first, after infProt, where the layout has
             // nothing.
             const std::string protocol(sefaz::ElementText(genuine, "protNFe"));
             return platform::ReplaceAll(genuine, "</infProt>", "</infProt>" + protocol);
         },
         "malformado"},
        // One note to a file: of several, only the first would be recorded and the others read by nobody.
        {"duas-notas",
         [&](const std::string& genuine, const std::string&) {
             // Numbers 199 and 198 stay clear of the ones the loop gives out, which start at 131.
             core::TNFe other = note(199);
             const std::string otherNote = Signed(other);
             const std::string second = Authorised(otherNote, other.infNFe.ID.substr(3));
             // Leaves out the second file's XML declaration, so what follows the first root is
             // another root element and not a second declaration, which has a case of its own.
             return genuine + second.substr(second.find("<nfeProc"));
         },
         // One after another, they are no one document, which the parser refuses.
         "Extra content at the end of the document"},
        {"lote-de-notas",
         [&](const std::string& genuine, const std::string&) {
             // Unlike the pair above, this is one well-formed document. The parser accepts it, so
             // the refusal has to come from the import's own rule of one note to a file.
             core::TNFe other = note(198);
             const std::string otherNote = Signed(other);
             const std::string second = Authorised(otherNote, other.infNFe.ID.substr(3));
             return fmt::format(R"(<lote xmlns="{}">{}{}</lote>)", ns, genuine.substr(genuine.find("<nfeProc")),
                                second.substr(second.find("<nfeProc")));
         },
         "cada nota é importada de um arquivo só seu"},
        {"protocolo-de-outro-ambiente", replace("<infProt><tpAmb>2", "<infProt><tpAmb>1"),
         "é do ambiente 1, e o documento"},
        {"id-com-referencia", replace(" Id=\"NFe3", " Id=\"NFe&#51;"), ""},
        {"chnfe-com-referencia", replace("<chNFe>3", "<chNFe>&#51;"), ""},
        {"protocolo-sem-ambiente", replace("<tpAmb>2</tpAmb><verAplic>", "<verAplic>"), "não diz de que ambiente"},
        // The file is one document, as the parser reads it whole and as it declares.
        {"segunda-declaracao", replace("?><nfeProc", R"(?><?xml version="1.0"?><nfeProc)"),
         "XML declaration allowed only at the start"},
        {"marca-depois-da-declaracao", replace("?><nfeProc", "?>\xEF\xBB\xBF<nfeProc"), "Start tag expected"},
        {"elemento-antes-da-raiz", replace("?><nfeProc", "?><x/><nfeProc"), "Extra content at the end"},
        {"cdata-depois-da-raiz", replace("</nfeProc>", "</nfeProc><![CDATA[x]]>"), "Extra content at the end"},
        {"marcas-trocadas", replace("</nfeProc>", "</nfeproc>"), "mismatch"},
        {"namespace-num-comentario",
         replace(fmt::format(R"(<nfeProc versao="3.10" xmlns="{}">)", ns),
                 fmt::format(R"(<!-- xmlns="{}" --><nfeProc versao="3.10">)", ns)),
         "de fora do leiaute (sem namespace)"},
        {"codificacao-desconhecida", replace(R"(encoding="UTF-8")", R"(encoding="x-desconhecida")"), "não é conhecida"},
        {"marca-contra-a-declaracao",
         [](const std::string& genuine, const std::string&) {
             // The byte order mark says UTF-8 and the declaration says Latin-1. The two contradict
             // each other, and the file is refused instead of being read by one of them.
             return "\xEF\xBB\xBF" + platform::ReplaceAll(genuine, R"(encoding="UTF-8")", R"(encoding="ISO-8859-1")");
         },
         "marca de ordem de bytes"},
        // A code is read as it stands: the digits of another text are none.
        {"cstat-com-letras", replace("<cStat>100</cStat>", "<cStat>1a0b0</cStat>"), "não é de autorização"},
        {"cstat-com-espaco", replace("<cStat>100</cStat>", "<cStat>10 0</cStat>"), "não é de autorização"},
        {"denegada-autorizada", replace("<cStat>100</cStat>", "<cStat>110</cStat>"), "não dizem o mesmo"},
        {"autorizada-denegada", replace("Autorizado o uso da NF-e", "Uso Denegado"), "não dizem o mesmo"},
    };

    int number = 130;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        core::TNFe nfe = note(++number);
        const std::string unsignedNote = test::WriteNote(nfe);
        const std::string key = nfe.infNFe.ID.substr(3);
        const std::string genuine =
            Authorised(sefaz::NotaUtil::SignXml(unsignedNote, *certificates.FindCertificate()), key);
        const std::string file = folder + test.name + "-nfe.xml";
        const std::string forged = test.forge(genuine, unsignedNote);
        // Guards against a case whose replacement did nothing.
        ASSERT_NE(forged, genuine);
        platform::WriteFileWhole(file, forged);
        script.told.clear();
        if (!test.reason.empty())
            script.Press("OK");
        ImportNFeFolder(Rebuild(), folder);
        // The folder is imported once per case, so the file has to go before the next round, or
        // its message would be counted there as well.
        platform::RemoveFile(file);

        if (!test.reason.empty()) {
            // Expects and moves on instead of asserting, so one failing case does not hide the
            // others. The size is tested again before the first message is indexed.
            EXPECT_EQ(script.told.size(), 1u) << (script.told.empty() ? std::string("nothing") : script.told[0]);
            if (script.told.size() != 1)
                continue;
            EXPECT_THAT(script.told[0], testing::StartsWith("Erro:"));
            EXPECT_THAT(script.told[0], HasSubstr(test.reason));
            EXPECT_THAT(script.told[0], testing::EndsWith("\r" + file));
            EXPECT_EQ(Committed(fmt::format("select count(*) from nfe where numero = {}", number)), "0");
            EXPECT_FALSE(platform::FileExists(saveFolder + key + "-nfe.xml"));
            continue;
        }
        EXPECT_THAT(script.told, IsEmpty());
        // The casts give two decimals, the form that ToText(2) has on the other side. Comparing
        // the sums as text would otherwise depend on how the columns are declared.
        EXPECT_EQ(Committed(fmt::format("select numero || ':' || serie || ':' || chave || ':' || cast(total_nfe as "
                                        "numeric(15, 2)) || ':' || cast(produtos as numeric(15, 2)) || ':' || cnpj || "
                                        "':' || status || ':' || protocolo from nfe where "
                                        "chave = '{}'",
                                        key)),
                  fmt::format("{}:{}:{}:{}:{}:{}:AUTORIZADA:1351{}", number, nfe.Ide.serie, key,
                              nfe.Total.ICMSTot.vNF.ToText(2), nfe.Total.ICMSTot.vProd.ToText(2), nfe.Dest.CNPJCPF,
                              key.substr(30, 11)));
        // The DANFE of the stored file shows what was signed.
        sefaz::TNFeComponent reader{World()};
        // A fresh component reads the stored file back, so what is compared is what a later
        // printing would show, not values left over from the import.
        reader.NotasFiscais.AddFromXmlFile(saveFolder + key + "-nfe.xml");
        ASSERT_EQ(reader.NotasFiscais.Count(), 1);
        const core::TNFe& printed = reader.NotasFiscais.ItemAt(0).PrintedNFe();
        EXPECT_EQ(printed.Ide.nNF, number);
        EXPECT_EQ(printed.Ide.natOp, nfe.Ide.natOp);
        EXPECT_EQ(printed.Total.ICMSTot.vNF, nfe.Total.ICMSTot.vNF);
        EXPECT_EQ(printed.Det.front().Prod.vProd, nfe.Det.front().Prod.vProd);
        EXPECT_EQ(printed.procNFe.nProt, "1351" + key.substr(30, 11));
    }
    // The note whose key the forged protocol named keeps its row.
    EXPECT_EQ(Committed("select mensagem from nfe where numero = 120"), " - antes");
}

// Here neither the stored file nor the new one has a protocol, and their signed content is the
// same. The file that is already there stays byte for byte, and no second file is set beside it.
TEST_F(RebuildNFe, AnotherLayoutOfAStoredNoteLeavesTheStoredFileAsItIs) {
    const std::string folder = host.folder.Path("outro-leiaute/");
    platform::CreateFolders(folder);
    core::TNFe nfe = test::SampleNote({.number = 97, .issued = today});
    nfe.Emit.CNPJCPF = sandbox::kNormalEmitter.cnpj;
    const std::string signedNote = Signed(nfe);
    const std::string key = nfe.infNFe.ID.substr(3);
    platform::WriteFileWhole(saveFolder + key + "-nfe.xml", signedNote);
    // The same signed element as another program lays it out: its letters as references, other quotes, blanks inside
    // its tags.
    std::string relaid = platform::ReplaceAll(signedNote, "<natOp>Venda", "<natOp>&#86;enda");
    // XML allows blanks before the closing bracket of an end tag, and &#86; is the letter V.
    // Canonical form removes both differences, so the signature still holds over this text.
    relaid = platform::ReplaceAll(relaid, "</vNF>", "</vNF \r\n>");
    ASSERT_NE(relaid, signedNote);
    platform::WriteFileWhole(folder + key + "-nfe.xml", relaid);

    ImportNFeFolder(Rebuild(), folder);
    EXPECT_THAT(script.told, IsEmpty());
    EXPECT_EQ(platform::ReadFile(saveFolder + key + "-nfe.xml"), signedNote);
    // Another signing of a note would be kept beside the stored one. The same signing in another
    // layout must not be taken for that, so no name of that kind may appear.
    EXPECT_THAT(platform::ListFiles(saveFolder), testing::Not(testing::Contains(HasSubstr("tentativa"))));
    EXPECT_EQ(Committed("select count(*) from nfe where numero = 97"), "1");
}

// The list comes from the rows handed in, in their order, as number, colon and key. It looks for
// files and changes nothing, so the rows selected once serve for both calls.
TEST_F(RebuildNFe, TheMissingFilesAreListedByNumberAndKey) {
    const std::string kept = Store(61, today);
    const std::string lost = Store(62, today);
    RecordAll();
    platform::RemoveFile(saveFolder + lost + "-NFe.xml");
    const DataSet rows = Select(host.database, {"select numero, chave from nfe order by numero"});
    EXPECT_THAT(MissingNFeFiles(deskComponent, rows, filesDone), ElementsAre("62:" + lost));
    platform::RemoveFile(saveFolder + kept + "-NFe.xml");
    EXPECT_THAT(MissingNFeFiles(deskComponent, rows, filesDone), ElementsAre("61:" + kept, "62:" + lost));
    EXPECT_FALSE(filesDone.isVisible());
}

// Goes a step beyond the bare copy of a plainly written file: the stored protocol uses a prefix, a
// comment or CDATA. If it were recognised by its text, it would seem to be missing, and the copy
// without a protocol would replace the proof and turn the row into OUTRO.
TEST_F(RebuildNFe, AStoredProofInAnyLayoutThatIsRecordedIsNotReplacedByABareCopy) {
    const std::string folder = host.folder.Path("prova-relida/");
    platform::CreateFolders(folder);
    const std::string ns(core::kNFeNamespace);
    // Each protocol is the authorisation as the parser reads it, so the first import records it AUTORIZADA.
    const struct {
        const char* name;
        std::string from;
        std::string to;
    } layouts[] = {
        {"protocolo-prefixado", "protNFe", "n:protNFe"},
        {"cstat-comentado", "<cStat>100</cStat>", "<cStat>1<!-- z -->0&#48;</cStat>"},
        {"cstat-cdata", "<cStat>100</cStat>", "<cStat><![CDATA[100]]></cStat>"},
    };
    int number = 150;
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        core::TNFe nfe = test::SampleNote({.number = ++number, .issued = today});
        nfe.Emit.CNPJCPF = sandbox::kNormalEmitter.cnpj;
        const std::string signedNote = Signed(nfe);
        const std::string key = nfe.infNFe.ID.substr(3);
        // The inner call changes the layout, and for the prefix it renames the opening and the
        // closing tag alike. The outer one then declares that prefix; in the other two layouts it
        // finds nothing and changes nothing.
        const std::string stored =
            platform::ReplaceAll(platform::ReplaceAll(Authorised(signedNote, key), layout.from, layout.to),
                                 "<n:protNFe ", fmt::format(R"(<n:protNFe xmlns:n="{}" )", ns));
        const std::string file = folder + key + "-nfe.xml";
        platform::WriteFileWhole(file, stored);
        ImportNFeFolder(Rebuild(), folder);
        const std::string row = fmt::format("select status || ':' || protocolo from nfe where numero = {}", number);
        // Asserts that the unusual layout was recorded as authorised in the first place. The
        // second import is meaningful only from that state.
        ASSERT_EQ(Committed(row), "AUTORIZADA:1351" + key.substr(30, 11));

        // Another program's copy of the same signing without the authority's answer.
        platform::WriteFileWhole(file, signedNote);
        ImportNFeFolder(Rebuild(), folder);
        platform::RemoveFile(file);
        EXPECT_THAT(script.told, IsEmpty());
        EXPECT_EQ(Committed(row), "AUTORIZADA:1351" + key.substr(30, 11));
        EXPECT_EQ(platform::ReadFile(saveFolder + key + "-nfe.xml"), stored);
        EXPECT_THAT(platform::ListFiles(saveFolder), testing::Not(testing::Contains(HasSubstr("tentativa"))));
    }
}

/// The key with other digits at that place, and the check digit that they call for.
std::string WithDigits(const std::string& key, std::size_t at, const std::string& digits) {
    // Works on the first 43 digits and appends a new check digit, so the result is a valid key for
    // another note. With position 25 and nine digits, 000000291 takes the place of the whole
    // number. The digits have to end within the 43, or the body would grow longer than a key
    // allows.
    const std::string body = std::string(key.substr(0, 43)).replace(at, digits.size(), digits);
    int digit = 0;
    core::AccessKeyCheckDigit(digit, body);
    return body + std::to_string(digit);
}

// The key states again what the note's fields say. Each file here is properly signed by the firm
// but carries a key that disagrees with one field, and mostly that key belongs to another recorded
// note, whose row would be overwritten if the key alone were believed.
TEST_F(RebuildNFe, ANoteThatTheFirmSignedUnderAnotherNotesKeyIsNamedWithTheFieldThatDisagreesAndThatRowKept) {
    const std::string folder = host.folder.Path("sob-outra-chave/");
    platform::CreateFolders(folder);
    const auto note = [&](int number) {
        core::TNFe nfe = test::SampleNote({.number = number, .issued = today});
        nfe.Emit.CNPJCPF = sandbox::kNormalEmitter.cnpj;
        return nfe;
    };
    core::TNFe own = note(190);
    // Writes the note for its key; the text is not used.
    test::WriteNote(own);
    const std::string key = own.infNFe.ID.substr(3);
    // A position that no key has marks the one entry that keeps the note's own key and changes the
    // cDV field instead.
    const std::size_t ownKey = std::string::npos;
    // The positions follow the key: state at 0, year and month at 2, CNPJ at 6, model at 20,
    // series at 22, number at 25, emission type at 34, code at 35. Forty days back is longer than
    // any month, so the month entry differs on whatever day the test runs.
    const struct {
        const char* file;
        const char* field;
        std::size_t at; ///< where the other key differs; ownKey for the note's own key
        std::string digits;
        std::string number = "190"; ///< as the note writes it
    } places[] = {
        {"cUF", "cUF", 0, "33"},
        {"mes", "dhEmi", 2, (today - std::chrono::hours(24 * 40)).Format("yymm")},
        {"cnpj", "CNPJ", 6, sandbox::kSimplesEmitter.cnpj},
        {"mod", "mod", 20, "65"},
        {"serie", "serie", 22, "002"},
        {"nNF", "nNF", 25, "000000291"},
        {"tpEmis", "tpEmis", 34, "6"},
        {"cNF", "cNF", 35, "12345678"},
        {"cDV", "cDV", ownKey, ""},
        // Written so that a reader which keeps only the digits, or drops the zeros, takes it for the other key's.
        {"nNF-com-letra", "nNF", 25, "000000292", "2x92"},
        {"nNF-com-zeros", "nNF", 25, "000000293", "0000000293"},
    };
    int number = 290;
    std::vector<std::string> others;
    for (const auto& place : places) {
        SCOPED_TRACE(place.file);
        const std::string other = place.at == ownKey ? key : WithDigits(key, place.at, place.digits);
        // Gives the other key a row of its own beforehand, so that a wrong import would visibly
        // change it. The entry with the note's own key needs none.
        if (place.at != ownKey) {
            // The row of the note that has that key.
            core::TNFe recorded = note(++number);
            recorded.infNFe.ID = "NFe" + other;
            RecordIssuedNFe(host.database, recorded,
                            {.legalName = sandbox::kNormalEmitter.legalName, .messageSuffix = "antes"});
            others.push_back(other);
        }
        // The writer keeps a valid key that a note has, and takes its code and check digit from it.
        core::TNFe forged = note(190);
        forged.infNFe.ID = "NFe" + other;
        std::string text = test::WriteNote(forged);
        // The writer has put the other key's code into the field. Putting the note's own code back
        // makes the field and the key disagree; without this the two would match and nothing would
        // be left to find.
        if (place.at == 35)
            text = platform::ReplaceAll(text, "<cNF>" + other.substr(35, 8), "<cNF>" + key.substr(35, 8));
        // Has no effect for the entries that leave number at 190. The other two write 2x92 under
        // the key of 292 and 0000000293 under the key of 293, which agree with the key if letters
        // or leading zeros are ignored.
        text = platform::ReplaceAll(text, "<nNF>190</nNF>", "<nNF>" + place.number + "</nNF>");
        // Changes the field and not the key: the digit goes up by one and 9 wraps round to 0, so
        // it stays a single digit and is certain to be wrong.
        if (place.at == ownKey)
            text = platform::ReplaceAll(text, fmt::format("<cDV>{}</cDV>", key.back()),
                                        fmt::format("<cDV>{}</cDV>", key.back() == '9' ? 0 : key.back() - '0' + 1));
        const std::string file = folder + place.file + "-nfe.xml";
        // Signed after the last change, and the assertion below confirms that the signature holds.
        // The refusal can then come from the key and the fields, not from a broken signature.
        platform::WriteFileWhole(file,
                                 Authorised(sefaz::NotaUtil::SignXml(text, *certificates.FindCertificate()), other));
        ASSERT_TRUE(Verifies(platform::ReadFile(file)));
        script.Press("OK");
    }
    const std::string before = Rows();

    ImportNFeFolder(Rebuild(), folder);
    EXPECT_THAT(script.unexpected, IsEmpty());
    ASSERT_EQ(script.told.size(), std::size(places));
    for (const auto& place : places) {
        SCOPED_TRACE(place.file);
        const auto told = std::ranges::find_if(script.told, [&](const std::string& text) {
            return text.ends_with("\r" + folder + place.file + "-nfe.xml");
        });
        ASSERT_NE(told, script.told.end());
        // A number with a letter is no number to any parser, before it is another key's.
        const bool digits = std::ranges::all_of(place.number, [](char c) { return c >= '0' && c <= '9'; });
        // 2x92 already fails when the number is read and gets the parser's message. The others are
        // read, and the message names the first field that gives other digits than the key.
        EXPECT_THAT(*told, HasSubstr(digits ? fmt::format("não é a dos campos do documento: o campo {} dá", place.field)
                                            : fmt::format("Tag <NNF> com conteúdo inválido. {}", place.number)));
    }
    EXPECT_EQ(Rows(), before);
    for (const std::string& other : others)
        EXPECT_FALSE(platform::FileExists(saveFolder + other + "-nfe.xml")) << other;
    EXPECT_FALSE(platform::FileExists(saveFolder + key + "-nfe.xml"));
}

// The layout gives Signature one KeyInfo with one certificate, and nothing after it. A certificate
// anywhere else could make the signer who is judged and the signer who is shown two different
// firms, so the file is refused even where the signature itself holds.
TEST_F(RebuildNFe, ANoteWhoseSignatureCarriesACertificateOutOfItsPlaceIsNamedAndItsRowKept) {
    const std::string folder = host.folder.Path("certificado-fora-do-lugar/");
    platform::CreateFolders(folder);
    // Has to match the way the signer writes this block, since it also builds the text that the
    // cases search for and replace.
    const auto certificate = [](const std::string& value) {
        return "<X509Data><X509Certificate>" + value + "</X509Certificate></X509Data>";
    };
    const std::string theirs = certificate(platform::ToBase64(serido.CertificateDer()));
    const struct {
        const char* name;
        std::function<std::string(const std::string& signedNote, const std::string& ours)> forge;
        const char* reason;
        bool xmlsec; ///< whether xmlsec1 finds that the signature holds
    } files[] = {
        // What the stored file and the row would name is the other firm, whose certificate no verifier accepts.
        {"outra-firma-no-keyinfo-nfe.xml",
         [&](const std::string& signedNote, const std::string& ours) {
             // Puts the other firm's certificate into KeyInfo and moves the firm's own into an
             // Object ahead of it. The first certificate in the text then still looks right, while
             // the one in the proper place does not fit the signature, as xmlsec1 confirms.
             return platform::ReplaceAll(platform::ReplaceAll(signedNote, ours, theirs), "<KeyInfo>",
                                         "<Object>" + ours + "</Object><KeyInfo>");
         },
         "o elemento Signature traz o elemento Object onde o leiaute pede o elemento KeyInfo", false},
        {"objeto-depois-nfe.xml",
         [&](const std::string& signedNote, const std::string&) {
             return platform::ReplaceAll(signedNote, "</KeyInfo>", "</KeyInfo><Object>" + theirs + "</Object>");
         },
         "o elemento Signature traz o elemento Object onde o leiaute pede o seu fim", true},
        {"dois-certificados-nfe.xml",
         [&](const std::string& signedNote, const std::string& ours) {
             return platform::ReplaceAll(signedNote, ours, ours + theirs);
         },
         "o elemento KeyInfo traz o elemento X509Data onde o leiaute pede o seu fim", true},
    };
    int number = 300;
    std::vector<std::string> keys;
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        core::TNFe nfe = test::SampleNote({.number = ++number, .issued = today});
        nfe.Emit.CNPJCPF = sandbox::kNormalEmitter.cnpj;
        const std::string signedNote = Signed(nfe);
        const std::string& key = keys.emplace_back(nfe.infNFe.ID.substr(3));
        const std::string ours = certificate(std::string(sefaz::ElementValue(signedNote, "X509Certificate")));
        const std::string bytes = Authorised(file.forge(signedNote, ours), key);
        ASSERT_NE(bytes, Authorised(signedNote, key));
        // Keeps the table honest: two of the files verify under xmlsec1 and are refused for their
        // structure alone.
        EXPECT_EQ(static_cast<bool>(Verifies(bytes)), file.xmlsec);
        platform::WriteFileWhole(folder + file.name, bytes);
        RecordIssuedNFe(host.database, nfe, {.legalName = sandbox::kNormalEmitter.legalName, .messageSuffix = "antes"});
        script.Press("OK");
    }
    const std::string before = Committed("select list(numero || ':' || status || ':' || mensagem, ' ') from nfe");

    ImportNFeFolder(Rebuild(), folder);
    EXPECT_THAT(script.unexpected, IsEmpty());
    ASSERT_EQ(script.told.size(), std::size(files));
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const auto told = std::ranges::find_if(
            script.told, [&](const std::string& text) { return text.ends_with("\r" + folder + file.name); });
        ASSERT_NE(told, script.told.end());
        EXPECT_THAT(*told, HasSubstr(file.reason));
    }
    EXPECT_EQ(Committed("select list(numero || ':' || status || ':' || mensagem, ' ') from nfe"), before);
    for (const std::string& key : keys)
        EXPECT_FALSE(platform::FileExists(saveFolder + key + "-nfe.xml")) << key;
}

/// The desk set up for the firm as it opens, and the firm's own program, which has the authority authorise and cancel
/// its notes.
TEST_F(RebuildNFe, AProtocolWhoseNumberIsNotOfFifteenDigitsCountsForNothing) {
    // A protocol number counts if it has exactly fifteen digits. The table tries an empty one,
    // blanks, letters, a single digit, nineteen digits, and fourteen digits with a letter, against
    // one good number.
    const std::string folder = host.folder.Path("protocolos/");
    platform::CreateFolders(folder);
    const struct {
        std::string number;
        bool counts;
    } cases[] = {
        {"", false},
        {"   ", false},
        {"abc", false},
        {"1", false},
        {"1351500000000011234", false},
        {"13515000000000A", false},
        {"135150000000001", true},
    };
    int number = 600;
    std::vector<std::string> expected;
    for (const auto& test : cases) {
        core::TNFe nfe = test::SampleNote({.number = ++number, .issued = today});
        nfe.Emit.CNPJCPF = sandbox::kNormalEmitter.cnpj;
        const std::string signedNote = Signed(nfe);
        const std::string key = nfe.infNFe.ID.substr(3);
        const std::string made = "1351" + key.substr(30, 11);
        // The file keeps its valid signature, because the protocol lies outside the signed
        // element; its number is all that changes.
        platform::WriteFileWhole(folder + key + "-nfe.xml",
                                 platform::ReplaceAll(Authorised(signedNote, key), "<nProt>" + made + "</nProt>",
                                                      "<nProt>" + test.number + "</nProt>"));
        // Beside a note of a good protocol, its cancellation's registration under the same number.
        platform::WriteFileWhole(folder + key + "-cancelamento.xml",
                                 CancellationEvent(key, {.protocol = test.number, .signer = &atlantico}));
        // A second file of the same note with its proper protocol. The note can therefore be
        // recorded in each case, and the row shows whether the number under test was taken for a
        // cancellation: AUTORIZADA with the made number, or CANCELADA with the tested one.
        platform::WriteFileWhole(folder + key + "-autorizada-nfe.xml", Authorised(signedNote, key));
        if (!test.counts)
            script.Press("OK");
        expected.push_back(
            fmt::format("{}:{}", number, test.counts ? "CANCELADA:" + test.number : "AUTORIZADA:" + made));
    }

    ImportNFeFolder(Rebuild(), folder);
    EXPECT_THAT(script.unexpected, IsEmpty());
    // Two files carry each bad number, the note and the cancellation, but one message per number
    // is expected: six for the seven cases.
    ASSERT_EQ(script.told.size(), std::size(cases) - 1);
    for (const std::string& told : script.told)
        EXPECT_THAT(told, HasSubstr("que não é um número de protocolo"));
    EXPECT_EQ(Committed("select list(numero || ':' || status || ':' || protocolo, ' ') from "
                        "(select * from nfe order by numero)"),
              platform::Join(expected, " "));
}

// Adds a second component that plays the firm's own program against the sandbox authority. The
// issuing side authorises and cancels, the desk side rebuilds, and authority.Document gives what
// the authority really holds, for comparing with the rows.
class RebuildAtTheAuthority : public RebuildNFe {
protected:
    RebuildAtTheAuthority() {
        now = core::TDateTime::Now();
        ConfigureNFeComponent(deskComponent, host.database, sandbox::kNormalEmitter.legalName, window.get());
        Configure(issuing);
        issuing.Configuracoes.Certificados.SetNumeroSerie(atlantico.SerialNumber());
    }

    /// The firm's note of that number, issued today and authorised: its nfeProc with the authority's protocol.
    std::string AuthorisedAtTheAuthority(int number) {
        // Clearing leaves one note at index 0, the one that CancelAtTheAuthority takes its key
        // from. A cancellation therefore has to be sent before the next note is authorised.
        issuing.NotasFiscais.clear();
        sefaz::NotaFiscal& note = issuing.NotasFiscais.NewItem();
        note.NFe = test::SampleNote({.number = number, .issued = today});
        note.NFe.Emit.CNPJCPF = sandbox::kNormalEmitter.cnpj;
        issuing.SendBatchNumber(number, false);
        // Read after sending, so the text contains the protocol that the answer brought.
        return note.GetXmlText();
    }
    /// Registers the cancellation of the note last authorised.
    void CancelAtTheAuthority() {
        // Clears the events of an earlier call, or they would be sent again with this one.
        issuing.EventoNFe.Evento.clear();
        sefaz::TInfEvento& event = issuing.EventoNFe.Evento.NewItem().InfEvento;
        event.tpEvento = core::teCancelamento;
        event.chNFe = issuing.NotasFiscais.ItemAt(0).Key();
        event.CNPJ = sandbox::kNormalEmitter.cnpj;
        event.dhEvento = now;
        event.detEvento.xJust = "Pedido cancelado pelo cliente";
        issuing.SendEvents(1);
    }
    /// The firm's note of that number, signed today and never sent, in an nfeProc with a protocol made up for it.
    std::string NeverAuthorised(int number) {
        // The signature is good and the protocol looks complete, so the file alone gives no hint.
        // The authority has no record of the key, and that is what the tests have it answer.
        core::TNFe nfe = test::SampleNote({.number = number, .issued = today});
        nfe.Emit.CNPJCPF = sandbox::kNormalEmitter.cnpj;
        const std::string signedNote = Signed(nfe);
        return Authorised(signedNote, nfe.infNFe.ID.substr(3));
    }
    static std::string KeyOf(const std::string& file) {
        // The Id is "NFe" followed by the 44 digits; cutting three characters leaves the key.
        return std::string(sefaz::AttributeValue(file, "Id").substr(3));
    }

    sefaz::TNFeComponent issuing{World()};
};

/// "dd/mm/yyyy hh:nn:ss" of a time as the layout writes it.
std::string Recibo(std::string_view written) {
    // Picks the parts by position: 2015-06-09T14:31:00-03:00 becomes 09/06/2015 14:31:00. The
    // offset is dropped without converting the time, so the text needs at least the nineteen
    // characters up to the seconds.
    return fmt::format("{}/{}/{} {}", written.substr(8, 2), written.substr(5, 2), written.substr(0, 4),
                       written.substr(11, 8));
}

// With "Sim" the file's own protocol proves nothing. Either the authority's answer for that key
// gives the row, or an error names the key and the file and nothing is recorded or stored. The
// chosen file keeps its bytes in both outcomes.
TEST_F(RebuildAtTheAuthority, AFileConfirmedAtTheAuthorityIsRecordedByItsAnswerAloneOrNotAtAll) {
    const std::string folder = host.folder.Path("escolhidos/");
    platform::CreateFolders(folder);
    // A cancelled note's files stay as they were: its row still follows the answer.
    deskComponent.Configuracoes.Geral.AtualizarXMLCancelado = false;
    // Swaps the protocol number, which lies outside the signed element, so the note's signature
    // still holds.
    const auto withProtocol = [](std::string file, const std::string& number) {
        const std::string real(sefaz::ElementValue(file, "nProt"));
        return platform::ReplaceAll(file, "<nProt>" + real + "</nProt>", "<nProt>" + number + "</nProt>");
    };
    struct Case {
        std::string name;
        std::string file;
        std::optional<sandbox::Fault> fault;
        std::string told; ///< empty: recorded as the authority answered
    };
    // Filled one by one because the order of the calls matters: CancelAtTheAuthority acts on the
    // note last authorised, so it has to follow 407 and 408 directly.
    std::vector<Case> cases;
    cases.push_back({"nunca-autorizada", NeverAuthorised(401), {}, "217"});
    cases.push_back(
        {"nunca-autorizada-cancelada",
         platform::ReplaceAll(NeverAuthorised(402), "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>",
                              "<cStat>101</cStat><xMotivo>Cancelamento de NF-e homologado</xMotivo>"),
         {},
         "217"});
    cases.push_back({"rejeitada", AuthorisedAtTheAuthority(403),
                     sandbox::Fault{sandbox::Fault::Reject, 656, "Rejeicao: Consumo Indevido"},
                     "656 \"Rejeicao: Consumo Indevido\""});
    cases.push_back({"de-outra-chave", AuthorisedAtTheAuthority(404), sandbox::Fault{sandbox::Fault::Foreign},
                     "a resposta é da chave"});
    cases.push_back({"sem-resposta", AuthorisedAtTheAuthority(405), sandbox::Fault{sandbox::Fault::Drop},
                     "A Receita não respondeu"});
    // The authority knows this note under another number. The row and the stored file have to
    // carry the authority's, and no message is due, whereas the cancelled note 408 with a made-up
    // number is refused with that number named.
    cases.push_back({"protocolo-inventado", withProtocol(AuthorisedAtTheAuthority(406), "135999999999406"), {}, ""});
    cases.push_back({"cancelada", AuthorisedAtTheAuthority(407), {}, ""});
    CancelAtTheAuthority();
    cases.push_back({"cancelada-de-protocolo-inventado",
                     withProtocol(AuthorisedAtTheAuthority(408), "135999999999408"),
                     {},
                     "o arquivo traz o protocolo 135999999999408"});
    CancelAtTheAuthority();

    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string key = KeyOf(test.file);
        const std::string file = folder + test.name + "-nfe.xml";
        platform::WriteFileWhole(file, test.file);
        // Set for the situation query alone and cleared after the import, so a fault from one case
        // cannot reach the next.
        if (test.fault)
            authority.Inject(sandbox::Service::Situation, *test.fault);
        script.told.clear();
        script.Press("Sim");
        if (!test.told.empty())
            script.Press("OK");
        ImportNFeFromXml(Rebuild(), file, false);
        authority.ClearFaults();
        EXPECT_THAT(script.unexpected, IsEmpty());
        EXPECT_EQ(platform::ReadFile(file), test.file);
        const std::string row = Committed(fmt::format(
            "select status || ':' || protocolo || ':' || recibo || ':' || mensagem from nfe where chave = '{}'", key));
        if (!test.told.empty()) {
            // The question comes first, so the error is the second message; both have to be there
            // before it is indexed.
            ASSERT_EQ(script.told.size(), 2u);
            EXPECT_THAT(script.told[1], testing::StartsWith("Erro:"));
            EXPECT_THAT(script.told[1], HasSubstr(key));
            EXPECT_THAT(script.told[1], HasSubstr(test.told));
            EXPECT_THAT(script.told[1], testing::EndsWith("\r" + file));
            EXPECT_EQ(row, "");
            EXPECT_FALSE(platform::FileExists(saveFolder + key + "-nfe.xml"));
            continue;
        }
        ASSERT_EQ(script.told.size(), 1u) << script.told.back();
        const sandbox::DocumentRecord record = authority.Document(key).value();
        const std::string stored = StoredNote(key);
        EXPECT_THAT(stored, HasSubstr("<nProt>" + record.protocolNumber + "</nProt>"));
        EXPECT_TRUE(Verifies(stored));
        // For a cancelled note the protocol and the time come from the registered event, for the
        // other from the note's own protocol. The stored file, checked above, carries the
        // authorisation's number in both cases.
        if (record.state == sandbox::DocumentRecord::Cancelled) {
            const std::string& answer = record.events.back().answer;
            EXPECT_EQ(row, fmt::format("CANCELADA:{}:{}:Cancelamento de NF-e homologado - Receita",
                                       record.events.back().protocolNumber,
                                       Recibo(sefaz::ElementValue(answer, "dhRegEvento"))));
        } else {
            EXPECT_EQ(row, fmt::format("AUTORIZADA:{}:{}:Autorizado o uso da NF-e - Receita", record.protocolNumber,
                                       Recibo(sefaz::ElementValue(record.protocol, "dhRecbto"))));
        }
    }
}

// One note that the authority does not know must not end the run. It is named and keeps its former
// row and file, while the other row is rewritten from the answer.
TEST_F(RebuildAtTheAuthority, AllConfirmedAtTheAuthorityNamesEachFileThatItDoesNotConfirmAndGoesOn) {
    const std::string known = AuthorisedAtTheAuthority(411);
    const std::string unknown = NeverAuthorised(412);
    for (const std::string& file : {known, unknown}) {
        platform::WriteFileWhole(saveFolder + KeyOf(file) + "-nfe.xml", file);
        // The helpers give text and no note object, so a component reads each file back to have
        // something to record. The suffix marks these rows as older than the import.
        sefaz::TNFeComponent reader{World()};
        reader.NotasFiscais.AddFromXmlFile(saveFolder + KeyOf(file) + "-nfe.xml");
        RecordIssuedNFe(host.database, reader.NotasFiscais.ItemAt(0).NFe,
                        {.legalName = sandbox::kNormalEmitter.legalName, .messageSuffix = "antes"});
    }
    const std::string rowOfUnknown = Committed("select status || ':' || protocolo || ':' || mensagem from nfe where "
                                               "numero = 412");
    script.Press("Sim");
    script.Press("OK");
    ImportNFeFromXml(Rebuild(), {}, false);
    EXPECT_THAT(script.unexpected, IsEmpty());
    ASSERT_EQ(script.told.size(), 2u);
    EXPECT_THAT(script.told[1], HasSubstr("217"));
    EXPECT_THAT(script.told[1], testing::EndsWith("\r" + saveFolder + KeyOf(unknown) + "-nfe.xml"));
    EXPECT_EQ(Committed("select status || ':' || protocolo || ':' || mensagem from nfe where numero = 412"),
              rowOfUnknown);
    EXPECT_EQ(Committed("select status || ':' || protocolo || ':' || mensagem from nfe where numero = 411"),
              "AUTORIZADA:" + authority.Document(KeyOf(known))->protocolNumber + ":Autorizado o uso da NF-e - Receita");
    EXPECT_EQ(platform::ReadFile(saveFolder + KeyOf(unknown) + "-nfe.xml"), unknown);
}

// The first sending is authorised but its answer is lost; the second, changed and signed anew, is
// refused as a duplicate. The main file then holds a signing that the authority did not authorise,
// and the rebuild has to return to the one it did.
TEST_F(RebuildAtTheAuthority, ANoteSentAgainAfterItsAnswerWasLostComesBackByTheSigningThatTheAuthorityAuthorised) {
    // The firm's program keeps its notes where the desk looks for them.
    issuing.Configuracoes.Geral.PathSalvar = saveFolder;
    issuing.NotasFiscais.clear();
    sefaz::NotaFiscal& note = issuing.NotasFiscais.NewItem();
    note.NFe = test::SampleNote({.number = 421, .issued = today});
    note.NFe.Emit.CNPJCPF = sandbox::kNormalEmitter.cnpj;
    // Drops the answer and not the request: the authority keeps a record of this signing, which
    // the test reads below, while the sender sees a failure.
    authority.Inject(sandbox::Service::Batch, {sandbox::Fault::Drop});
    EXPECT_ANY_THROW(issuing.SendBatchNumber(1, false));
    // Signed again with a change, and refused as a duplicate: the authorised signing is kept beside it.
    note.NFe.InfAdic.infCpl = "Reenviada";
    EXPECT_ANY_THROW(issuing.SendBatchNumber(2, false));
    const std::string key = note.Key();
    const sandbox::DocumentRecord record = authority.Document(key).value();
    // Makes sure that the save folder's main file is the wrong signing before the import.
    // Otherwise the last checks would pass without any work done.
    ASSERT_THAT(StoredNote(key), testing::Not(HasSubstr(record.signedText)));

    script.Press("Sim");
    ImportNFeFromXml(Rebuild(), saveFolder + key + "-nfe.xml", false);
    EXPECT_THAT(script.told, ElementsAre("Deseja consultar diretamente na Receita?"));
    EXPECT_EQ(Committed("select status || ':' || protocolo || ':' || mensagem from nfe where chave = '" + key + "'"),
              "AUTORIZADA:" + record.protocolNumber + ":Autorizado o uso da NF-e - Receita");
    EXPECT_THAT(StoredNote(key), HasSubstr(record.signedText));
    EXPECT_TRUE(Verifies(StoredNote(key)));
}

TEST_F(RebuildAtTheAuthority, ACancellationThatTheAuthorityReportsIsKeptSoThatAllFromTheFilesRebuildsTheSameRow) {
    const std::string folder = host.folder.Path("escolhidos/");
    platform::CreateFolders(folder);
    const std::string file = folder + "cancelada-nfe.xml";
    // Written before the cancellation, so the file shows an authorised note. That it is cancelled
    // can be learnt from the authority alone.
    platform::WriteFileWhole(file, AuthorisedAtTheAuthority(431));
    CancelAtTheAuthority();
    const std::string key = KeyOf(platform::ReadFile(file));
    const sandbox::DocumentRecord record = authority.Document(key).value();
    const std::string registered = fmt::format("CANCELADA:{}:{}", record.events.back().protocolNumber,
                                               Recibo(sefaz::ElementValue(record.events.back().answer, "dhRegEvento")));
    const std::string row = "select status || ':' || protocolo || ':' || recibo from nfe where chave = '" + key + "'";

    script.Press("Sim");
    ImportNFeFromXml(Rebuild(), file, false);
    EXPECT_THAT(script.told, ElementsAre("Deseja consultar diretamente na Receita?"));
    EXPECT_EQ(Committed(row), registered);
    // The firm's signed request with the authority's registration, as the event service keeps it.
    const std::string event = saveFolder + "110111" + key + "01-procEventoNFe.xml";
    // The event file is what lets a later run from the files reach the same row. A cancelled row
    // without it would turn back into an authorised one the next time.
    ASSERT_TRUE(platform::FileExists(event));
    EXPECT_TRUE(test::SignatureVerifies(platform::ReadFile(event), "infEvento", rootFile));

    // Without asking, the save folder's files say the same.
    script.told.clear();
    // The second run does not ask the authority, so the cancelled status has to come from the
    // event file that the first one saved.
    script.Press("Não");
    ImportNFeFromXml(Rebuild(), {}, false);
    EXPECT_THAT(script.told, ElementsAre("Deseja consultar diretamente na Receita?"));
    EXPECT_EQ(Committed(row), registered);
}

// Four notes in one run: 451 authorised, 452 cancelled at the authority though its file does not
// say so, 453 with a bare cancellation answer beside it, and 454 unknown to the authority. Run
// with the authority first and from the files after, the first three have to give the same rows
// both times.
TEST_F(RebuildAtTheAuthority, AllConfirmedAtTheAuthorityOverMixedFilesRecordsWhatItAnswersAndAllFromTheFilesTheSame) {
    const std::string authorised = AuthorisedAtTheAuthority(451);
    const std::string cancelled = AuthorisedAtTheAuthority(452);
    CancelAtTheAuthority();
    const std::string beside = AuthorisedAtTheAuthority(453);
    const std::string unknown = NeverAuthorised(454);
    for (const std::string* file : {&authorised, &cancelled, &beside, &unknown})
        platform::WriteFileWhole(saveFolder + KeyOf(*file) + "-nfe.xml", *file);
    const std::string bare = saveFolder + KeyOf(beside) + "-retCancNFe.xml";
    const std::string bareText = OldServiceCancellation(KeyOf(beside), 101, false);
    platform::WriteFileWhole(bare, bareText);
    const sandbox::DocumentRecord cancellation = authority.Document(KeyOf(cancelled)).value();
    const std::string rows = "select list(numero || ':' || status || ':' || protocolo, ' ') from (select * from nfe "
                             "order by numero)";
    // 453 is expected as authorised: the authority has no cancellation for it, and the bare answer
    // in the folder lacks the firm's signed request. 454 is missing because nothing is recorded
    // for a note that the authority does not confirm.
    const std::string expected = fmt::format(
        "451:AUTORIZADA:{} 452:CANCELADA:{} 453:AUTORIZADA:{}", authority.Document(KeyOf(authorised))->protocolNumber,
        cancellation.events.back().protocolNumber, authority.Document(KeyOf(beside))->protocolNumber);

    script.Press("Sim");
    script.Press("OK");
    ImportNFeFromXml(Rebuild(), {}, false);
    // Counts the messages that contain a text, so the checks hold in whatever order the files are
    // read.
    const auto toldOf = [&](const std::string& what) {
        return std::ranges::count_if(script.told,
                                     [&](const std::string& told) { return platform::Contains(told, what); });
    };
    EXPECT_EQ(Committed(rows), expected);
    EXPECT_EQ(toldOf("217"), 1);
    EXPECT_EQ(toldOf(KeyOf(authorised)), 0);
    EXPECT_EQ(toldOf(KeyOf(cancelled)), 0);
    // The question and the error for 454. The bare answer beside 453 is not named in this run,
    // since here the authority decides; the run from the files below does name it.
    EXPECT_EQ(script.told.size(), 2u);
    EXPECT_THAT(script.unexpected, IsEmpty());
    EXPECT_EQ(platform::ReadFile(bare), bareText);
    EXPECT_EQ(platform::ReadFile(saveFolder + KeyOf(unknown) + "-nfe.xml"), unknown);

    // From the files alone the same rows come back, the never-authorised note by the protocol its file carries, and
    // the bare answer is named and left where it is.
    script.told.clear();
    script.Press("Não");
    script.Press("OK");
    ImportNFeFromXml(Rebuild(), {}, false);
    // Without the authority, 454 is judged by its file, which has a good signature and a complete
    // protocol, so it now gets a row with the number written there.
    EXPECT_EQ(Committed(rows), fmt::format("{} 454:AUTORIZADA:{}", expected, sefaz::ElementValue(unknown, "nProt")));
    EXPECT_THAT(script.unexpected, IsEmpty());
    EXPECT_EQ(script.told.size(), 2u);
    EXPECT_EQ(toldOf("não traz o pedido assinado pelo emitente"), 1);
    EXPECT_EQ(platform::ReadFile(bare), bareText);
}

} // namespace
} // namespace emissor::desk
