// What the DANFE and the DAMDFE share between their data sets and the paper: the template's checks, the batch, and
// the ways out to the preview, the printer and a PDF file.
#pragma once

#include "printing/report.h"
#include "sefaz/documents/printer_base.h"
#include "sefaz/exceptions.h"

#include <string>
#include <string_view>

namespace emissor::printing {

/// The base of a printer's data module. The report points at the module's data sets, so it is never copied.
class DocumentReport {
public:
    Report frxReport;
    PdfExport frxPDFExport;

    DocumentReport(const DocumentReport&) = delete;
    DocumentReport& operator=(const DocumentReport&) = delete;

    /// `document` is what the messages call it: "DANFE", "DAMDFe" or "EVENTO".
    void RequireTemplate(const std::string& setting, std::string_view document) const;
    void LoadTemplateFile(const std::string& path, std::string_view document);

    /// Prepares the items as one report, calling `fill` before each. False when there is none.
    bool PrepareEach(auto&& items, const auto& fill) {
        auto earlierPages = Report::Earlier::Clear;
        for (auto& item : items) {
            fill(item);
            frxReport.Prepare(earlierPages);
            earlierPages = Report::Earlier::Keep;
        }
        return earlierPages == Report::Earlier::Keep;
    }

    /// As the printer's MostrarPreview says. The title is that of a PDF exported from the preview; the file name, in
    /// the printer's PDF folder, is what the print dialog proposes for a job printed to a file.
    void PreviewOrPrint(const std::string& title, const std::string& fileName = {});
    /// Into the printer's PDF folder, with the title as subject and keywords too.
    void ExportPdf(const std::string& fileName, const std::string& title);

protected:
    DocumentReport(sefaz::PrinterBase& printer, sefaz::Raiser raise) : printer_(printer), raise_(raise) {}
    ~DocumentReport() = default;

    /// The texts of the fields Sistema and Usuario.
    std::string SystemName() const;
    std::string UserSuffix() const;
    /// The bytes of the file that Logo names, or else Logo itself, which may be the image.
    std::string LogoBytes() const;

private:
    void DescribePdf(const std::string& title);

    sefaz::PrinterBase& printer_;
    sefaz::Raiser raise_;
};

} // namespace emissor::printing
