// What the firm's settings say takes effect at the next note or manifest, without the desk opening again: a firm that
// moves to production sends there, and nothing goes to homologation any more.
#include "desk/data/orders.h"
#include "desk/operations/component_setup.h"
#include "desk/operations/import_mdfe.h"
#include "desk/operations/issue_nfe.h"
#include "desk/operations/mdfe_component_setup.h"
#include "desk/operations/mdfe_operations.h"
#include "desk/operations/nfe_operations.h"
#include "desk/ui/form_nfe.h"
#include "sandbox/database/databases.h"

#include <QCheckBox>
#include <QPushButton>

namespace emissor::desk {
namespace {

using sandbox::Service;
using testing::HasSubstr;
using testing::IsEmpty;

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(OnBothRoads);

class SavedSettings : public NFeOperationsTest {
protected:
    SavedSettings() {
        // The desk as it opened, in homologation and in portrait.
        ConfigureFromRow(productionDesk, Atlantico(), window.get());
        manifestPrinter.SetMDFeComponent(&manifests);
        manifests.SetDAMDFe(&manifestPrinter);
        ConfigureFromRow(manifests, Atlantico(), window.get());
    }

    /// The sandbox's hosts, with every production role at an authority of its own.
    sefaz::Surroundings WithProduction() {
        sefaz::Surroundings world = World();
        for (auto& [role, address] : world.installation.hosts)
            if (role.ends_with("-P") || role.ends_with("-P1"))
                address = production.Host();
        return world;
    }

    /// As the settings dialog, or another desk, saves them.
    void SaveProductionInLandscape() const {
        sandbox::ExecuteOn(host.file,
                           "update emitente_nfe set webservice_ambiente = 'Producao', danfe_pagina = 'Paisagem' "
                           "where razao = ?",
                           {{.value = std::string(sandbox::kNormalEmitter.legalName)}});
    }

    sandbox::Authority production{issuer, {.schemaFolder = schemas}};
    sefaz::TNFeComponent productionDesk{WithProduction()};
    mdfe::TMDFeComponent manifests{WithProduction()};
    printing::TDAMDFEReportPrinter manifestPrinter;
    DataSet noManifests;
};

TEST_F(SavedSettings, TheNextNoteGoesWhereTheSavedSettingsSay) {
    SaveProductionInLandscape();
    const DataSet orders = QueryOrders(host.database, {.order = sandbox::orders::kSmallInState});
    script.Then([](QWidget& window) {
        auto& form = dynamic_cast<ui::TFormNFe&>(window);
        form.CDanfe->setChecked(true);
        form.BtCriar->click();
    });
    IssueNFe({.mainDatabase = host.database,
              .supportDatabase = support,
              .legalName = sandbox::kNormalEmitter.legalName,
              .orders = orders,
              .deskComponent = productionDesk,
              .printer = printer,
              .parent = window.get()});
    const auto sent = production.Requests(Service::Batch);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_THAT(sent[0].message, HasSubstr("<tpAmb>1</tpAmb>"));
    EXPECT_THAT(sent[0].message, HasSubstr("<tpImp>2</tpImp>"));
    EXPECT_THAT(authority.Requests(), IsEmpty());
    EXPECT_EQ(production.Documents().size(), 1u);
    EXPECT_THAT(script.unexpected, IsEmpty());
}

TEST_F(SavedSettings, EveryManifestOperationSetsItselfUpFromTheRowAsItIsNow) {
    SaveProductionInLandscape();
    const MDFeDesk desk{host.database, manifests, manifestPrinter, sandbox::kNormalEmitter.legalName,
                        noManifests,   nullptr,   window.get()};
    const std::pair<const char*, void (*)(const MDFeDesk&)> operations[] = {
        {"Atualizar", RefreshManifest},
        {"Imprimir", PrintManifest},
        {"Cancelar", CancelManifest},
        {"Encerrar", CloseManifest},
        {"Importar", [](const MDFeDesk& desk) { ImportMDFeFromXml(desk, "nenhum.xml"); }}};
    for (const auto& [name, operation] : operations) {
        // As the desk held it since it opened.
        ConfigureFromRow(manifests, Atlantico(), window.get());
        script.Press("OK"); // no manifest is selected, or no file to import
        operation(desk);
        EXPECT_EQ(manifests.Configuracoes.WebServices.Ambiente(), core::taProducao) << name;
        EXPECT_EQ(manifestPrinter.TipoDAMDFe, core::tiPaisagem) << name;
    }
    EXPECT_THAT(script.unexpected, IsEmpty());
}

} // namespace
} // namespace emissor::desk
