/*
 * Runs the printing of notes and events through `printer_` and checks what comes out: print jobs,
 * PDF files, proposed names and error messages. Notes reach the printer either through the linked
 * `component_`, which LoadNotes fills, or as `note_` passed by pointer; events are added to the
 * component with AddEvent. Several tests replace the project's template with a one-line one, so
 * that the printed text shows which values arrived. Failures are checked together with the absence
 * of jobs or files, because a failed run must leave nothing behind.
 */
#include "danfe_test.h"

#include "platform/paths.h"
#include "support/raised.h"

#include <QDialog>
#include <QLineEdit>
#include <QPrinterInfo>

namespace emissor::printing {
namespace {

using test::Raised;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class DanfePrinterTest : public test::DanfeTest {
protected:
    // Numbers run from 1, so LoadNotes(2) adds 000.000.001 and 000.000.002 to whatever the
    // component already holds. A count of 0 adds nothing.
    void LoadNotes(int count) {
        for (int number = 1; number <= count; ++number)
            component_.NotasFiscais.NewItem().NFe = AuthorisedNote({.number = number});
    }

    // `PossuiNFe` starts as 'N' here, so a printed S must have been set by the program. The text
    // goes into the XML unescaped and therefore must not contain `<` or `&`.
    static std::string TemplateOf(const std::string& text) {
        return "<report><variable name='PossuiNFe' value=\"'N'\"/><page><band><text>" + text +
               "</text></band></page></report>";
    }

    std::vector<std::string> PdfFiles() const { return platform::ListFiles(folder_.Path("pdf")); }
};

TEST_F(DanfePrinterTest, PrintsAllLoadedNotesAsOneJobOrPreviewsThem) {
    printer_.FastFile = TemplateOf("[Identificacao.NNF]:[Page]/[TotalPages]");
    // With no note loaded and none passed, both calls must return without an error, a prepared
    // report or a file.
    printer_.PrintDANFE();
    printer_.PrintDANFEPDF();
    EXPECT_EQ(printer_.GetPreparedReport(), nullptr);
    EXPECT_THAT(PdfFiles(), IsEmpty());

    LoadNotes(2);
    // The second copy begins after the last note of the first, which gives notes 1 2 1 2 and not 1
    // 1 2 2. Page numbers restart with each note, hence 1/1 throughout although the job has four
    // pages.
    printer_.NumCopias = 2;
    component_.NotasFiscais.PrintAll();
    EXPECT_EQ(Printed("0001.pdf").Text(), "000.000.001:1/1 000.000.002:1/1 000.000.001:1/1 000.000.002:1/1");

    printer_.MostrarPreview = true;
    std::string shown;
    // Has to be registered before PrintDANFE, which opens the preview. The job list below still
    // holds just the first job, so showing a preview prints nothing by itself.
    OnNextDialog([&](QDialog& dialog) { shown = dialog.objectName().toStdString(); });
    printer_.PrintDANFE();
    EXPECT_EQ(shown, "ReportPreview");
    EXPECT_THAT(PrintJobs(), ElementsAre("0001.pdf"));
}

TEST_F(DanfePrinterTest, NamesAPdfByTheDigitsOfItsIdAlone) {
    LoadNotes(2);
    printer_.Sistema = "Retaguarda";
    // Taken before the ID changes: KeyOf drops the first three characters, which would afterwards
    // be `../` and leave `NFe` in front of the key.
    const std::string key = KeyOf(note_);
    // The `../` would lead out of the PDF folder if the Id were used as it stands. Keeping the
    // digits alone turns `../ID110111` + key + `01` into `110111` + key + `01`.
    AddEvent(core::teCancelamento).InfEvento.Id = "../ID110111" + key + "01";
    note_.infNFe.ID = "../NFe" + key;
    printer_.PrintDANFEPDF(&note_);
    printer_.PrintEventPDF();
    // Stops the test on a mismatch, since the lines below index into this list: 0 is the event, 1
    // is the note.
    ASSERT_THAT(PdfFiles(), ElementsAre("110111" + key + "01-procEventoNFe.pdf", key + "-nfe.pdf"));

    const test::Pdf danfe(folder_.Path("pdf/" + PdfFiles()[1]));
    EXPECT_EQ(danfe.PageCount(), 1);
    EXPECT_EQ(danfe.Property("Producer"), "Retaguarda");
    EXPECT_EQ(danfe.Property("Keywords"), "Nota Fiscal Eletrônica");
    EXPECT_EQ(test::Pdf(folder_.Path("pdf/" + PdfFiles()[0])).Property("Subject"), "Eventos Nota Fiscal Eletrônica");
}

TEST_F(DanfePrinterTest, AnEventWithoutANoteShowsNothingOfAnEarlierOne) {
    printer_.FastFileEvento = folder_.Path("evento.fr3");
    platform::WriteFileWhole(printer_.FastFileEvento, TemplateOf("[PossuiNFe]:[Emitente.UF]:[Eventos.TipoEvento]"));
    AddEvent(core::teCCe);
    LoadNotes(1);
    // The loaded note turns the template's N into S and supplies the state; 110110 is the code of
    // the event itself.
    EXPECT_EQ(Exported(*printer_.GetPreparedReportEvento()).Text(), "S:SP:110110");
    // With the note gone, values set for it must not survive into the next report: the flag falls
    // back to N and the state prints empty, while the event code stays.
    component_.NotasFiscais.clear();
    EXPECT_EQ(Exported(*printer_.GetPreparedReportEvento()).Text(), "N::110110");
}

TEST_F(DanfePrinterTest, SaysWhatItLacks) {
    const auto danfe = [&] { return Raised<EDANFEReportError>([&] { printer_.PrintDANFE(); }); };
    const auto event = [&] { return Raised<EDANFEReportError>([&] { printer_.PrintEventPDF(); }); };
    // The component is linked at this point but holds no event.
    EXPECT_EQ(event(), "Evento não foi assinalado.");

    printer_.SetNFeComponent(nullptr);
    EXPECT_EQ(danfe(), "Propriedade NFeComponent não assinalada.");
    EXPECT_EQ(event(), "Propriedade NFeComponent não assinalada.");
    // Passing the note directly does not spare modelo 65 the component: without one it still
    // raises.
    note_.Ide.modelo = 65;
    EXPECT_THROW(printer_.PrintDANFE(&note_), EDANFEReportError);

    // The component is still unlinked, yet the path is what gets reported, so the template is
    // checked before the component.
    printer_.FastFile = printer_.FastFileEvento = "C:\\Report\\nada.FR3";
    EXPECT_EQ(danfe(), "Caminho do arquivo de impressão do DANFE \"C:\\Report\\nada.FR3\" inválido.");
    EXPECT_EQ(event(), "Caminho do arquivo de impressão do EVENTO \"C:\\Report\\nada.FR3\" inválido.");
    // A path of blanks counts as not set, which gives a different message from a path that leads
    // nowhere.
    printer_.FastFile = printer_.FastFileEvento = " ";
    EXPECT_EQ(danfe(), "Caminho do arquivo de impressão do DANFE não assinalado.");
    EXPECT_EQ(event(), "Caminho do arquivo de impressão do EVENTO não assinalado.");
    EXPECT_EQ(printer_.GetPreparedReport(), nullptr);
    EXPECT_THAT(PrintJobs(), IsEmpty());
}

TEST_F(DanfePrinterTest, WhatTheTemplatesCannotDoRaisesItsName) {
    EXPECT_EQ(Raised<sefaz::ENFeException>([&] { printer_.PrintDANFESummaryPDF(&note_); }), "ImprimirDANFEResumidoPDF");
    EXPECT_EQ(Raised<sefaz::ENFeException>([&] { printer_.PrintOther(&note_); }), "Imprimir");
    EXPECT_EQ(Raised<sefaz::ENFeException>([&] { printer_.PrintOtherPDF(&note_); }), "ImprimirPDF");
    EXPECT_THAT(PdfFiles(), IsEmpty());
}

TEST_F(DanfePrinterTest, AFailureInAnyNoteOrInTheFolderLeavesNothingBehind) {
    LoadNotes(3);
    // `Nada` is no known name, and the condition picks it for number 2 alone, the middle one of
    // three. Notes 1 and 3 would print, yet neither route may keep them.
    printer_.FastFile = TemplateOf("[If(Identificacao.NNF = '000.000.002', Nada, 'certa')]");
    EXPECT_THROW(printer_.PrintDANFE(), EReportError);
    EXPECT_THROW(printer_.PrintDANFEPDF(), EReportError);
    EXPECT_THAT(PrintJobs(), IsEmpty());

    // A folder stands where the file should go, which stops the administrator too.
    platform::CreateFolders(folder_.Path("pdf/" + KeyOf(note_) + "-nfe.pdf"));
    EXPECT_THAT(Raised<platform::EFileError>([&] { printer_.PrintDANFEPDF(&note_); }), HasSubstr("-nfe.pdf"));
    // Covers the failed run of three notes as well. The folder standing in the file's place is not
    // counted, because files are what gets listed.
    EXPECT_THAT(PdfFiles(), IsEmpty());
    // And a file stands where the folder should be made.
    platform::WriteFileWhole(folder_.Path("arquivo"), "");
    printer_.PathPDF = folder_.Path("arquivo/pdf");
    EXPECT_THAT(Raised<platform::EFileError>([&] { printer_.PrintDANFEPDF(&note_); }), HasSubstr("arquivo/pdf"));
}

TEST_F(DanfePrinterTest, ThePrintDialogProposesTheNotesOwnPdfWhenThereIsNoPrinter) {
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "A printer is installed, so the dialog does not print to a file.";
    // While this variable is set, jobs go to the test's print folder and the dialog proposes a
    // file there, so it has to go before the dialog opens.
    qunsetenv(kPrintFolderVariable);
    printer_.FastFile = TemplateOf("[Identificacao.NNF]");
    printer_.ShowDialog = true;
    std::vector<std::string> proposed;
    const auto look = [&](QDialog& dialog) {
        proposed.push_back(dialog.findChild<QLineEdit*>("filename")->text().toStdString());
        // Rejecting ends the dialog without a job, which is why the list of jobs is still empty at
        // the end.
        dialog.done(QDialog::Rejected);
    };
    OnNextDialog(look);
    printer_.PrintDANFE(&note_);
    // Two notes in one job have no one name: the job goes by its title.
    LoadNotes(2);
    // A handler serves one dialog, so the second one needs it registered again.
    OnNextDialog(look);
    printer_.PrintDANFE();
    ASSERT_THAT(proposed, testing::SizeIs(2));
    EXPECT_EQ(proposed[0], platform::JoinPath(folder_.Path("pdf"), KeyOf(note_) + "-nfe.pdf"));
    EXPECT_THAT(proposed[1], testing::EndsWith(".pdf"));
    EXPECT_THAT(proposed[1], testing::Not(HasSubstr("-nfe.pdf")));
    EXPECT_THAT(PrintJobs(), IsEmpty());
}

TEST_F(DanfePrinterTest, ABrokenTemplateIsNamedWithItsLineAndPrintsNothing) {
    const std::string broken = folder_.Path("quebrado.fr3");
    platform::WriteFileWhole(broken, "<report>\n<page><band><text>[Identificacao.NNF]</band></page></report>");
    printer_.FastFile = printer_.FastFileEvento = broken;
    AddEvent(core::teCCe);
    // Notes and events share the broken file, so the three routes must give the same two facts:
    // the line and the path.
    for (const auto& print :
         std::vector<std::function<void()>>{[&] { printer_.PrintDANFEPDF(&note_); },
                                            [&] { printer_.PrintDANFE(&note_); }, [&] { printer_.PrintEventPDF(); }})
        EXPECT_THAT(Raised<EReportError>(print), AllOf(HasSubstr("linha 2"), HasSubstr(broken)));
    EXPECT_THAT(PdfFiles(), IsEmpty());
    EXPECT_THAT(PrintJobs(), IsEmpty());
}

} // namespace
} // namespace emissor::printing
