/*
 * Takes one prepared report of three pages through its ways out: PDF export, printing, the print
 * dialog and the preview window. Dialogs are driven by handlers given to OnNextDialog, which must
 * be registered before the call that opens the dialog, because that call returns only after it has
 * closed. Handlers can register further ones for dialogs opened from within. Where a job lands
 * depends on the print folder variable, on `PrintOptions.OutputFile` and, failing both, on the
 * report's title.
 */
#include "paper_test.h"

#include "platform/paths.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>

namespace emissor::printing {
namespace {

using test::Raises;
using testing::ElementsAre;
using testing::HasSubstr;

class OutputTest : public test::PaperTest {
protected:
    OutputTest() {
        // One distinct word per page lets the extracted text show which pages came out and in what
        // order. The pages differ in size, and the last is a roll without a height.
        report_.LoadFromText(R"(<report title="Três folhas">
            <page><band><text>um</text></band></page>
            <page width="297" height="210"><band><text>dois</text></band></page>
            <page width="80" roll="true"><band><text>três</text></band></page></report>)");
        report_.Prepare();
    }

    static void Click(QDialog& window, const char* button) { window.findChild<QPushButton*>(button)->click(); }

    Report report_;
};

TEST_F(OutputTest, WritesAllSixPropertiesIntoASoundPdf) {
    // The values follow the member order: file, author, creator, producer, title, subject,
    // keywords. `(`, `\` and `>` have a meaning in PDF syntax and must be escaped or encoded, or
    // the file would be malformed or the value cut.
    const PdfExport file{folder_.Path("a.pdf"), "Autor (1", "Criador\\", "Produtor", "Título", "Assunto>", "Chaves"};
    file.Export(report_.Pages());
    const test::Pdf pdf(file.FileName);
    EXPECT_TRUE(pdf.IsWellFormed());
    EXPECT_EQ(pdf.Text(), "um dois três");
    std::vector<std::string> properties;
    for (const char* name : {"Author", "Creator", "Producer", "Title", "Subject", "Keywords"})
        properties.push_back(pdf.Property(name));
    EXPECT_THAT(properties, ElementsAre("Autor (1", "Criador\\", "Produtor", "Título", "Assunto>", "Chaves"));
}

TEST_F(OutputTest, PrintsCollatedCopiesOfThePagesChosenInTheDialog) {
    // Collated means the whole report is repeated, not each page in turn.
    report_.PrintOptions.Copies = 2;
    EXPECT_TRUE(report_.Print());
    EXPECT_EQ(Printed("0001.pdf").Text(), "um dois três um dois três");

    report_.PrintOptions.ShowDialog = true;
    // A dialog left without being accepted makes Print return false. It also uses up no job
    // number: the next job is 0002.pdf.
    OnNextDialog([](QDialog&) {});
    EXPECT_FALSE(report_.Print());
    OnNextDialog([](QDialog& dialog) {
        // The cast to a reference throws if some other dialog opened. Pages 2 to 3 chosen here
        // combine with the two copies set above, hence `dois três` twice.
        QPrinter& printer = *dynamic_cast<QPrintDialog&>(dialog).printer();
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        dialog.done(QDialog::Accepted);
    });
    EXPECT_TRUE(report_.Print());
    EXPECT_THAT(PrintJobs(), ElementsAre("0001.pdf", "0002.pdf"));
    EXPECT_EQ(Printed("0002.pdf").Text(), "dois três dois três");
}

TEST_F(OutputTest, ThePrintDialogProposesTheJobsOwnFileInPlaceOfTheCurrentFolder) {
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "A printer is installed, so the dialog does not print to a file.";
    report_.PrintOptions.ShowDialog = true;
    std::string proposed;
    const auto accept = [&](QDialog& dialog) {
        // Read before the dialog closes, so it is the proposal and not what became of it.
        proposed = dialog.findChild<QLineEdit*>("filename")->text().toStdString();
        dialog.done(QDialog::Accepted);
    };

    // The folder that stands in for a printer: the next job's file, where the job then lands.
    OnNextDialog(accept);
    EXPECT_TRUE(report_.Print());
    EXPECT_EQ(proposed, folder_.Path("printed/0001.pdf"));
    EXPECT_EQ(Printed("0001.pdf").Text(), "um dois três");

    // Else the document's own PDF, in its folder, which the job then is.
    qunsetenv(kPrintFolderVariable);
    // A folder not made yet, as before the first PDF of a firm.
    report_.PrintOptions.OutputFile = folder_.Path("documentos/31261223456780000184550010000000111000001116-nfe.pdf");
    OnNextDialog(accept);
    // Print has to create the folder `documentos` itself, as nothing has made it before.
    EXPECT_TRUE(report_.Print());
    EXPECT_EQ(proposed, report_.PrintOptions.OutputFile);
    EXPECT_EQ(test::Pdf(proposed).Text(), "um dois três");

    // A report without a file of its own goes by its title into the user's documents.
    report_.PrintOptions.OutputFile.clear();
    OnNextDialog([&](QDialog& dialog) {
        proposed = dialog.findChild<QLineEdit*>("filename")->text().toStdString();
        // Rejected, because accepting would write into the real documents folder of whoever runs
        // the tests.
        dialog.done(QDialog::Rejected);
    });
    EXPECT_FALSE(report_.Print());
    EXPECT_EQ(proposed,
              platform::JoinPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString(),
                                 "Três folhas.pdf"));
}

TEST_F(OutputTest, ReportsAMissingPrinterAlsoFromThePreview) {
    // With the print folder in force the job would go there, so the variable is removed to have
    // the printer looked up by name.
    qunsetenv(kPrintFolderVariable);
    report_.PrintOptions.Printer = "Expedição";
    EXPECT_THAT([&] { report_.Print(); }, Raises<EReportError>("A impressora \"Expedição\" não foi encontrada."));

    std::string shown;
    OnNextDialog([&](QDialog& preview) {
        // Registered before the click, since the message box opens and closes inside it. From the
        // preview the error must appear in this box and not escape through the window, whereas a
        // direct Print raises it.
        OnNextDialog([&](QDialog& box) { shown = dynamic_cast<QMessageBox&>(box).text().toStdString(); });
        Click(preview, "BtImprimir");
    });
    report_.ShowPreview();
    EXPECT_THAT(shown, HasSubstr("Expedição"));
}

TEST_F(OutputTest, PreviewNavigatesFindsZoomsPrintsAndExports) {
    // The whole handler runs while ShowPreview is waiting, so each click acts on a live window.
    OnNextDialog([&](QDialog& preview) {
        const auto& page = *preview.findChild<QSpinBox*>("EPagina");
        const auto& view = *preview.findChild<QGraphicsView*>("Paginas");
        const auto find = [&](const char* text) {
            preview.findChild<QLineEdit*>("EProcurar")->setText(text);
            Click(preview, "BtProcurar");
            return preview.findChild<QLabel*>("LProcurar")->text().toStdString();
        };
        EXPECT_EQ(page.text(), "1 de 3");
        Click(preview, "BtProxima");
        EXPECT_EQ(page.value(), 2);
        // The view itself must have scrolled along with the page number: its top edge now lies
        // beyond 297 in the scene.
        EXPECT_GT(view.mapToScene(0, 0).y(), 297);
        // Found from page 2 although the word stands on page 1, so the search comes round to
        // earlier pages, and `UM` matches `um`. An empty label means a hit; a miss leaves the
        // message in it.
        EXPECT_EQ(find("UM"), "");
        EXPECT_EQ(page.value(), 1);
        EXPECT_EQ(find("três"), "");
        EXPECT_EQ(page.value(), 3);
        EXPECT_EQ(find("quatro"), "Não encontrado");

        const double scale = view.transform().m11();
        preview.findChild<QComboBox*>("CZoom")->setCurrentText("200%");
        // Doubling holds because the preview opens at 100%.
        EXPECT_DOUBLE_EQ(view.transform().m11(), 2 * scale);

        // ShowDialog is off, so this prints at once. The chooser's handler is registered
        // afterwards and meets the export dialog.
        Click(preview, "BtImprimir");
        OnNextDialog([&](QDialog& chooser) {
            // Typed without an extension; the export adds it, and the file is read below as
            // `copia.pdf`.
            chooser.findChild<QLineEdit*>()->setText(folder_.Path("copia").c_str());
            chooser.accept();
        });
        Click(preview, "BtExportar");
    });
    report_.ShowPreview();
    EXPECT_THAT(PrintJobs(), ElementsAre("0001.pdf"));
    EXPECT_EQ(test::Pdf(folder_.Path("copia.pdf")).Property("Title"), "Três folhas");
}

TEST_F(OutputTest, ThePreviewExportsToTheJobsOwnFileInPlaceOfTheCurrentFolder) {
    // What the file dialog proposes; only that file is exported to, when it is to be.
    const auto exportFrom = [&](const std::string& expected, bool accepted) {
        std::string proposed;
        OnNextDialog([&](QDialog& preview) {
            OnNextDialog([&](QDialog& chooser) {
                proposed = dynamic_cast<QFileDialog&>(chooser).selectedFiles().value(0).toStdString();
                // A wrong proposal is rejected, so a failing test writes no file in an unexpected
                // place. The caller still gets the proposed name to compare.
                chooser.done(accepted && proposed == expected ? QDialog::Accepted : QDialog::Rejected);
            });
            Click(preview, "BtExportar");
            // Closes the preview once the export is done; ShowPreview returns after that.
            preview.accept();
        });
        report_.ShowPreview();
        return proposed;
    };
    // The document's own PDF, in a folder not made yet, as before the first PDF of a firm.
    report_.PrintOptions.OutputFile = folder_.Path("documentos/31261223456780000184550010000000111000001116-nfe.pdf");
    // The folder does not exist beforehand, so the export has to make it as well as propose the
    // full path.
    EXPECT_EQ(exportFrom(report_.PrintOptions.OutputFile, true), report_.PrintOptions.OutputFile);
    EXPECT_EQ(test::Pdf(report_.PrintOptions.OutputFile).Text(), "um dois três");

    // A report without a file of its own goes by its title into the user's documents.
    report_.PrintOptions.OutputFile.clear();
    const std::string byTitle = platform::JoinPath(
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString(), "Três folhas.pdf");
    // Checks the proposal alone: with `accepted` false, nothing is written to the user's
    // documents.
    EXPECT_EQ(exportFrom(byTitle, false), byTitle);
}

} // namespace
} // namespace emissor::printing
