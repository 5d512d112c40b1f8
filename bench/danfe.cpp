// What a DANFE costs over merely drawing its texts, and whether an item costs more in a long note.
#include "fixtures/sample_note.h"
#include "measure.h"
#include "platform/files.h"
#include "printing/danfe/danfe_report_printer.h"
#include "sandbox/project_files.h"

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>

using namespace emissor;

namespace {

// The protocol goes into the note before it is returned, so every note measured here is printed as
// one with a protocol, in the production environment.
core::TNFe NoteOf(int items) {
    core::TNFe note = test::SampleNote({.items = items, .environment = core::taProducao});
    test::AddPlaceholderProtocol(note);
    return note;
}

/// One for each box of the pages, which is fewer than their lines: a caption and its value count as one.
std::vector<QString> BoxedTexts(const printing::Report& report) {
    // A frame opens an empty entry and each text line after it overwrites that entry, so a box
    // keeps the last line drawn before the next frame: frame, "A", "B", frame gives {"B", ""}.
    // Text ahead of the first frame has no entry to go into and is passed over.
    std::vector<QString> texts;
    for (const printing::Page& page : report.Pages())
        for (const auto& layer : page.layers)
            for (const printing::Mark& mark : layer.drawing.marks)
                if (std::holds_alternative<printing::Frame>(mark.shape))
                    texts.emplace_back();
                else if (const auto* line = std::get_if<printing::TextLine>(&mark.shape); line && !texts.empty())
                    texts.back() = line->text;
    return texts;
}

void DrawBare(const std::vector<QString>& texts, const std::string& file) {
    constexpr int kAcross = 8;
    // The writer is declared before the painter, so the painter is destroyed first and ends its
    // painting while the device still exists.
    QPdfWriter writer(QString::fromStdString(file));
    QPainter painter(&writer);
    painter.setFont(QFont("Liberation Serif", 7));
    // The "+ 1" keeps the row count above zero and makes room for a last row that is not full: 20
    // texts give 20 / 8 + 1 = 3 rows.
    const QSize size(writer.width() / kAcross, writer.height() / (static_cast<int>(texts.size()) / kAcross + 1));
    for (int index = 0; const QString& text : texts) {
        // The boxes fill row by row: index 10 falls in column 10 % 8 = 2 of row 10 / 8 = 1.
        const QRect box(QPoint(index % kAcross * size.width(), index / kAcross * size.height()), size);
        painter.drawRect(box);
        painter.drawText(box.bottomLeft(), text);
        ++index;
    }
}

} // namespace

int main(int argc, char** argv) {
    const bool isShort = bench::IsShortPass(argc, argv);
    // Qt picks its platform when the application is constructed, so this must come first;
    // "offscreen" needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    const platform::TemporaryFolder folder;
    printing::TDANFEReportPrinter printer;
    printer.FastFile = sandbox::ProjectFile("reports/DANFE.fr3");
    printer.PathPDF = folder.Path();

    const core::TNFe usual = NoteOf(20);
    const core::TNFe longer = NoteOf(isShort ? 9 : 99);
    // Ten times the items of the longer note, which the division by 10 in the growth figure relies
    // on.
    const core::TNFe longest = NoteOf(10 * longer.Det.Count());
    // The report must be prepared before its pages are read. The texts are gathered once, outside
    // the timing, so the floor pays for drawing alone.
    printer.PrepareReport(&usual);
    const std::vector<QString> texts = BoxedTexts(printer.dmDanfe.frxReport);

    // The results come back in the order of the jobs: 0 is the bare drawing, 1 the usual note, 2
    // the longer and 3 the longest.
    const auto seconds = bench::MedianSeconds(isShort ? 1 : 21, {
                                                                    [&] { DrawBare(texts, folder.Path("bare.pdf")); },
                                                                    [&] { printer.PrintDANFEPDF(&usual); },
                                                                    [&] { printer.PrintDANFEPDF(&longer); },
                                                                    [&] { printer.PrintDANFEPDF(&longest); },
                                                                });
    bench::Report("danfe_ms", seconds[1] * 1000);
    bench::Report("danfe_vs_floor", seconds[1] / seconds[0]);
    // 1.00 means that an item costs the same in both notes: 40 ms for the longer and 500 ms for
    // the longest give 500 / 10 / 40 = 1.25.
    bench::Report("danfe_growth", seconds[3] / 10 / seconds[2]);
}
