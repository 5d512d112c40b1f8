#include "printing/output/print_job.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "printing/engine/report_error.h"
#include "printing/output/paged_device.h"
#include "printing/output/pdf_export.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <fmt/format.h>

#include <algorithm>

namespace emissor::printing {
namespace {

/// Null when no printer has that name, or there is none at all.
QPrinterInfo FindPrinter(const std::string& name) {
    if (!name.empty() && name != kDefaultPrinter)
        return QPrinterInfo::printerInfo(QString::fromStdString(name));
    const QPrinterInfo preferred = QPrinterInfo::defaultPrinter();
    return preferred.isNull() ? QPrinterInfo::availablePrinters().value(0) : preferred;
}

bool AskUser(QPrinter& printer, const PrintJob& job, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle("Imprimir");
    dialog.setMinMax(1, static_cast<int>(job.pages.size()));
    return dialog.exec() == QDialog::Accepted;
}

std::vector<Page> ChosenPages(const QPrinter& printer, std::span<const Page> pages) {
    std::vector<Page> chosen;
    for (int number = 1; number <= std::ssize(pages); ++number)
        if (printer.printRange() != QPrinter::PageRange || printer.pageRanges().contains(number))
            chosen.push_back(pages[number - 1]);
    return chosen;
}

void PrintToFolder(const std::string& folder, const PrintJob& job, std::span<const Page> pages, int copies) {
    platform::CreateFolders(folder);
    PdfExport file{.Title = job.title, .ShowProgress = job.showProgress};
    std::size_t number = platform::ListFiles(folder).size();
    do
        file.FileName = platform::JoinPath(folder, fmt::format("{:04}.pdf", ++number));
    while (platform::FileExists(file.FileName));
    file.Export(pages, copies);
}

} // namespace

bool PrintJob::Run(QWidget* parent) const {
    const std::string folder = qgetenv(kPrintFolderVariable).toStdString();
    const int copies = std::max(options.Copies, 1);
    if (!folder.empty() && !options.ShowDialog) {
        PrintToFolder(folder, *this, pages, copies);
        return true;
    }

    const QPrinterInfo device = FindPrinter(options.Printer);
    // Without this Qt would quietly write a file instead, and the goods would leave with no paper.
    if (device.isNull() && !options.ShowDialog)
        throw EReportError(options.Printer == kDefaultPrinter
                               ? "Nenhuma impressora está instalada."
                               : fmt::format("A impressora \"{}\" não foi encontrada.", options.Printer));
    QPrinter printer(device, QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(QString::fromStdString(title));
    printer.setCopyCount(copies);
    if (options.ShowDialog && !AskUser(printer, *this, parent))
        return false;

    const std::vector<Page> chosen = ChosenPages(printer, pages);
    if (!folder.empty()) {
        PrintToFolder(folder, *this, chosen, printer.copyCount());
        return true;
    }
    Progress progress(showProgress, "Imprimindo");
    PaintPages(printer, chosen, printer.supportsMultipleCopies() ? 1 : printer.copyCount(), progress);
    return true;
}

} // namespace emissor::printing
