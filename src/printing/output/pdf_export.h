// Writes prepared pages as a PDF file whose text can be selected and searched.
#pragma once

#include "printing/engine/page.h"

#include <span>
#include <string>

namespace emissor::printing {

struct PdfExport {
    std::string FileName;
    std::string Author;
    std::string Creator;
    std::string Producer;
    std::string Title;
    std::string Subject;
    std::string Keywords;
    bool ShowProgress = true;

    /// The file appears whole or not at all, and replaces an earlier one without asking. Raises EReportError, or
    /// platform::EFileError when the file cannot be written.
    void Export(std::span<const Page> pages, int copies = 1) const;
};

} // namespace emissor::printing
