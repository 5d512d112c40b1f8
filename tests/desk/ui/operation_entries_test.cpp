// The desk's entries of the operations on notes and manifests: enabled, and each a clear word when there is nothing
// to work on, with nothing asked of the authority.
#include "desk.h"

#include "desk/ui/process_state.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace emissor::desk::ui {
namespace {

using testing::ElementsAre;

// No query is made after opening, so nothing is selected in the lists when the operations are
// triggered.
TEST_F(DeskTest, TheOperationsAreOfferedAndSayWhenNothingIsSelected) {
    Open();
    for (const auto& [button, entries] :
         {std::pair<const char*, std::vector<const char*>>{"BtOperacaoNFe",
                                                           {"Imprimir", "Cancelar", "Consultar", "Consultar pela Chave",
                                                            "Consultar pelo XML", "Cancelar pelo XML",
                                                            "Imprimir pelo XML", "Inutilizar Faixa"}},
          {"BtEventos", {"Carta de Correção", "Manifestação do Destinatário", "Imprimir"}},
          {"BtArquivosXML", {"Download", "Destinadas"}},
          {"BtMDFe", {"Atualizar", "Imprimir", "Cancelar", "Encerrar"}}})
        for (const char* entry : entries) {
            // The entries are found by object name, which is the same text as the caption in this
            // table, accents included; hence the conversion from UTF-8.
            const QAction* action = Find<QToolButton>(button).menu()->findChild<QAction*>(QString::fromUtf8(entry));
            // Stops the test at a missing entry, since the next line uses the pointer.
            ASSERT_TRUE(action) << button << " " << entry;
            EXPECT_TRUE(action->isEnabled()) << button << " " << entry;
        }
    EXPECT_TRUE(Find("BtStatusServico").isEnabled());
    EXPECT_TRUE(Find("BtEmitirMDFe").isEnabled());

    Trigger("BtOperacaoNFe", "Consultar");
    Trigger("BtOperacaoNFe", "Cancelar");
    Trigger("BtEventos", "Carta de Correção");
    Trigger("BtMDFe", "Encerrar");
    // The manifest is made from the marked notes, not from the current row, so the marks are
    // cleared to be sure that there are fewer than the two it asks for.
    DeskSelectionList().ClearSelection();
    Click("BtEmitirMDFe");
    EXPECT_THAT(user.Told(),
                ElementsAre("Nenhuma NF-e selecionada", "Nenhuma NF-e selecionada", "Nenhuma NF-e selecionada",
                            "Nenhum MDF-e selecionado", "Selecione mais de uma nf-e para emitir o MDF-e"));
    // Compares addresses: the manifest component must print through the form's own report object,
    // the one whose file is checked next.
    EXPECT_EQ(form->MDFeConsulta.DAMDFe(), &form->DAMDFEConsulta);
    EXPECT_EQ(form->DAMDFEConsulta.FastFile, host.folder.Path("Report\\DAMDFe_Retrato.fr3"));
}

TEST_F(DeskTest, NoEntryWaitsForCode) {
    Open();
    // Names are collected and compared as one list, so a failure shows every entry that differs.
    // Entries without text, such as separators, are passed over.
    std::vector<std::string> disabled;
    for (const QToolButton* button : form->findChildren<QToolButton*>())
        if (button->menu())
            for (const QAction* action : button->menu()->findChildren<QAction*>())
                if (!action->isEnabled() && !action->text().isEmpty())
                    disabled.push_back(button->objectName().toStdString() + " " + action->text().toStdString());
    // Buttons have a loop of their own, as one may be disabled while its menu is not. Unnamed ones
    // are skipped, and so are those named Scroll, which Qt gives to a tab bar's arrows and
    // disables at either end.
    for (const QAbstractButton* button : form->findChildren<QAbstractButton*>())
        if (!button->isEnabled() && !button->objectName().isEmpty() && !button->objectName().startsWith("Scroll"))
            disabled.push_back(button->objectName().toStdString());
    // Only what the desk offers without an action, and the complementary note, which follows the selected note.
    EXPECT_THAT(disabled, testing::UnorderedElementsAre("BtNfe Avulsa", "BtNFCe Pelo Pedido", "BtNFCe Avulsa",
                                                        "BtOperacaoNFe Emitir NF-e Complementar (CE)"));
}

} // namespace
} // namespace emissor::desk::ui
