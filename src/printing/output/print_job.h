// Sends prepared pages to a printer, or to the folder that stands in for one.
#pragma once

#include "printing/engine/page.h"

#include <span>
#include <string>

class QWidget;

namespace emissor::printing {

/// When this environment variable names a folder, each print job lands there as "0001.pdf", "0002.pdf" and so on,
/// with all its copies, and no printer is used.
inline constexpr char kPrintFolderVariable[] = "EMISSOR_PRINT_FOLDER";
inline constexpr char kDefaultPrinter[] = "Default";

struct PrintOptions {
    int Copies = 1;
    std::string Printer = kDefaultPrinter;
    bool ShowDialog = false;
    /// The file that the print dialog proposes when the job goes to a file rather than a printer: the document's own
    /// PDF name in its PDF folder. Empty for a report that has none, which is proposed by its title.
    std::string OutputFile;
};

struct PrintJob {
    std::span<const Page> pages;
    std::string title;
    PrintOptions options;
    bool showProgress = false;

    /// The file that a PDF of this job is proposed under, in place of the current folder: the document's own PDF in
    /// its folder, or else the job's title in the user's documents folder.
    std::string ProposedPdfFile() const;
    /// False when the user cancels the print dialog. Raises EReportError when the printer is missing or fails.
    bool Run(QWidget* parent) const;
};

} // namespace emissor::printing
