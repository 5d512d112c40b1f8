// What the issue dialog asks, checks and remembers before a note goes out.
#include "desk/data/constants.h"
#include "desk/data/host_settings.h"
#include "desk/data/orders.h"
#include "desk/operations/desk_test.h"
#include "desk/operations/issue_nfe.h"
#include "desk/ui/form_dados.h"
#include "desk/ui/form_nfe.h"
#include "desk/ui/process_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>

#include <fmt/format.h>

namespace emissor::desk {
namespace {

using sandbox::Service;
using testing::ElementsAre;
using testing::IsEmpty;
namespace orders = sandbox::orders;

// The number that the firm's next note takes when nobody types another.
const int kNextNumber = sandbox::kNormalEmitter.lastNFeNumber + 1;

// As with the other desk tests, the steps are queued first and Issue() then runs them. OnForm()
// may be queued several times for one run: when the form refuses to send or a question is
// cancelled, it is in front again and takes the next step.
class IssueDialog : public DeskTest {
protected:
    // The result does not say whether a note was issued: it is false when the user declines the
    // question about an earlier note, but true when the form was opened and merely closed. The
    // orders are queried on each call, so changes made to the database between two calls are seen.
    bool Issue(int order) {
        const DataSet orders = QueryOrders(host.database, {.order = order});
        return IssueNFe({.mainDatabase = host.database,
                         .supportDatabase = support,
                         .legalName = sandbox::kNormalEmitter.legalName,
                         .orders = orders,
                         .deskComponent = deskComponent,
                         .printer = printer,
                         .parent = window.get()});
    }

    /// Acts on the issue dialog when it is next in front.
    void OnForm(std::function<void(ui::TFormNFe&)> action) {
        // A pointer cast, so that a wrong window can be reported by name. It is also closed, since
        // nobody would answer it and the run would wait.
        script.Then([action = std::move(action)](QWidget& window) {
            auto* form = dynamic_cast<ui::TFormNFe*>(&window);
            if (form)
                return action(*form);
            ADD_FAILURE() << window.metaObject()->className() << " " << window.windowTitle().toStdString()
                          << " in place of the issue dialog";
            window.close();
        });
    }

    void Close() {
        OnForm([](ui::TFormNFe& form) { form.BtFechar->click(); });
    }

    // Qt emits activated only for a choice made by the user, not for setCurrentIndex(). It is
    // emitted by hand here so that the form reacts as it would to a click.
    static void ChooseVehicle(ui::TFormNFe& form, const char* plate) {
        form.CVeiculo->setCurrentIndex(form.CVeiculo->findText(plate));
        Q_EMIT form.CVeiculo->activated(form.CVeiculo->currentIndex());
    }

    static void Send(ui::TFormNFe& form) {
        form.CDanfe->setChecked(true);
        form.BtCriar->click();
    }

    // "(nada)" is returned when the key is not in the file, which tells a setting never remembered
    // from one stored empty.
    std::string Ini(const char* key) const { return HostIni().ReadString(UKVTConsts::kSection, key, "(nada)"); }

    /// The last note that the authority authorised.
    std::string LastNote() const {
        const auto documents = authority.Documents();
        return documents.empty() ? "" : documents.back().signedText;
    }
};

TEST_F(IssueDialog, AnOrderWithANoteAlreadyIsIssuedAgainOnlyWhenTheUserSaysSo) {
    sandbox::ExecuteOn(host.file, "update pedidos_mestre set numero_nfe = 4870 where pedido = ?",
                       {{.value = std::int64_t{orders::kSmallInState}}});
    script.Press("Não");
    EXPECT_FALSE(Issue(orders::kSmallInState));
    script.Press("Sim");
    Close();
    EXPECT_TRUE(Issue(orders::kSmallInState));
    EXPECT_THAT(script.told, ElementsAre("Já existe uma nota associada a esse pedido. Deseja continuar?",
                                         "Já existe uma nota associada a esse pedido. Deseja continuar?"));
    EXPECT_THAT(script.unexpected, IsEmpty());
}

TEST_F(IssueDialog, AnInterstateNoteCarriedByTheFirmNeedsTheTransportersDocument) {
    // The first attempt is stopped by the message, and the second step then works on the form
    // again with another kind of transport.
    OnForm([](ui::TFormNFe& form) {
        ChooseVehicle(form, sandbox::kTruckPlate);
        Send(form);
    });
    script.Press("OK");
    // Carried by the recipient, nobody's document is asked for, and the firm's driver is not remembered.
    OnForm([](ui::TFormNFe& form) {
        form.CRepetirTransportador->setChecked(true);
        form.CTipoTransp->setCurrentIndex(1);
        Q_EMIT form.CTipoTransp->activated(1);
        Send(form);
    });
    Issue(orders::kInterstateCompany);
    EXPECT_THAT(script.told,
                ElementsAre("O CPF do transportador é obrigatório quando o tipo de transporte é pelo Emitente"));
    EXPECT_THAT(script.unexpected, IsEmpty());
    // One batch for two attempts: the refused one never reached the authority.
    EXPECT_EQ(authority.Requests(Service::Batch).size(), 1);
    EXPECT_THAT(LastNote(), testing::HasSubstr("<modFrete>1</modFrete><transporta><xNome>O PROPRIO</xNome>"));
    // CRepetirTransportador was ticked, yet nothing is stored, because the recipient carries the
    // goods and there is no driver of the firm to repeat.
    EXPECT_EQ(Ini(UKVTConsts::kDefMotorista), "(nada)");
    EXPECT_EQ(Ini(UKVTConsts::kDefDANFE), "1");
}

TEST_F(IssueDialog, ACancelledKeyForAComplementaryNoteSendsAndRemembersNothing) {
    std::vector<std::string> told;
    OnForm([](ui::TFormNFe& form) {
        form.CFinalidade->setCurrentIndex(1);
        Send(form);
    });
    // The key is asked for in an input dialog, so its label is collected here by hand. Closing the
    // box cancels the sending and leads back to the form, which is why Close() must follow.
    script.Then([&](QWidget& box) {
        told.push_back(dynamic_cast<QInputDialog&>(box).labelText().toStdString());
        box.close();
    });
    Close();
    Issue(orders::kSmallInState);
    EXPECT_THAT(told, ElementsAre("Especificar a Chave da NF-e anterior"));
    EXPECT_THAT(authority.Requests(), IsEmpty());
    EXPECT_EQ(Ini(UKVTConsts::kDefDANFE), "(nada)");
}

TEST_F(IssueDialog, ATypedNumberIsSentOnlyWhenTheUserConfirmsIt) {
    // Declining does not stop the note: with "Não" it goes out under the next number instead of
    // the typed one. The first case uses up kNextNumber, so in the second the typed kNextNumber +
    // 5 still differs from the number offered, and the question comes again.
    const std::tuple<int, const char*, int> cases[] = {{orders::kSmallInState, "Não", kNextNumber},
                                                       {orders::kInStateCompany, "Sim", kNextNumber + 5}};
    for (const auto& [order, answer, sent] : cases) {
        OnForm([](ui::TFormNFe& form) {
            form.ENumero->setText(QString::number(kNextNumber + 5));
            Send(form);
        });
        script.Press(answer);
        Issue(order);
        EXPECT_THAT(LastNote(), testing::HasSubstr(fmt::format("<nNF>{}</nNF>", sent)));
        EXPECT_EQ(Committed("select numero_nfe from emitente_nfe where razao starting 'ATLANTICO'"),
                  std::to_string(sent));
    }
    EXPECT_THAT(script.told.back(),
                testing::StartsWith("Foi digitado um número diferente para a NF-e. Deseja continuar com esse núemro?"));
}

TEST_F(IssueDialog, ARepeatedVehicleIsOfferedWithItsStateNextTime) {
    OnForm([](ui::TFormNFe& form) {
        ChooseVehicle(form, "OFX-7395");
        form.CRepetirVeiculo->setChecked(true);
        Send(form);
    });
    Issue(orders::kSmallInState);
    EXPECT_EQ(Ini(UKVTConsts::kDefVeiculo), "OFX-7395");
    EXPECT_EQ(ui::DefaultChoices().vehicle, "OFX-7395");

    std::string offered;
    // The first run gave this order a note, so the question about issuing it again now comes
    // before the form.
    script.Press("Sim");
    OnForm([&](ui::TFormNFe& form) {
        offered = form.CVeiculo->currentText().toStdString() + " " + form.CUFPlaca->currentText().toStdString();
        form.BtFechar->click();
    });
    Issue(orders::kSmallInState);
    EXPECT_EQ(offered, "OFX-7395 PB");
    EXPECT_THAT(script.unexpected, IsEmpty());
}

TEST_F(IssueDialog, TaxDataChangedForOneNoteReachTheNoteAndNotTheDatabase) {
    OnForm([](ui::TFormNFe& form) { form.BtAlterar->click(); });
    script.Then([](QWidget& window) {
        auto& taxes = dynamic_cast<ui::TFormDados&>(window);
        Picture(taxes);
        EXPECT_LE(taxes.frameGeometry().width(), 1024);
        // The first entry keeps each product's own CFOP; the real codes begin at index 1, with
        // those for sales within the state, which start with 5.
        EXPECT_EQ(taxes.CCFOP->itemText(0).toStdString(), ui::TFormDados::kKeep);
        EXPECT_TRUE(taxes.CCFOP->itemText(1).startsWith("5"));
        taxes.CCSTICMS->setCurrentIndex(taxes.CCSTICMS->findText("90", Qt::MatchStartsWith));
        taxes.CICMS->setChecked(true);
        taxes.EICMS->SetValue(7);
        taxes.BtOk->click();
    });
    // Answers the question that comes after the tax data are accepted and before the form is sent.
    script.Press("Sim");
    OnForm(Send);
    Issue(orders::kSmallInState);
    const std::string note = LastNote();
    EXPECT_THAT(note, testing::HasSubstr("<CST>90</CST>"));
    EXPECT_THAT(note, testing::HasSubstr("<pICMS>7.00</pICMS>"));
    // distinct folds the order's products into one value, so the single 00 shows that none of them
    // took the 90 that was sent in the note.
    EXPECT_EQ(Committed("select distinct cst_icms from produtos, pedidos_produtos where produtos.codigo = "
                        "pedidos_produtos.codigo and cod_pedido = 1010"),
              "00");
    EXPECT_THAT(script.unexpected, IsEmpty());
}

} // namespace
} // namespace emissor::desk
