// The desk window's entries for its office work: each is enabled and reaches its operation.
#include "desk/ui/desk.h"

#include "desk/data/query.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace emissor::desk::ui {
namespace {

using testing::ElementsAre;

class DeskOffice : public DeskTest {
protected:
    bool Enabled(const char* button, const char* entry) const {
        for (const QAction* action : Find<QToolButton>(button).menu()->findChildren<QAction*>())
            if (action->objectName() == QString::fromUtf8(entry)) {
                const auto* menu = qobject_cast<const QMenu*>(action->parent());
                return action->isEnabled() && (!menu || menu->isEnabled());
            }
        throw std::runtime_error(std::string("no entry ") + entry);
    }
};

TEST_F(DeskOffice, EveryEntryIsEnabledAndTheGapCheckGoesByTheListedNumbers) {
    for (const int number : {5, 1, 2})
        ExecuteTogether(host.database, {InsertStatement("NFE", {{"NUMERO", number},
                                                                {"DATA_EMISSAO", core::TDateTime::Now().DatePart()},
                                                                {"EMITENTE", sandbox::kNormalEmitter.legalName},
                                                                {"CNPJ", "27518394000120"},
                                                                {"STATUS", number == 5 ? "CANCELADA" : "AUTORIZADA"},
                                                                {"E_S", "S"}})});
    Open();
    for (const auto& [button, entry] :
         std::initializer_list<std::pair<const char*, const char*>>{{"BtArquivosXML", "Todos"},
                                                                    {"BtArquivosXML", "Arquivo XML"},
                                                                    {"BtArquivosXML", "Pasta"},
                                                                    {"BtArquivosXML", "Verificar Arquivos"},
                                                                    {"BtArquivosXML", "Imprimir"},
                                                                    {"BtArquivosXML", "Saltos"},
                                                                    {"BtArquivosXML", "Sub-Totais"},
                                                                    {"BtArquivosXML", "Por E-mail"},
                                                                    {"BtArquivosXML", "Para Aquivo"},
                                                                    {"BtArquivosXML", "Para Pasta"},
                                                                    {"BtArquivosXML", "Atualizar Cadastros"},
                                                                    {"BtOperacaoNFe", "Enviar por E-mail"},
                                                                    {"BtOperacaoNFe", "Relatório Acessório de GNRE"},
                                                                    {"BtEventos", "Enviar por E-mail"},
                                                                    {"BtMDFe", "Importar"}})
        EXPECT_TRUE(Enabled(button, entry)) << entry;
    EXPECT_TRUE(Find("BtCadastro").isEnabled());
    EXPECT_TRUE(Find("BtNota").isEnabled());

    Click("BtArquivosXML");
    Trigger("BtArquivosXML", "Saltos");
    EXPECT_THAT(user.Told(), ElementsAre("Há um salto de notas: \r3"));
}

} // namespace
} // namespace emissor::desk::ui
