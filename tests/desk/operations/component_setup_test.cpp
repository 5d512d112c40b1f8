// How the firm's row sets the NF-e component up, and how the progress window follows the component.
#include "desk/data/emitters.h"
#include "desk/operations/component_setup.h"
#include "desk/operations/desk_test.h"
#include "desk/ui/form_status.h"
#include "support/raised.h"
#include "support/sockets.h"

#include <QLabel>

namespace emissor::desk {
namespace {

using namespace core;
using sefaz::TNFeProcessStatus;

class ComponentSetup : public DeskTest {
protected:
    /// The normal emitter's row with those columns changed.
    DataSet Emitter(std::initializer_list<std::pair<std::string_view, std::string_view>> changes = {}) {
        DataSet row = QueryEmitter(host.database, sandbox::kNormalEmitter.legalName);
        for (const auto& [column, value] : changes)
            row.Set(0, column, value);
        return row;
    }

    void Configure(const DataSet& row) { ConfigureFromRow(deskComponent, row.Current(), window.get()); }

    sefaz::TConfiguracoes& settings = deskComponent.Configuracoes;
};

TEST_F(ComponentSetup, TheFirmsWordsChooseTheEnvironmentTheFormAndThePage) {
    struct Case {
        const char* environment;
        const char* form;
        const char* page;
        TTipoAmbiente expectedEnvironment;
        TTipoEmissao expectedForm;
        TTipoImpressao expectedPage;
    };
    const Case cases[] = {
        {"PRODUCAO", "Normal on-line", "RETRATO", taProducao, teNormal, tiRetrato},
        {"Produção", "Contingência FS", "", taHomologacao, teContingencia, tiPaisagem},
        {"Teste", "NORMAL", "Paisagem", taHomologacao, teNormal, tiPaisagem},
    };
    for (const Case& one : cases) {
        settings.Geral.SetFormaEmissao(teContingencia);
        Configure(Emitter(
            {{"WEBSERVICE_AMBIENTE", one.environment}, {"FORMA_EMISSAO", one.form}, {"DANFE_PAGINA", one.page}}));
        EXPECT_EQ(settings.WebServices.Ambiente(), one.expectedEnvironment) << one.environment;
        EXPECT_EQ(settings.Geral.FormaEmissao(), one.expectedForm) << one.form;
        EXPECT_EQ(printer.TipoDANFE, one.expectedPage) << one.page;
    }
}

TEST_F(ComponentSetup, TheRowGivesTheCertificateFoldersProxyAndCatFlag) {
    Configure(Emitter({{"SALVAR_RESPOSTA", "NÃO"},
                       {"CAT", "SIM"},
                       {"VISUALIZAR_MSG", "SIM"},
                       {"PROXY_HOST", "proxy"},
                       {"PROXY_PORTA", "3128"},
                       {"PROXY_SENHA", "segredo"},
                       {"LOGOMARCA", "logo.png"}}));
    EXPECT_EQ(settings.Certificados.NumeroSerie(), atlantico.SerialNumber());
    EXPECT_EQ(settings.Certificados.Senha, kPassword);
    EXPECT_EQ(settings.WebServices.UF(), "RN");
    EXPECT_TRUE(settings.Geral.Salvar);
    EXPECT_TRUE(settings.WebServices.Visualizar);
    EXPECT_FALSE(settings.Arquivos.PastaMensal);
    for (const std::string* folder :
         {&settings.Geral.PathSalvar, &settings.Arquivos.PathNFe, &settings.Arquivos.PathCan,
          &settings.Arquivos.PathInu, &settings.Arquivos.PathDPEC})
        EXPECT_EQ(*folder, saveFolder);
    EXPECT_EQ(settings.WebServices.ProxyHost + ":" + settings.WebServices.ProxyPort, "proxy:3128");
    EXPECT_EQ(settings.WebServices.ProxyPass, "segredo");
    EXPECT_EQ(printer.Logo, "logo.png");
    EXPECT_TRUE(EmitenteCAT());

    // The firm that asks to see each exchange is shown it.
    settings.WebServices.ProxyHost.clear();
    script.Press("OK");
    EXPECT_TRUE(deskComponent.WebServices.StatusServico.Run());
    EXPECT_THAT(script.told, testing::ElementsAre(testing::HasSubstr("107")));

    Configure(Emitter());
    EXPECT_FALSE(EmitenteCAT());
}

TEST_F(ComponentSetup, AFirmWithoutARowOrAStateStopsAtTheState) {
    Configure(Emitter());
    // Every column of a missing row reads as empty.
    const std::pair<DataSet, std::string> cases[] = {
        {DataSet(Emitter().Fields()), "0"},
        {Emitter({{"WEBSERVICE_UF", "XX"}, {"SALVAR_RESPOSTA", "SIM"}}), atlantico.SerialNumber() + kPassword + "1"}};
    for (const auto& [row, certificateAndSaving] : cases) {
        EXPECT_EQ(test::Raised<sefaz::ENFeException>([&] { Configure(row); }), "UF inválida");
        EXPECT_EQ(settings.WebServices.UF(), "RN");
        EXPECT_EQ(settings.Geral.PathSalvar, saveFolder);
        EXPECT_EQ(settings.Certificados.NumeroSerie() + settings.Certificados.Senha +
                      std::to_string(settings.Geral.Salvar),
                  certificateAndSaving);
    }
}

TEST_F(ComponentSetup, TheProgressWindowShowsEachStepAndGoesWhenTheComponentIsIdle) {
    Configure(Emitter());
    const auto shown = [&] {
        const ui::TFormStatus* status = ui::ProgressWindow(window.get(), false);
        return status && status->isVisible() ? status->lblStatus->text().toStdString() : "(oculta)";
    };
    const std::pair<TNFeProcessStatus, const char*> steps[] = {
        {sefaz::nsStatusServico, "Verificando Status do servico..."},
        {sefaz::nsRecepcao, "Enviando dados da NFe..."},
        {sefaz::nsRetRecepcao, "Recebendo dados da NFe..."},
        {sefaz::nsEmail, "Recebendo dados da NFe..."},
        {sefaz::nsRecibo, "Consultando Recibo de Lote..."},
        {sefaz::nsInutilizacao, "Enviando pedido de Inutilização..."},
        {sefaz::nsConsulta, "Consultando NFe..."},
        {sefaz::nsCancelamento, "Enviando cancelamento de NFe..."},
        {sefaz::nsIdle, "(oculta)"},
    };
    for (const auto& [status, text] : steps) {
        deskComponent.ChangeStatus(status);
        EXPECT_EQ(shown(), text);
        if (status == sefaz::nsRecepcao)
            Picture(*ui::ProgressWindow(window.get(), false));
    }
    const ui::TFormStatus* status = ui::ProgressWindow(window.get(), false);
    EXPECT_EQ(status->size(), QSize(481, 45));
    EXPECT_EQ(status->lbl1->text().toStdString(), "Status do processo");
    EXPECT_EQ(status->parentWidget(), window.get());
}

TEST_F(ComponentSetup, AMailThatFailsInItsThreadIsToldToTheClerk) {
    Configure(Emitter());
    const test::LoopbackPort closed(false);
    sefaz::MailParameters mail{.host = "127.0.0.1",
                               .port = std::to_string(closed.Number()),
                               .from = "nfe@firma.example",
                               .to = "cliente@example.com",
                               .subject = "NF-e",
                               .message = std::vector<std::string>{"x"}};
    mail.useThread = true;
    mail.wait = true;
    script.Press("OK");
    deskComponent.SendMail(mail);
    ASSERT_EQ(script.told.size(), 1U);
    EXPECT_FALSE(script.told.front().empty());
    EXPECT_TRUE(script.unexpected.empty());
}

} // namespace
} // namespace emissor::desk
