#include "printing/output/print_job.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "printing/engine/report_error.h"
#include "printing/output/paged_device.h"
#include "printing/output/pdf_export.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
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

/// The name that the next job takes in the folder that stands in for a printer.
std::string NextJobFile(const std::string& folder) {
    std::size_t number = platform::FolderExists(folder) ? platform::ListFiles(folder).size() : 0;
    std::string file;
    do
        file = platform::JoinPath(folder, fmt::format("{:04}.pdf", ++number));
    while (platform::FileExists(file));
    return file;
}

void PrintToFolder(const std::string& folder, const PrintJob& job, std::span<const Page> pages, int copies) {
    platform::CreateFolders(folder);
    PdfExport file{.FileName = NextJobFile(folder), .Title = job.title, .ShowProgress = job.showProgress};
    file.Export(pages, copies);
}

/// A report's title as a file name: letters, digits, blanks and hyphens, so that it names a file in that folder.
std::string TitleFileName(const std::string& title) {
    std::string name;
    for (const QChar c : QString::fromStdString(title))
        if (c.isLetterOrNumber() || c == ' ' || c == '-')
            name += QString(c).toStdString();
    name = platform::Trim(name);
    return (name.empty() ? std::string("Impressao") : name) + ".pdf";
}

/// Where a job printed to a file is proposed to go, in place of the current folder: the next job of the folder that
/// stands in for a printer, or else the job's own PDF.
std::string ProposedFile(const PrintJob& job, const std::string& printFolder) {
    return printFolder.empty() ? job.ProposedPdfFile() : NextJobFile(printFolder);
}

} // namespace

std::string PrintJob::ProposedPdfFile() const {
    const std::string& wanted = options.OutputFile;
    std::string folder = wanted.empty() ? std::string() : platform::FolderOf(wanted);
    if (folder.empty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    const std::string name = wanted.empty() ? std::string() : platform::FileName(wanted);
    return platform::JoinPath(folder, name.empty() ? TitleFileName(title) : name);
}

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
    // With no printer installed the dialog prints to a file, and would propose the process's current folder.
    const std::string proposed = options.ShowDialog && device.isNull() ? ProposedFile(*this, folder) : std::string();
    if (!proposed.empty())
        printer.setOutputFileName(QString::fromStdString(proposed));
    if (options.ShowDialog && !AskUser(printer, *this, parent))
        return false;
    // The document's PDF folder is made on first use, as an exported PDF makes it.
    if (!proposed.empty() && folder.empty() && printer.outputFileName().toStdString() == proposed)
        platform::CreateFolders(platform::FolderOf(proposed));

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
