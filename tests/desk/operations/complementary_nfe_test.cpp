// The note that completes the ICMS of an interstate note already issued.
#include "desk/data/issued_documents.h"
#include "desk/data/orders.h"
#include "desk/operations/desk_test.h"
#include "desk/operations/issue_complementary_nfe.h"
#include "desk/operations/issue_nfe.h"
#include "desk/rules/complementary_note.h"
#include "desk/ui/form_nfe.h"
#include "support/judges.h"

#include <QCheckBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>

#include <fmt/format.h>

namespace emissor::desk {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
namespace orders = sandbox::orders;

const int kNextNumber = sandbox::kNormalEmitter.lastNFeNumber + 1;

class ComplementaryNFe : public DeskTest {
protected:
    /// The interstate note that the complementary one completes, issued through the dialog.
    ComplementaryNFe() {
        const DataSet orders = QueryOrders(host.database, {.order = orders::kInterstateCompany});
        script.Then([](QWidget& window) {
            auto& form = dynamic_cast<ui::TFormNFe&>(window);
            form.ECPFTransportador->setText(sandbox::kDriverCPF);
            form.CDanfe->setChecked(true);
            form.BtCriar->click();
        });
        IssueNFe(
            {host.database, support, sandbox::kNormalEmitter.legalName, orders, deskComponent, printer, window.get()});
        issued =
            QueryIssuedNFe(host.database, {.legalName = sandbox::kNormalEmitter.legalName, .from = now, .to = now});
    }

    void Complete() {
        IssueComplementaryNFe(
            {host.database, sandbox::kNormalEmitter.legalName, issued, deskComponent, printer, window.get()});
    }

    /// Takes the number that the box proposes.
    void AcceptNumber() {
        script.Then([this](QWidget& window) {
            auto& box = dynamic_cast<QInputDialog&>(window);
            proposed = box.textValue().toStdString();
            box.accept();
        });
    }

    DataSet issued;
    std::string proposed;
};

TEST_F(ComplementaryNFe, CompletesTheIcmsOfTheStoredNoteInANoteOfItsOwn) {
    SKIP_WITHOUT_OFFICIAL_SCHEMAS();
    ASSERT_EQ(issued.RecordCount(), 1);
    ASSERT_TRUE(AllowsComplementaryNote(issued.Current()));
    const std::string original = issued.Current().AsString("CHAVE");
    AcceptNumber();
    script.Press("OK");
    Complete();

    EXPECT_EQ(proposed, std::to_string(kNextNumber + 1));
    EXPECT_THAT(script.told, ElementsAre(HasSubstr("LEMBRETE: Se essa nf-e somada a outras fazem parte de um \r")));
    EXPECT_THAT(script.unexpected, IsEmpty());
    ASSERT_EQ(authority.Documents().size(), 2);
    const std::string key = authority.Documents().back().key;
    const std::string stored = StoredNote(key);
    EXPECT_TRUE(Verifies(stored));
    EXPECT_TRUE(test::PassesSchema(stored, "procNFe_v2.00.xsd"));
    EXPECT_THAT(stored, AllOf(HasSubstr("<finNFe>2</finNFe>"), HasSubstr("<refNFe>" + original + "</refNFe>"),
                              HasSubstr("<CFOP>6403</CFOP>"), HasSubstr("<pICMS>12.00</pICMS>"),
                              HasSubstr(fmt::format("NOTA COMPLEMENTAR A NOTA FISCAL N {}", kNextNumber)),
                              HasSubstr("<dest><CNPJ>19384627000111</CNPJ>")));
    EXPECT_EQ(Committed(fmt::format("select tipo from nfe where chave = '{}'", key)), "COMPLEMENTAR");
    // The firm's number advances; the order keeps the note that invoiced it.
    EXPECT_EQ(Committed("select numero_nfe from emitente_nfe where razao starting 'ATLANTICO'"),
              std::to_string(kNextNumber + 1));
    EXPECT_EQ(
        Committed(fmt::format("select numero_nfe from pedidos_mestre where pedido = {}", orders::kInterstateCompany)),
        std::to_string(kNextNumber));
}

TEST_F(ComplementaryNFe, NeedsTheStoredDocumentOfTheNote) {
    platform::RemoveFile(saveFolder + issued.Current().AsString("CHAVE") + "-nfe.xml");
    script.Press("OK");
    Complete();
    EXPECT_THAT(script.told, ElementsAre("Arquivo não encontrado"));
    EXPECT_EQ(authority.Documents().size(), 1);
}

TEST_F(ComplementaryNFe, ACancelledNumberSendsNothing) {
    script.Then([](QWidget& box) { box.close(); });
    Complete();
    EXPECT_EQ(authority.Documents().size(), 1);
    EXPECT_THAT(script.unexpected, IsEmpty());
}

} // namespace
} // namespace emissor::desk
