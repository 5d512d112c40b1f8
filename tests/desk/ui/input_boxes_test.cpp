#include "desk.h"

#include "desk/ui/messages.h"

#include <QPlainTextEdit>
#include <QTest>

namespace emissor::desk::ui {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The longest of each kind of answer, in the capitals that clerks type them in.
const std::string kKey = "31261223456780000184550010000000111000001116";
const std::string kAddress = "FATURAMENTO.DISTRIBUICAO.NORDESTE@ATLANTICOMOTOPECASLTDA.COM";
const std::string kJustification =
    "MERCADORIA DEVOLVIDA PELO CLIENTE ANTES DA SAIDA DO ESTABELECIMENTO POR ERRO NA QUANTIDADE E NO VALOR UNITARIO "
    "DOS ITENS DO PEDIDO, CONFORME COMBINADO COM O COMPRADOR POR TELEFONE, SEM CIRCULACAO DA MERCADORIA; NOVA NOTA "
    "SERA EMITIDA COM VALORES CORRETOS.";

TEST(InputBoxes, ShowTheLongestAnswerWholeBeforeOk) {
    OffScreen screen;
    User user;
    QWidget parent;
    ASSERT_EQ(kKey.size(), kAccessKeyLength);
    ASSERT_EQ(kAddress.size(), kMailAddressLength);
    ASSERT_EQ(kJustification.size(), kJustificationLength);
    struct Case {
        const std::string& typed;
        int longest;
    };
    for (const auto& [typed, longest] : {Case{kKey, kAccessKeyLength}, Case{kAddress, kMailAddressLength},
                                         Case{kJustification, kJustificationLength}}) {
        user.WillType(typed);
        std::string answer;
        ASSERT_TRUE(AskText(&parent, "Caixa", "Texto", answer, longest));
        EXPECT_EQ(answer, typed);
        EXPECT_THAT(user.CutOff(), IsEmpty()) << longest;
    }
    // A box of no stated length is as it always was, too narrow for any of them.
    user.WillType(kAddress);
    std::string answer;
    AskText(&parent, "Caixa", "Texto", answer);
    EXPECT_THAT(user.CutOff(), ElementsAre(kAddress));
}

TEST(InputBoxes, KeepAWrappedAnswerOnOneLine) {
    OffScreen screen;
    User user;
    QWidget parent;
    user.WillType("NOTA EMITIDA EM DUPLICIDADE\nPELO SISTEMA\r\nDO CLIENTE");
    std::string answer;
    ASSERT_TRUE(AskText(&parent, "Caixa", "Justificativa", answer, kJustificationLength));
    EXPECT_EQ(answer, "NOTA EMITIDA EM DUPLICIDADE PELO SISTEMA DO CLIENTE");
}

TEST(InputBoxes, AnswerAWrappedBoxWithEnterAsAOneLineOne) {
    OffScreen screen;
    QWidget parent;
    // Typed by key, as the clerk does, once the box is up.
    QTimer typing;
    typing.setInterval(0);
    QObject::connect(&typing, &QTimer::timeout, [&typing] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        auto* box = dialog ? dialog->findChild<QPlainTextEdit*>() : nullptr;
        if (!box || !box->isVisible())
            return;
        typing.stop();
        QTest::keyClicks(box, "NOTA EMITIDA EM DUPLICIDADE");
        QTest::keyClick(box, Qt::Key_Return);
        // A box that took Enter for a line of its own is still up, and is let go unanswered.
        if (dialog->isVisible())
            dialog->reject();
    });
    typing.start();
    std::string answer;
    EXPECT_TRUE(AskText(&parent, "Caixa", "Justificativa", answer, kJustificationLength));
    EXPECT_EQ(answer, "NOTA EMITIDA EM DUPLICIDADE");
}

} // namespace
} // namespace emissor::desk::ui
