/*
 * Sets up what the DANFE tests share: a printer using the project's two templates, writing PDFs
 * below the test's own folder without a preview, and a component linked to it. The helpers build
 * on `note_`, whose key ties together the note, its events and the PDF's file name.
 */
#include "danfe_test.h"

#include "sandbox/project_files.h"

namespace emissor::test {

DanfeTest::DanfeTest() : component_({.installation = {.nfceHosts = {{"RN-P", "nfce.rn.test"}}}}) {
    printer_.FastFile = sandbox::ProjectFile("reports/DANFE.fr3");
    printer_.FastFileEvento = sandbox::ProjectFile("reports/EVENTOS.fr3");
    printer_.PathPDF = folder_.Path("pdf");
    printer_.MostrarPreview = false;
    printer_.SetNFeComponent(&component_);
}

core::TNFe DanfeTest::AuthorisedNote(const NoteOptions& options) {
    core::TNFe note = SampleNote(options);
    note.Ide.tpAmb = core::taProducao;
    AddPlaceholderSignature(note);
    AddPlaceholderProtocol(note);
    return note;
}

Pdf DanfeTest::Danfe() {
    printer_.Detalhado = true;
    printer_.PrintDANFEPDF(&note_);
    return Pdf(folder_.Path("pdf/" + KeyOf(note_) + "-nfe.pdf"));
}

// Hands back the stored item itself, so a test can still change it before printing.
sefaz::TInfEventoCollectionItem& DanfeTest::AddEvent(core::TTpEvento type) {
    auto& item = component_.EventoNFe.Evento.NewItem();
    item.InfEvento.tpAmb = core::taProducao;
    item.InfEvento.chNFe = KeyOf(note_);
    item.InfEvento.dhEvento = core::TDateTime::From({2015, 6, 10, 9, 0, 0});
    item.InfEvento.tpEvento = type;
    item.InfEvento.nSeqEvento = 1;
    // Prefix, event code, key and a two-digit sequence matching `nSeqEvento`: for teCCe this is
    // `ID110110` + key + `01`.
    item.InfEvento.Id = "ID" + item.InfEvento.EventCode() + KeyOf(note_) + "01";
    item.RetInfEvento.cStat = 135;
    item.RetInfEvento.xMotivo = "Evento registrado e vinculado a NF-e";
    item.RetInfEvento.dhRegEvento = core::TDateTime::From({2015, 6, 10, 9, 0, 2});
    item.RetInfEvento.nProt = "124150000054321";
    return item;
}

} // namespace emissor::test
