/*
 * Sets up a printer linked to the component and builds the manifests and events that the tests
 * print. The constructor supplies templates, output folder and link, after which Damdfe() can
 * print manifest_ and AddEvent() can register events for it.
 */
#include "damdfe_test.h"

#include "sandbox/project_files.h"

namespace emissor::test {

DamdfeTest::DamdfeTest() {
    printer_.FastFile = sandbox::ProjectFile("reports/DAMDFe_Retrato.fr3");
    printer_.FastFileEvento = sandbox::ProjectFile("reports/EVENTOS_MDFE.fr3");
    printer_.PathPDF = folder_.Path("pdf");
    printer_.MostrarPreview = false;
    printer_.Sistema = "Retaguarda";
    // The printer gets a pointer; component_ is declared before printer_ and so outlives it.
    printer_.SetMDFeComponent(&component_);
}

mdfe::TMDFe DamdfeTest::AuthorisedManifest(const ManifestOptions& options) {
    ManifestOptions production = options;
    // Overrides whatever environment the caller asked for; the other options pass through.
    production.environment = core::taProducao;
    mdfe::TMDFe manifest = SampleManifest(production);
    AddPlaceholderSignature(manifest);
    AddPlaceholderProtocol(manifest);
    return manifest;
}

Pdf DamdfeTest::Damdfe() {
    printer_.PrintDAMDFEPDF(&manifest_);
    // Rebuilds the path the printer is expected to choose, PathPDF plus key, so a wrongly named
    // file shows up here.
    return Pdf(folder_.Path("pdf/" + KeyOf(manifest_) + ".pdf"));
}

mdfe::TInfEventoCollectionItem& DamdfeTest::AddEvent(core::TTpEvento type) {
    auto& item = component_.EventoMDFe.Evento.NewItem();
    item.InfEvento.tpAmb = core::taProducao;
    item.InfEvento.CNPJ = manifest_.emit.CNPJ;
    item.InfEvento.chMDFe = KeyOf(manifest_);
    item.InfEvento.dhEvento = core::TDateTime::From({2015, 6, 11, 9, 0, 0});
    item.InfEvento.tpEvento = type;
    item.InfEvento.nSeqEvento = 1;
    // Needs the type set above, as the code is part of the Id. The closing 01 is nSeqEvento in two
    // digits; change them together.
    item.InfEvento.Id = "ID" + item.InfEvento.EventCode() + KeyOf(manifest_) + "01";
    item.RetInfEvento.cStat = 135;
    item.RetInfEvento.xMotivo = "Evento registrado e vinculado a MDF-e";
    item.RetInfEvento.dhRegEvento = core::TDateTime::From({2015, 6, 11, 9, 0, 2});
    item.RetInfEvento.nProt = "935150000054321";
    return item;
}

} // namespace emissor::test
