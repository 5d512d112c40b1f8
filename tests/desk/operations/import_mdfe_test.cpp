// The import of a manifest's file: a file that is not a manifest is named, and the list is run again.
#include "desk/operations/desk_test.h"
#include "desk/operations/import_mdfe.h"

namespace emissor::desk {
namespace {

using testing::ElementsAre;

TEST_F(DeskTest, AManifestFileThatCannotBeReadIsNamedAndChangesNoRow) {
    mdfe::TMDFeComponent component{World()};
    printing::TDAMDFEReportPrinter damdfe;
    const DataSet manifests;
    int queries = 0;
    const std::string file = host.folder.Path("quebrado-mdfe.xml");
    platform::WriteFileWhole(file, "<mdfeProc><MDFe><infMDFe Id=\"MDFe1\">");
    const std::string before = Committed("select count(*) from mdfe");
    script.Press("OK");
    ImportMDFeFromXml({.database = host.database,
                       .component = component,
                       .printer = damdfe,
                       .legalName = sandbox::kNormalEmitter.legalName,
                       .manifests = manifests,
                       .requery = [&] { ++queries; },
                       .parent = window.get()},
                      file);
    ASSERT_EQ(script.told.size(), 1u);
    EXPECT_THAT(script.told[0], testing::StartsWith("Erro:"));
    EXPECT_THAT(script.told[0], testing::EndsWith("\r" + file));
    EXPECT_EQ(queries, 1);
    EXPECT_EQ(Committed("select count(*) from mdfe"), before);
}

} // namespace
} // namespace emissor::desk
