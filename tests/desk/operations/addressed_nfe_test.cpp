// The notes that a supplier addressed to the firm: listed from an NSU on, downloaded and printed.
#include "desk/data/emitters.h"
#include "desk/operations/addressed_nfe.h"
#include "desk/operations/nfe_operations.h"
#include "desk/ui/desk.h"
#include "desk/ui/edit_xp.h"
#include "desk/ui/form_destinadas.h"
#include "desk/ui/grid.h"
#include "platform/files.h"

#include <QPushButton>

#include <fmt/format.h>

namespace emissor::desk {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(OnBothRoads);

class AddressedNFe : public NFeOperationsTest {
protected:
    std::string SupplierNote(int number = 1) {
        return authority.AddSupplierNote({.recipientCnpj = sandbox::kNormalEmitter.cnpj,
                                          .recipientName = sandbox::kNormalEmitter.legalName,
                                          .number = number});
    }
    std::string LastNsu() const {
        return Committed("select coalesce(ultnsu, '-') from emitente_nfe where razao starting 'ATLANTICO'");
    }
};

TEST_F(AddressedNFe, TheDialogListsTheSuppliersNoteDownloadsItAndKeepsTheNsuAskedFor) {
    const std::string key = SupplierNote();
    sandbox::ExecuteOn(host.file, "update emitente_nfe set ultnsu = 'nenhum'");
    emitters = QueryEmitters(host.database);
    script.Then([](QWidget& window) {
        auto& dialog = dynamic_cast<ui::TFormDestinadas&>(window);
        // Without a digit the NSU starts from the last 15 days.
        EXPECT_EQ(dialog.ENSU->text(), "0");
        dialog.BtDownload->click(); // nothing to download yet
        dialog.BtEnviar->click();
    });
    script.Press("OK");
    script.Then([this, key](QWidget& window) {
        auto& dialog = dynamic_cast<ui::TFormDestinadas&>(window);
        ASSERT_EQ(dialog.GradeNFE->Rows().RecordCount(), 1);
        EXPECT_EQ(dialog.GradeNFE->Rows().Current().AsString("CHAVE"), key);
        EXPECT_EQ(dialog.GradeNFE->Rows().Current().AsInteger("SITUACAO"), 1);
        EXPECT_THAT(ui::CutCells(*dialog.GradeNFE, "Chave"), IsEmpty());
        KeepPicture(dialog);
        dialog.BtDownload->click();
    });
    script.Press("OK");
    script.Then([](QWidget& window) { dynamic_cast<ui::TFormDestinadas&>(window).BtFechar->click(); });
    ShowAddressedNFe(Desk(), sandbox::kNormalEmitter.legalName);

    EXPECT_THAT(Told(), ElementsAre(testing::_, testing::_));
    EXPECT_TRUE(platform::FileExists(saveFolder + key + "-nfe.xml"));
    EXPECT_EQ(LastNsu(), "0");
    EXPECT_THAT(script.unexpected, IsEmpty());
}

TEST_F(AddressedNFe, TheNextDialogProposesTheNsuThatTheLastOneStored) {
    SupplierNote();
    script.Then([](QWidget& window) {
        auto& dialog = dynamic_cast<ui::TFormDestinadas&>(window);
        dialog.ENSU->setText("17");
        dialog.BtEnviar->click();
    });
    script.Press("OK");
    script.Then([](QWidget& window) { dynamic_cast<ui::TFormDestinadas&>(window).BtFechar->click(); });
    QString proposed;
    script.Then([&](QWidget& window) {
        auto& dialog = dynamic_cast<ui::TFormDestinadas&>(window);
        proposed = dialog.ENSU->text();
        dialog.BtFechar->click();
    });
    ShowAddressedNFe(Desk(), sandbox::kNormalEmitter.legalName);
    ShowAddressedNFe(Desk(), sandbox::kNormalEmitter.legalName);
    EXPECT_EQ(LastNsu(), "17");
    EXPECT_EQ(proposed, "17");
    EXPECT_THAT(script.unexpected, IsEmpty());
}

TEST_F(AddressedNFe, TheStoredNsuOnlyMovesForward) {
    SupplierNote();
    struct Visit {
        const char* storedElsewhere; ///< what another desk stored meanwhile; null for nothing
        const char* queried;         ///< the NSU queried with; null when the dialog is closed without a query
        const char* stored;          ///< ULTNSU afterwards
        /// What befalls the query: refused, or carried out with its answer lost.
        std::optional<sandbox::Fault> fault = std::nullopt;
    };
    const Visit visits[] = {
        {nullptr, "17", "17"},
        // Another desk went on to 40: a dialog closed without a query, or a query from an older NSU, leaves it.
        {"40", nullptr, "40"},
        {nullptr, "5", "40"},
        {nullptr, "0", "40"},
        {nullptr, "000000000000039", "40"},
        {nullptr, "41", "41"},
        // A query that the authority refused, or whose answer never came, told the firm nothing to go on from.
        {nullptr, "60", "41", sandbox::Fault{sandbox::Fault::Reject, 656, "Rejeicao: Consumo Indevido"}},
        {nullptr, "70", "41", sandbox::Fault{sandbox::Fault::Drop}},
        {nullptr, "75", "41", sandbox::Fault{sandbox::Fault::CutOff}},
        {nullptr, "000000000000100", "000000000000100"},
        {nullptr, "99", "000000000000100"},
        // A stored text that is no NSU gives way.
        {"nenhum", "3", "3"},
    };
    for (const Visit& visit : visits) {
        if (visit.storedElsewhere)
            sandbox::ExecuteOn(host.file, fmt::format("update emitente_nfe set ultnsu = '{}' where razao starting "
                                                      "'ATLANTICO'",
                                                      visit.storedElsewhere));
        const char* typed = visit.queried;
        authority.ClearFaults();
        if (visit.fault)
            authority.Inject(sandbox::Service::Addressed, *visit.fault);
        script.Then([typed](QWidget& window) {
            auto& dialog = dynamic_cast<ui::TFormDestinadas&>(window);
            if (typed) {
                dialog.ENSU->setText(typed);
                dialog.BtEnviar->click();
            } else {
                dialog.BtFechar->click();
            }
        });
        if (typed) {
            script.Press("OK");
            script.Then([](QWidget& window) { dynamic_cast<ui::TFormDestinadas&>(window).BtFechar->click(); });
        }
        ShowAddressedNFe(Desk(), sandbox::kNormalEmitter.legalName);
        EXPECT_EQ(LastNsu(), visit.stored) << (typed ? typed : "closed without a query");
    }
    EXPECT_THAT(script.unexpected, IsEmpty());
}

TEST_F(AddressedNFe, AnotherFirmsDialogNeverTakesTheNsuOfTheFirmQueriedBefore) {
    SupplierNote();
    sandbox::ExecuteOn(host.file, "update emitente_nfe set ultnsu = '5' where razao starting 'SERIDO'");
    const auto seridoNsu = [this] {
        return Committed("select coalesce(ultnsu, '-') from emitente_nfe where razao starting 'SERIDO'");
    };
    script.Then([](QWidget& window) {
        auto& dialog = dynamic_cast<ui::TFormDestinadas&>(window);
        dialog.ENSU->setText("17");
        dialog.BtEnviar->click();
    });
    script.Press("OK");
    script.Then([](QWidget& window) { dynamic_cast<ui::TFormDestinadas&>(window).BtFechar->click(); });
    ShowAddressedNFe(Desk(), sandbox::kNormalEmitter.legalName);
    ASSERT_EQ(LastNsu(), "17");

    // The other firm's dialog, opened and closed without a query, proposes and keeps its own.
    QString proposed;
    script.Then([&](QWidget& window) {
        auto& dialog = dynamic_cast<ui::TFormDestinadas&>(window);
        proposed = dialog.ENSU->text();
        dialog.BtFechar->click();
    });
    ShowAddressedNFe(Desk(), sandbox::kSimplesEmitter.legalName);
    EXPECT_EQ(proposed, "5");
    EXPECT_EQ(seridoNsu(), "5");
    EXPECT_EQ(LastNsu(), "17");
    EXPECT_THAT(script.unexpected, IsEmpty());
}

TEST_F(AddressedNFe, ADownloadAnsweredForAnotherNoteIsNotToldAsAvailable) {
    const std::string key = SupplierNote();
    authority.Inject(sandbox::Service::Download, {sandbox::Fault::Foreign});
    Type(key);
    script.Press("OK");
    script.Press("OK");
    DownloadAndPrintNFe(Desk(), Atlantico());
    EXPECT_THAT(Told(), ElementsAre(testing::_, "O WebService respondeu sem um resultado legível.",
                                    HasSubstr("não encontrado")));
    EXPECT_FALSE(platform::FileExists(saveFolder + key + "-nfe.xml"));
}

TEST_F(AddressedNFe, TheMenusDownloadAsksOnlyForTheTypedKeyAndPrintsTheNote) {
    const std::string first = SupplierNote();
    const std::string second = SupplierNote(2);
    const auto printed = platform::ListFiles(printFolder).size();
    Type(first);
    script.Press("OK");
    DownloadAndPrintNFe(Desk(), Atlantico());
    Type(second);
    script.Press("OK");
    DownloadAndPrintNFe(Desk(), Atlantico());
    EXPECT_EQ(platform::ListFiles(printFolder).size(), printed + 2);
    const auto requests = authority.Requests(sandbox::Service::Download);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_THAT(requests[1].message, HasSubstr(second));
    EXPECT_THAT(requests[1].message, testing::Not(HasSubstr(first)));

    // A typed text that is no key is refused before anything leaves for the authority, and names no file; the box
    // asks again with it, and the clerk gives up.
    std::string wrongDigit = second;
    wrongDigit.back() = wrongDigit.back() == '9' ? '0' : static_cast<char>(wrongDigit.back() + 1);
    for (const std::string& typed : {"../" + second, second + "0", second.substr(0, 43) + "x", wrongDigit}) {
        Type(typed);
        script.Press("OK");
        Cancel();
        DownloadAndPrintNFe(Desk(), Atlantico());
    }
    EXPECT_THAT(Told(), testing::Contains(HasSubstr("Chave de acesso inválida: ../")).Times(1));
    EXPECT_EQ(authority.Requests(sandbox::Service::Download).size(), 2u);
    EXPECT_EQ(platform::ListFiles(printFolder).size(), printed + 2);
    EXPECT_THAT(script.unexpected, IsEmpty());
}

} // namespace
} // namespace emissor::desk
