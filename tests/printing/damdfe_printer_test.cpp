/*
 * Checks what surrounds the printed page: which files and jobs arise, which dialogs open, and
 * which errors are raised. A print call with no argument works on the manifests of the linked
 * component_, while one given a manifest prints that one without needing the component. Handlers
 * passed to OnNextDialog must be in place before the call that opens the dialog. Results are read
 * from the PDF folder through PdfFiles() and from the job list through PrintJobs(), so a test can
 * also show that nothing was written.
 */
#include "damdfe_test.h"

#include "support/raised.h"

#include <QPrintDialog>
#include <QPrinter>

#include <filesystem>

namespace emissor::printing {
namespace {

using test::Raised;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class DamdfePrinterTest : public test::DamdfeTest {
protected:
    void LoadManifests(int count) {
        // Numbering from 1 gives the manifests different keys, and therefore different file names.
        for (int number = 1; number <= count; ++number)
            component_.Manifestos.NewItem().MDFe = AuthorisedManifest({.number = number});
    }

    // Lists the folder the fixture sets as PathPDF. It is read before anything has been printed as
    // well, and must then come back empty.
    std::vector<std::string> PdfFiles() const { return platform::ListFiles(folder_.Path("pdf")); }
    test::Pdf PdfFile(const std::string& name) const { return test::Pdf(folder_.Path("pdf/" + name)); }
};

TEST_F(DamdfePrinterTest, WritesEachManifestAloneIntoTheFileNamedAfterIt) {
    // With no manifest loaded the call writes no file and raises no error.
    printer_.PrintDAMDFEPDF();
    EXPECT_THAT(PdfFiles(), IsEmpty());
    LoadManifests(2);
    const std::string first = KeyOf(component_.Manifestos.ItemAt(0).MDFe);
    const std::string second = KeyOf(component_.Manifestos.ItemAt(1).MDFe);
    printer_.PrintDAMDFEPDF();
    ASSERT_THAT(PdfFiles(), testing::UnorderedElementsAre(first + ".pdf", second + ".pdf"));
    // One page and one barcode per file show that the other manifest didn't slip into it.
    for (const std::string& key : {first, second}) {
        const test::Pdf pdf = PdfFile(key + ".pdf");
        EXPECT_EQ(pdf.PageCount(), 1);
        EXPECT_THAT(pdf.Barcodes(), ElementsAre(key));
        EXPECT_EQ(pdf.Property("Title"), key);
        EXPECT_EQ(pdf.Property("Keywords"), key);
        // This is the text the fixture puts in Sistema.
        EXPECT_EQ(pdf.Property("Author"), "Retaguarda");
    }

    // A given manifest needs no component, and without a folder its file goes to the working folder.
    printer_.SetMDFeComponent(nullptr);
    printer_.PathPDF.clear();
    const std::filesystem::path before = std::filesystem::current_path();
    // The working folder belongs to the whole process, so it is put back right after the print,
    // before the expectation runs.
    std::filesystem::current_path(folder_.Path());
    printer_.PrintDAMDFEPDF(&manifest_);
    std::filesystem::current_path(before);
    EXPECT_TRUE(platform::FileExists(folder_.Path(KeyOf(manifest_) + ".pdf")));
}

TEST_F(DamdfePrinterTest, PrintsTheCopiesThroughTheDialogOrPreviewsThem) {
    LoadManifests(2);
    printer_.NumCopias = 2;
    printer_.SelecionaImpressora = true;
    bool asked = false;
    // The handler notes the kind of dialog and accepts it so that printing goes on. If no dialog
    // opened, asked would stay false and the test would fail.
    OnNextDialog([&](QDialog& dialog) {
        asked = dynamic_cast<QPrintDialog*>(&dialog) != nullptr;
        dialog.done(QDialog::Accepted);
    });
    // The component reaches printer_ through the link made in the fixture.
    component_.Manifestos.PrintAll();
    EXPECT_TRUE(asked);
    ASSERT_THAT(PrintJobs(), ElementsAre("0001.pdf"));
    // Two manifests in two copies make four pages, all in a single job.
    EXPECT_EQ(Printed("0001.pdf").PageCount(), 4);

    printer_.MostrarPreview = true;
    std::string shown;
    OnNextDialog([&](QDialog& dialog) { shown = dialog.objectName().toStdString(); });
    printer_.PrintDAMDFE(&manifest_);
    EXPECT_EQ(shown, "ReportPreview");
    // The job list is unchanged, so the preview itself sent nothing to the printer.
    EXPECT_THAT(PrintJobs(), ElementsAre("0001.pdf"));
}

TEST_F(DamdfePrinterTest, NamesTheEventsPdfAndShowsNothingOfAnEarlierManifest) {
    // Leaves the manifest's data in the printer, so that the event PDF below would show the issuer
    // if old data were kept. The component has no manifest of its own to supply it.
    printer_.PrepareReport(&manifest_);
    // The characters after the key must not reach the file name or the subject, which are expected
    // to hold the key and the suffix alone.
    AddEvent(core::teEncerramento).InfEvento.chMDFe = KeyOf(manifest_) + "/..";
    printer_.PrintEventPDF();
    ASSERT_THAT(PdfFiles(), ElementsAre(KeyOf(manifest_) + "-evento.pdf"));
    const test::Pdf pdf = PdfFile(PdfFiles()[0]);
    EXPECT_EQ(pdf.Property("Subject"), KeyOf(manifest_) + "-evento");
    EXPECT_THAT(pdf.Text(), AllOf(HasSubstr("ENCERRAMENTO"), Not(HasSubstr(manifest_.emit.xNome))));
}

TEST_F(DamdfePrinterTest, SaysWhatItLacks) {
    // Both lambdas print anew at each call and return the message raised, so they reflect whatever
    // was set just before.
    const auto damdfe = [&] { return Raised<EDAMDFEReportError>([&] { printer_.PrintDAMDFE(); }); };
    const auto event = [&] { return Raised<EDAMDFEReportError>([&] { printer_.PrintEventPDF(); }); };
    // The component is linked here but holds no event.
    EXPECT_EQ(event(), "Evento não foi assinalado.");

    printer_.SetMDFeComponent(nullptr);
    EXPECT_EQ(damdfe(), "Propriedade MDFeComponent não assinalada.");
    EXPECT_EQ(event(), "Propriedade MDFeComponent não assinalada.");
    EXPECT_EQ(Raised<EDAMDFEReportError>([&] { printer_.PrintDAMDFEPDF(); }),
              "Propriedade MDFeComponent não assinalada.");

    // The component is still unlinked, yet the complaint is about the template, so the template is
    // checked first.
    printer_.FastFile = printer_.FastFileEvento = folder_.Path("nada.fr3");
    EXPECT_EQ(damdfe(), "Caminho do arquivo de impressão do DAMDFe \"" + printer_.FastFile + "\" inválido.");
    EXPECT_EQ(event(), "Caminho do arquivo de impressão do EVENTO \"" + printer_.FastFile + "\" inválido.");
    // Now the file exists but its second line closes the band before the text. The error has
    // another type and must name both line and file.
    platform::WriteFileWhole(printer_.FastFile, "<report>\n<page><band><text>[Identificacao.nMDF]</band></page>");
    EXPECT_THAT(Raised<EReportError>([&] { printer_.PrintDAMDFEPDF(&manifest_); }),
                AllOf(HasSubstr("linha 2"), HasSubstr("nada.fr3")));
    // A blank path counts as none given and gets a different message from a path that leads
    // nowhere.
    printer_.FastFile = printer_.FastFileEvento = " ";
    EXPECT_EQ(damdfe(), "Caminho do arquivo de impressão do DAMDFe não assinalado.");
    EXPECT_EQ(event(), "Caminho do arquivo de impressão do EVENTO não assinalado.");
    // After all these failures there must be no prepared report, job or file left over.
    EXPECT_EQ(printer_.GetPreparedReport(), nullptr);
    EXPECT_THAT(PrintJobs(), IsEmpty());
    EXPECT_THAT(PdfFiles(), IsEmpty());
}

TEST_F(DamdfePrinterTest, TheContractRaisesTheNameOfWhatItCannotDo) {
    // Used without a derived printer, the base class answers with the name of the operation
    // instead of printing.
    mdfe::TDAMDFEPrinter contract;
    EXPECT_EQ(Raised([&] { contract.PrintDAMDFE(); }), "Imprimir");
    EXPECT_EQ(Raised([&] { contract.PrintEventPDF(); }), "ImprimirPDF");
}

} // namespace
} // namespace emissor::printing
