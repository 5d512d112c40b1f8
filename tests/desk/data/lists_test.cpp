/*
 * Tests the lists that the desk keeps in files and settings: cached tables under TempData, the
 * user's selection of documents, and ini entries that hold several values. Cached lists are
 * refreshed from a database and read back without one. A selection is toggled in memory, saved on
 * request and turned into an SQL condition, where the tests check that an entry's text can't
 * change the statement.
 */
#include "desk/data/cached_lists.h"
#include "desk/data/host.h"
#include "desk/data/host_settings.h"
#include "desk/data/selection_list.h"
#include "support/raised.h"

namespace emissor::desk {
namespace {

using core::TDateTime;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

const SelectionKey kNote = {"00000001231000001235", "123", "11444777000161", TDateTime::From({2014, 1, 31})};

TEST_P(OnBothRoads, TheDeskRefreshesItsOwnCachedLists) {
    RefreshVehicleList(database);
    RefreshDriverList(database);
    RefreshOperationNatureList(database);
    EXPECT_THAT(DriverNames(), ElementsAre("ANTÔNIO CARLOS FREIRE", sandbox::kDriverName));
    EXPECT_EQ(OperationNatures().front(), "DEVOLUÇÃO DE VENDA");
    EXPECT_EQ(LookupCachedValue("seg10.data", "UF_PLACA", "PLACA = 'OFX-7395'"), "PB");
    // A row that isn't found gives an empty text, not an error.
    EXPECT_EQ(LookupCachedValue("seg10.data", "UF_PLACA", "CODIGO = 9"), "");
}

TEST(CachedLists, ThoseOfTheHostAreReadAndTheirAbsenceIsTold) {
    Host host(Road::Direct);
    // Before the host's lists exist, a missing file gives a closed list, a zero date or an empty
    // text; the seller entries raise and name the file.
    EXPECT_FALSE(LoadCachedList("seg07.data").IsOpen());
    EXPECT_TRUE(ReadHostCurrentDate().IsZero());
    EXPECT_EQ(LookupCachedValue("seg06.data", "e_mail_nfe"), "");
    EXPECT_THAT(test::Raised(SellerComboEntries), HasSubstr("TempData/seg04.data"));

    // A plain file in the folder's place keeps the list from being stored, and the refresh must
    // bear that. It has to go before the host's lists are written.
    platform::WriteFileWhole(host.folder.Path("TempData"), "a file where the folder belongs");
    EXPECT_NO_THROW(RefreshVehicleList(host.database));
    platform::RemoveFile(host.folder.Path("TempData"));

    sandbox::WriteHostLists(host.folder.Path(), host.file);
    EXPECT_EQ(ReadHostCurrentDate(), TDateTime::Now().DatePart());
    EXPECT_EQ(LookupCachedValue("seg06.data", "e_mail_nfe"), sandbox::kXmlMailAddress);
    EXPECT_THAT(SellerComboEntries(), ElementsAre("TODOS", "0001 - MARCOS AURÉLIO DANTAS", testing::_, testing::_));

    platform::WriteFileWhole(host.folder.Path("TempData/seg04.data"), "<table><field");
    EXPECT_THAT(test::Raised(SellerComboEntries), HasSubstr("seg04.data não pôde ser lida"));
}

TEST(SelectionList, IsKeptInItsFileUntilTheUserEmptiesIt) {
    const EmptyHost host;
    const std::string file = host.folder.Path("NFE.selist");
    SelectionList list;
    list.LoadSelectionList("NFE", nullptr);
    // The result is the position the entry had: -1 means it was new and is now added, 0 that it
    // stood first and was removed. The file changes when the third argument is true.
    EXPECT_EQ(list.ToggleSelection("NFE", {"outra", "9"}), -1);
    EXPECT_EQ(platform::ReadFile(file), "");
    EXPECT_EQ(list.ToggleSelection("NFE", kNote), -1);
    EXPECT_EQ(list.ToggleSelection("NFE", {"outra", "9"}, true), 0);
    // The line holds the key, the number padded to 10 digits, the document filled with blanks to
    // 20 characters, and the date as day, month and year.
    EXPECT_EQ(platform::ReadFile(file), "[00000001231000001235000000012311444777000161      31012014]\r\n");

    list.LoadSelectionList("NFE", [](const auto&) { return false; });
    EXPECT_TRUE(list.IsSelected(kNote));
    list.LoadSelectionList("NFE",
                           [](const auto& asked) { return asked == "Há uma lista selecionada. Deseja limpar?"; });
    EXPECT_FALSE(list.IsSelected(kNote));
    EXPECT_EQ(platform::ReadFile(file), "");
}

TEST(SelectionList, BecomesAConditionThatItsEntriesCannotBreakOutOf) {
    SelectionList list;
    EXPECT_EQ(list.SelectionCondition("NFE"), "");
    list.ToggleSelection("NFE", kNote);
    EXPECT_EQ(list.SelectionCondition("OUTRA"), "");
    EXPECT_EQ(list.SelectionCondition("NFE"),
              " and ( ((nfe.numero = 0000000123) and (nfe.cnpj     = '11444777000161') and "
              "(nfe.chave like '%00000001231000001235') and (nfe.data_emissao = '01/31/2014')))");
    // The name picks the columns, not the entries: the note added under NFE appears here too, with
    // its document as a bare number.
    EXPECT_EQ(list.SelectionCondition("ABERTURA"),
              " ((lotes_pedidos.num_lote = 0000000123) and (lotes_pedidos.pedido     = 11444777000161))");

    list.ToggleSelection("PAGAR", {"A", "1", "') or (1=1"});
    EXPECT_THAT(list.SelectionCondition("PAGAR"), HasSubstr("documento           = ''') or (1=1')"));
    // ABERTURA writes the document unquoted, so one that isn't a number must raise.
    EXPECT_THROW(list.SelectionCondition("ABERTURA"), EDatabaseError);
    list.ToggleSelection("NFE", {"A", "1 or 1=1"});
    EXPECT_THROW(list.SelectionCondition("NFE"), EDatabaseError);
}

TEST(HostSettings, ListsAreReadFromOneLineEach) {
    const EmptyHost host;
    EXPECT_THAT(ReadOrigin2EmitterCNPJs(), ElementsAre());
    host.SetIni("Origin2EmitterCNPJs", "11.222.333/0001-81; 11444777000161;");
    host.SetIni("OrderProductCDByEmitter", "PEÇAS LTDA | COMERCIAL;B|IMPORTADORA");
    // Punctuation is dropped from a CNPJ, and the closing semicolon adds no empty entry.
    EXPECT_THAT(ReadOrigin2EmitterCNPJs(), ElementsAre("11222333000181", "11444777000161"));
    EXPECT_THAT(ReadOrderProductCDByEmitter(), ElementsAre(Pair("B", "IMPORTADORA"), Pair("PEÇAS LTDA", "COMERCIAL")));
}

} // namespace
} // namespace emissor::desk
