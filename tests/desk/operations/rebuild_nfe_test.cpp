// The rows of issued notes rebuilt from their stored documents, and from the notes of other programs.
#include "desk/data/issued_documents.h"
#include "desk/data/nfe_record.h"
#include "desk/data/query.h"
#include "desk/operations/desk_test.h"
#include "desk/operations/rebuild_nfe.h"
#include "fixtures/sample_note.h"
#include "platform/text.h"

#include <QProgressBar>

namespace emissor::desk {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class RebuildNFe : public DeskTest {
protected:
    RebuildNFe() {
        deskComponent.Configuracoes.Geral.PathSalvar = saveFolder;
        platform::CreateFolders(saveFolder);
    }

    /// A note of the firm of that CNPJ, stored in the save folder under its key. Gives the key.
    std::string Store(int number, core::TDateTime issued, const char* cnpj = sandbox::kNormalEmitter.cnpj) {
        core::TNFe nfe = test::SampleNote({.number = number, .issued = issued});
        nfe.Emit.CNPJCPF = cnpj;
        const std::string xml = test::WriteNote(nfe);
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
    const std::string xml = test::WriteNote(first);
    const std::string key = first.infNFe.ID.substr(3);
    // With a byte order mark and Windows line ends, as one program writes them; in Latin-1, as another.
    std::map<std::string, std::string> files = {
        {folder + key + "-nfe.xml", "\xEF\xBB\xBF" + platform::ReplaceAll(xml, "><", ">\r\n<")},
        {folder + "quebrada-nfe.xml", "<?xml version=\"1.0\"?><nfeProc><NFe><infNFe Id=\"NFe1\">"},
        {folder + "leia-me.txt", "not a note"},
    };
    core::TNFe second = test::SampleNote({.number = 52, .issued = today});
    second.Emit.CNPJCPF = sandbox::kNormalEmitter.cnpj;
    const std::string latin = platform::ReplaceAll(
        platform::ReplaceAll(test::WriteNote(second), "encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\""), "\xC3\xA7",
        "\xE7");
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

} // namespace
} // namespace emissor::desk
