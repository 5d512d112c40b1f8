// The desk's entries of the operations on notes and manifests: enabled, and each a clear word when there is nothing
// to work on, with nothing asked of the authority.
#include "desk.h"

#include "desk/ui/process_state.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace emissor::desk::ui {
namespace {

using testing::ElementsAre;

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
            const QAction* action = Find<QToolButton>(button).menu()->findChild<QAction*>(QString::fromUtf8(entry));
            ASSERT_TRUE(action) << button << " " << entry;
            EXPECT_TRUE(action->isEnabled()) << button << " " << entry;
        }
    EXPECT_TRUE(Find("BtStatusServico").isEnabled());
    EXPECT_TRUE(Find("BtEmitirMDFe").isEnabled());

    Trigger("BtOperacaoNFe", "Consultar");
    Trigger("BtOperacaoNFe", "Cancelar");
    Trigger("BtEventos", "Carta de Correção");
    Trigger("BtMDFe", "Encerrar");
    DeskSelectionList().ClearSelection();
    Click("BtEmitirMDFe");
    EXPECT_THAT(user.Told(),
                ElementsAre("Nenhuma NF-e selecionada", "Nenhuma NF-e selecionada", "Nenhuma NF-e selecionada",
                            "Nenhum MDF-e selecionado", "Selecione mais de uma nf-e para emitir o MDF-e"));
    EXPECT_EQ(form->MDFeConsulta.DAMDFe(), &form->DAMDFEConsulta);
    EXPECT_EQ(form->DAMDFEConsulta.FastFile, host.folder.Path("Report\\DAMDFe_Retrato.fr3"));
}

} // namespace
} // namespace emissor::desk::ui
