// The rows of issued notes rebuilt from their stored documents, and from the notes of other programs.
#include "desk/data/issued_documents.h"
#include "desk/data/nfe_record.h"
#include "desk/data/query.h"
#include "desk/operations/desk_test.h"
#include "desk/operations/rebuild_nfe.h"
#include "fixtures/sample_note.h"
#include "platform/text.h"
#include "sandbox/authority/signatures.h"
#include "sefaz/certificate_settings.h"
#include "sefaz/signing.h"
#include "sefaz/xml_cut.h"

#include <fmt/format.h>

#include <QProgressBar>

namespace emissor::desk {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr const char* kDownloadAnswer =
    R"(<?xml version="1.0" encoding="UTF-8"?><retDownloadNFe versao="1.00" xmlns="http://www.portalfiscal.inf.br/nfe">)"
    R"(<tpAmb>2</tpAmb><verAplic>SP_NFE</verAplic><cStat>139</cStat><xMotivo>Pedido de Download processado</xMotivo>)"
    R"(</retDownloadNFe>)";

class RebuildNFe : public DeskTest {
protected:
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
        const std::string xml = test::WriteNote(nfe);
        if (nfe.Emit.CNPJCPF.substr(0, 8) != std::string_view(sandbox::kNormalEmitter.cnpj).substr(0, 8))
            return sandbox::SignedBy(atlantico, xml);
        return sefaz::NotaUtil::SignXml(xml, *certificates.FindCertificate());
    }

    /// The nfeProc of a signed note, with a protocol for that key, by default its authorisation.
    static std::string Authorised(const std::string& signedNote, const std::string& key, int status = 100,
                                  std::string_view digest = {}) {
        const std::string ownDigest(sefaz::ElementValue(signedNote, "DigestValue"));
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
        core::TNFe nfe = test::SampleNote({.number = number, .issued = issued});
        nfe.Emit.CNPJCPF = cnpj;
        const std::string xml = Signed(nfe);
        const std::string key = nfe.infNFe.ID.substr(3);
        platform::WriteFileWhole(saveFolder + key + "-NFe.xml", xml);
        stored.push_back(nfe);
        return key;
    }

    void RecordAll() {
        for (const core::TNFe& nfe : stored)
            RecordIssuedNFe(host.database, nfe, {.legalName = sandbox::kNormalEmitter.legalName});
    }

    NFeRebuild Rebuild() {
        return {.database = host.database,
                .component = deskComponent,
                .printer = printer,
                .legalName = sandbox::kNormalEmitter.legalName,
                .from = today - std::chrono::hours(24),
                .to = today,
                .filesDone = filesDone,
                .itemsDone = itemsDone,
                .requery = [this]() -> const DataSet& {
                    ++queries;
                    list = Select(host.database, {"select numero from nfe order by numero"});
                    return list;
                },
                .parent = window.get()};
    }

    /// Number, key and total of every row, as another connection reads them.
    std::string Rows() const {
        return Committed("select list(numero || ':' || chave || ':' || total_nfe || ':' || data_emissao, ' ') from "
                         "(select * from nfe order by numero)");
    }

    core::TDateTime today = core::TDateTime::Now().DatePart();
    sefaz::TCertificadosConf certificates;
    std::vector<core::TNFe> stored;
    QProgressBar filesDone;
    QProgressBar itemsDone;
    DataSet list;
    int queries = 0;
};

TEST_F(RebuildNFe, AllBringsBackTheRangesRowsFromTheirFilesEvenLateOnTheLastDay) {
    Store(31, today - std::chrono::hours(20));
    Store(32, today + std::chrono::hours(9));
    Store(33, today + std::chrono::hours(23) + std::chrono::minutes(50)); // after the last day's midnight
    RecordAll();
    const std::string before = Rows();
    // Another firm that shares the save folder, and a note of this one from before the range.
    Store(7, today, sandbox::kSimplesEmitter.cnpj);
    Store(12, today - std::chrono::hours(24 * 5));
    sandbox::ExecuteOn(host.file, "delete from nfe");
    // The firm's own row may keep its CNPJ punctuated; its notes are still its own.
    const std::string cnpj = sandbox::kNormalEmitter.cnpj;
    sandbox::ExecuteOn(host.file, "update emitente_nfe set cnpj = '" + cnpj.substr(0, 8) + "/" + cnpj.substr(8, 4) +
                                      "-" + cnpj.substr(12) + "' where cnpj = '" + cnpj + "'");

    // The download's own request and answer lie beside the notes, under names of the same ending.
    for (const char* exchange : {"20150609143100-ped-down-nfe.xml", "20150609143101-down-nfe.xml"})
        platform::WriteFileWhole(saveFolder + exchange, kDownloadAnswer);

    script.Press("Não");
    ImportNFeFromXml(Rebuild(), {}, false);
    EXPECT_THAT(script.told, ElementsAre("Deseja consultar diretamente na Receita?"));
    EXPECT_THAT(script.unexpected, IsEmpty());
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(Committed("select count(*) from nfe where mensagem like '%KVT.Net - Arquivo'"), "3");
    EXPECT_EQ(queries, 1);
    EXPECT_FALSE(filesDone.isVisible());
}

TEST_F(RebuildNFe, AllKeepsTheRowOfABrokenFileAndDropsOnlyRowsWithoutFileAtTheEnd) {
    Store(41, today);
    const std::string broken = Store(42, today);
    const std::string older = Store(44, today);
    const std::string gone = Store(45, today);
    RecordAll();
    // Without their files: one of an earlier day, which the range leaves alone, and one of the range.
    sandbox::ExecuteOn(host.file, "update nfe set data_emissao = data_emissao - 9 where numero = 44");
    platform::WriteFileWhole(saveFolder + broken + "-NFe.xml", "<NFe><infNFe>cut off here");
    platform::RemoveFile(saveFolder + older + "-NFe.xml");
    platform::RemoveFile(saveFolder + gone + "-NFe.xml");

    script.Press("Não");
    script.Press("OK");
    script.Press("OK");
    ImportNFeFromXml(Rebuild(), {}, false);
    ASSERT_EQ(script.told.size(), 3u);
    EXPECT_THAT(script.told[1], testing::StartsWith("Erro:"));
    EXPECT_THAT(script.told[1], HasSubstr("\r" + saveFolder + broken + "-NFe.xml"));
    // The broken note keeps its row, the range's row without file goes, the older one stays.
    EXPECT_EQ(Committed("select list(numero, ',') from (select numero from nfe order by numero)"), "41,42,44");
    EXPECT_EQ(script.told[2], "Há um salto de notas: \r43");
}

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
    const std::string latin =
        platform::ReplaceAll("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + Signed(second), "\xC3\xA7", "\xE7");
    files[folder + second.infNFe.ID.substr(3) + "-NFE.XML"] = latin;
    for (const auto& [name, bytes] : files)
        platform::WriteFileWhole(name, bytes);

    script.Press("OK");
    ImportNFeFolder(Rebuild(), folder);
    ASSERT_EQ(script.told.size(), 1u);
    EXPECT_THAT(script.told[0], HasSubstr("\r" + folder + "quebrada-nfe.xml"));
    EXPECT_EQ(Committed("select list(numero, ',') from (select numero from nfe order by numero)"), "51,52");
    EXPECT_EQ(queries, 1); // the list once at the end, not after each file
    for (const auto& [name, bytes] : files)
        EXPECT_EQ(platform::ReadFile(name), bytes) << name;
    EXPECT_EQ(platform::ReadFile(saveFolder + key + "-nfe.xml"), stored);
    EXPECT_THAT(platform::ReadFile(saveFolder + second.infNFe.ID.substr(3) + "-nfe.xml"), HasSubstr(Signed(second)));
}

TEST_F(RebuildNFe, AFolderNamesEachFileThatIsNotTheFirmsNoteAsTheAuthorityKnowsItAndKeepsTheGoodOnes) {
    const std::string folder = host.folder.Path("de-outro-programa/");
    platform::CreateFolders(folder);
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
    const std::string cutNote = Signed(cut);
    const std::string eventResultNote = Signed(eventResult);
    std::string wrongDigitNote = test::WriteNote(wrongDigit);
    const std::string wrongKey = keyOf(wrongDigit).substr(0, 43) + (keyOf(wrongDigit).back() == '9' ? "0" : "9");
    wrongDigitNote = platform::ReplaceAll(wrongDigitNote, keyOf(wrongDigit), wrongKey);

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

    for (std::size_t i = 2; i < std::size(files); ++i)
        script.Press("OK");
    ImportNFeFolder(Rebuild(), folder);
    ASSERT_EQ(script.told.size(), std::size(files) - 2);
    EXPECT_THAT(script.unexpected, IsEmpty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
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
    EXPECT_EQ(Committed("select list(numero || ':' || status || ':' || protocolo, ' ') from (select * from nfe where "
                        "numero not in (75, 76, 79) order by numero)"),
              "71:AUTORIZADA:1351" + keyOf(authorised).substr(30, 11) + " 72:OUTRO:");
    EXPECT_THAT(platform::ReadFile(saveFolder + keyOf(authorised) + "-nfe.xml"), HasSubstr(authorisedNote));
    EXPECT_THAT(platform::ReadFile(saveFolder + keyOf(authorised) + "-nfe.xml"), HasSubstr("<cStat>100</cStat>"));
    EXPECT_THAT(platform::ReadFile(saveFolder + keyOf(bare) + "-nfe.xml"), HasSubstr(bareNote));
    for (const core::TNFe* refused : {&otherFirm, &oldLayout, &altered, &otherKey, &cut, &eventResult})
        EXPECT_FALSE(platform::FileExists(saveFolder + keyOf(*refused) + "-nfe.xml")) << keyOf(*refused);
    EXPECT_TRUE(Verifies(platform::ReadFile(saveFolder + keyOf(authorised) + "-nfe.xml")));

    // "Todos" reads them back from the save folder.
    script.told.clear();
    script.Press("Não");
    ImportNFeFromXml(Rebuild(), {}, false);
    EXPECT_THAT(script.told, ElementsAre("Deseja consultar diretamente na Receita?"));
    EXPECT_EQ(Committed("select list(numero || ':' || status, ' ') from (select * from nfe order by numero)"),
              "71:AUTORIZADA 72:OUTRO");
}

TEST_F(RebuildNFe, AFolderNamesEachNoteThatItsEmitterDidNotSignUnderTheTrustedRoots) {
    const std::string folder = host.folder.Path("assinantes/");
    platform::CreateFolders(folder);
    const char* cnpj = sandbox::kNormalEmitter.cnpj;
    const char* name = sandbox::kNormalEmitter.legalName;
    // Its root bears the sandbox root's name, with a key of its own.
    const sandbox::CertificateAuthority madeUp;
    const std::string madeUpRoot = host.folder.Path("inventada.pem");
    platform::WriteFileWhole(madeUpRoot, madeUp.RootPem());
    const auto daysAgo = [](int days) { return std::time(nullptr) - days * 24 * 3600; };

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
        EXPECT_THAT(*told, HasSubstr(keys[note.number]));
        EXPECT_FALSE(stored);
    }
    EXPECT_EQ(Committed("select list(numero || ':' || status, ' ') from (select * from nfe order by numero)"),
              "101:AUTORIZADA 104:AUTORIZADA");

    // Where nobody named the roots, no signer can be judged, and nothing is recorded.
    sandbox::ExecuteOn(host.file, "delete from nfe");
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

TEST_F(RebuildNFe, ANoteWhoseCancellationIsRegisteredComesBackCancelled) {
    const std::string folder = host.folder.Path("de-outro-programa/");
    platform::CreateFolders(folder);
    std::vector<std::string> keys;
    for (const int number : {81, 82}) {
        core::TNFe nfe = test::SampleNote({.number = number, .issued = today});
        nfe.Emit.CNPJCPF = sandbox::kNormalEmitter.cnpj;
        const std::string signedNote = Signed(nfe);
        const std::string& key = keys.emplace_back(nfe.infNFe.ID.substr(3));
        platform::WriteFileWhole(folder + key + "-nfe.xml", Authorised(signedNote, key));
        // The event service's file in the save folder: registered for the first note, a refused repeat for the other.
        platform::WriteFileWhole(
            saveFolder + "110111" + key + "01-procEventoNFe.xml",
            fmt::format(R"(<?xml version="1.0" encoding="UTF-8"?><procEventoNFe versao="1.00" xmlns="{0}">)"
                        R"(<evento versao="1.00"><infEvento Id="ID110111{1}01"><chNFe>{1}</chNFe>)"
                        R"(<tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento></infEvento></evento>)"
                        R"(<retEvento versao="1.00"><infEvento><tpAmb>2</tpAmb><cStat>{2}</cStat>)"
                        R"(<xMotivo>{3}</xMotivo><chNFe>{1}</chNFe><tpEvento>110111</tpEvento>)"
                        R"(<nSeqEvento>1</nSeqEvento><dhRegEvento>2015-06-09T16:05:07-03:00</dhRegEvento>)"
                        R"({4}</infEvento></retEvento></procEventoNFe>)",
                        core::kNFeNamespace, key, number == 81 ? 135 : 573,
                        number == 81 ? "Evento registrado e vinculado a NF-e" : "Rejeicao: Duplicidade de evento",
                        number == 81 ? "<nProt>135150000000081</nProt>" : ""));
    }
    const std::string expected = "81:CANCELADA:135150000000081:09/06/2015 16:05:07 82:AUTORIZADA:1351" +
                                 keys[1].substr(30, 11) + ":09/06/2015 14:31:00";
    const std::string rows = "select list(numero || ':' || status || ':' || protocolo || ':' || recibo, ' ') from "
                             "(select * from nfe order by numero)";

    ImportNFeFolder(Rebuild(), folder);
    EXPECT_THAT(script.told, IsEmpty());
    EXPECT_EQ(Committed(rows), expected);
    EXPECT_EQ(Committed("select mensagem from nfe where numero = 81"),
              "Evento registrado e vinculado a NF-e - KVT.Net - Arquivo");

    script.Press("Não");
    ImportNFeFromXml(Rebuild(), {}, false);
    EXPECT_EQ(Committed(rows), expected);
}

/// The event service's file of a note's cancellation, answered with that status in that environment.
std::string CancellationEvent(const std::string& key, int status, int environment = 2) {
    return fmt::format(R"(<?xml version="1.0" encoding="UTF-8"?><procEventoNFe versao="1.00" xmlns="{0}">)"
                       R"(<evento versao="1.00"><infEvento Id="ID110111{1}01"><cOrgao>24</cOrgao><tpAmb>{3}</tpAmb>)"
                       R"(<chNFe>{1}</chNFe><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento></infEvento></evento>)"
                       R"(<retEvento versao="1.00"><infEvento><tpAmb>{3}</tpAmb><cStat>{2}</cStat>)"
                       R"(<xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>{1}</chNFe>)"
                       R"(<tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento>)"
                       R"(<dhRegEvento>2015-06-09T16:05:07-03:00</dhRegEvento><nProt>1351{4}</nProt>)"
                       R"(</infEvento></retEvento></procEventoNFe>)",
                       core::kNFeNamespace, key, status, environment, key.substr(30, 11));
}

/// The answer of the cancellation service that came before the events, alone or with its request.
std::string OldServiceCancellation(const std::string& key, int status, bool withRequest) {
    const std::string answer =
        fmt::format(R"(<retCancNFe versao="2.00" xmlns="{0}"><infCanc><tpAmb>2</tpAmb><verAplic>RN_2.00</verAplic>)"
                    R"(<cStat>{2}</cStat><xMotivo>Cancelamento de NF-e homologado</xMotivo><cUF>24</cUF>)"
                    R"(<chNFe>{1}</chNFe><dhRecbto>2012-03-05T10:11:12</dhRecbto><nProt>2241{3}</nProt>)"
                    R"(</infCanc></retCancNFe>)",
                    core::kNFeNamespace, key, status, key.substr(30, 11));
    if (!withRequest)
        return R"(<?xml version="1.0" encoding="UTF-8"?>)" + answer;
    return fmt::format(R"(<?xml version="1.0" encoding="UTF-8"?><procCancNFe versao="2.00" xmlns="{0}">)"
                       R"(<cancNFe versao="2.00"><infCanc Id="ID{1}"><tpAmb>2</tpAmb><xServ>CANCELAR</xServ>)"
                       R"(<chNFe>{1}</chNFe><nProt>1351{2}</nProt><xJust>PEDIDO CANCELADO PELO CLIENTE</xJust>)"
                       R"(</infCanc></cancNFe>{3}</procCancNFe>)",
                       core::kNFeNamespace, key, key.substr(30, 11), answer);
}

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
    const struct {
        int number;
        std::string name;
        std::string bytes;
        std::string stored; ///< where the save folder keeps it, when it is the note's
    } cancellations[] = {
        {83, "cancelamento-83.xml", CancellationEvent(keys[83], 135), "110111" + keys[83] + "01-procEventoNFe.xml"},
        {84, keys[84] + "-can.xml", OldServiceCancellation(keys[84], 101, true), keys[84] + "-procCancNFe.xml"},
        {85, "resposta-85.xml", OldServiceCancellation(keys[85], 101, false), keys[85] + "-retCancNFe.xml"},
        // Registered in production, for a note of homologation; refused by the authority.
        {86, "producao-86.xml", CancellationEvent(keys[86], 135, 1), ""},
        {87, "recusado-87.xml", OldServiceCancellation(keys[87], 220, true), ""},
    };
    for (const auto& cancellation : cancellations)
        platform::WriteFileWhole(folder + cancellation.name, cancellation.bytes);
    const std::string rows = "select list(numero || ':' || status || ':' || protocolo, ' ') from "
                             "(select * from nfe order by numero)";
    const std::string expected = fmt::format("83:CANCELADA:1351{} 84:CANCELADA:2241{} 85:CANCELADA:2241{} "
                                             "86:AUTORIZADA:1351{} 87:AUTORIZADA:1351{}",
                                             keys[83].substr(30, 11), keys[84].substr(30, 11), keys[85].substr(30, 11),
                                             keys[86].substr(30, 11), keys[87].substr(30, 11));

    ImportNFeFolder(Rebuild(), folder);
    EXPECT_THAT(script.told, IsEmpty());
    EXPECT_EQ(Committed(rows), expected);
    EXPECT_EQ(Committed("select recibo from nfe where numero = 84"), "05/03/2012 10:11:12");
    for (const auto& cancellation : cancellations) {
        SCOPED_TRACE(cancellation.name);
        if (cancellation.stored.empty())
            continue;
        EXPECT_EQ(platform::ReadFile(saveFolder + cancellation.stored), cancellation.bytes);
    }
    EXPECT_EQ(platform::ListFiles(saveFolder).size(), 5u + 3u);

    // "Todos" and "Arquivo XML" read them back from the save folder.
    script.Press("Não");
    ImportNFeFromXml(Rebuild(), {}, false);
    EXPECT_EQ(Committed(rows), expected);
    script.Press("Não");
    ImportNFeFromXml(Rebuild(), saveFolder + keys[85] + "-nfe.xml", false);
    EXPECT_THAT(script.told,
                ElementsAre("Deseja consultar diretamente na Receita?", "Deseja consultar diretamente na Receita?"));
    EXPECT_EQ(Committed(rows), expected);
}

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
    const std::string kept =
        platform::ReplaceAll(signedElement, "<infNFe ", fmt::format(R"(<infNFe xmlns="{}" )", core::kNFeNamespace));
    // Or one without an Id that holds the signed element, so that the reader takes its Id from there.
    const std::string outer = platform::ReplaceAll(platform::ReplaceAll(forged, R"(xmlns:a="urn:a" a:Id="NFe0" )", ""),
                                                   fmt::format(R"( Id="NFe{}")", key), "");
    const std::string nested = outer.substr(0, outer.rfind("</infNFe>")) + kept + "</infNFe>";
    // Or the note with a second Signature, of another signing of its key, and that signing's protocol.
    core::TNFe resigned = test::SampleNote({.number = 91, .issued = today});
    resigned.Emit.CNPJCPF = sandbox::kNormalEmitter.cnpj;
    resigned.Ide.natOp = "Outra natureza";
    const std::string otherSigning = Signed(resigned);
    ASSERT_EQ(resigned.infNFe.ID.substr(3), key);
    const std::string otherSignature(sefaz::ElementText(otherSigning, "Signature"));
    const std::string twoSignatures =
        platform::ReplaceAll(Authorised(signedNote, key, 100, sefaz::ElementValue(otherSigning, "DigestValue")),
                             "</Signature></NFe>", "</Signature>" + otherSignature + "</NFe>");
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
    Signed(bystander);
    RecordIssuedNFe(host.database, bystander,
                    {.legalName = sandbox::kNormalEmitter.legalName, .messageSuffix = "antes"});
    const std::string bystanderKey = bystander.infNFe.ID.substr(3);

    struct Case {
        std::string name;
        std::function<std::string(const std::string& genuine, const std::string& unsignedNote)> forge;
        std::string reason; ///< empty: recorded with the signed values
    };
    const auto replace = [](std::string from, std::string to) {
        return [from, to](const std::string& genuine, const std::string&) {
            EXPECT_NE(genuine.find(from), std::string::npos) << from;
            return platform::ReplaceAll(genuine, from, to);
        };
    };
    const auto resigned = [this](std::string from, std::string to) {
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
             const std::string protocol(sefaz::ElementText(genuine, "protNFe"));
             return platform::ReplaceAll(genuine, "</infProt>", "</infProt>" + protocol);
         },
         "malformado"},
        // One note to a file: of several, only the first would be recorded and the others read by nobody.
        {"duas-notas",
         [&](const std::string& genuine, const std::string&) {
             core::TNFe other = note(199);
             const std::string otherNote = Signed(other);
             const std::string second = Authorised(otherNote, other.infNFe.ID.substr(3));
             return genuine + second.substr(second.find("<nfeProc"));
         },
         "cada nota é importada de um arquivo só seu"},
        {"lote-de-notas",
         [&](const std::string& genuine, const std::string&) {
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
        ASSERT_NE(forged, genuine);
        platform::WriteFileWhole(file, forged);
        script.told.clear();
        if (!test.reason.empty())
            script.Press("OK");
        ImportNFeFolder(Rebuild(), folder);
        platform::RemoveFile(file);

        if (!test.reason.empty()) {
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
    relaid = platform::ReplaceAll(relaid, "</vNF>", "</vNF \r\n>");
    ASSERT_NE(relaid, signedNote);
    platform::WriteFileWhole(folder + key + "-nfe.xml", relaid);

    ImportNFeFolder(Rebuild(), folder);
    EXPECT_THAT(script.told, IsEmpty());
    EXPECT_EQ(platform::ReadFile(saveFolder + key + "-nfe.xml"), signedNote);
    EXPECT_THAT(platform::ListFiles(saveFolder), testing::Not(testing::Contains(HasSubstr("tentativa"))));
    EXPECT_EQ(Committed("select count(*) from nfe where numero = 97"), "1");
}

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
        const std::string stored =
            platform::ReplaceAll(platform::ReplaceAll(Authorised(signedNote, key), layout.from, layout.to),
                                 "<n:protNFe ", fmt::format(R"(<n:protNFe xmlns:n="{}" )", ns));
        const std::string file = folder + key + "-nfe.xml";
        platform::WriteFileWhole(file, stored);
        ImportNFeFolder(Rebuild(), folder);
        const std::string row = fmt::format("select status || ':' || protocolo from nfe where numero = {}", number);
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

} // namespace
} // namespace emissor::desk
