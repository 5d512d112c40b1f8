// A report: a template, the data sets it reads, and the pages prepared from the two.
#pragma once

#include "platform/data_set.h"
#include "printing/engine/composer.h"
#include "printing/engine/report_error.h"
#include "printing/output/pdf_export.h"
#include "printing/output/preview_window.h"
#include "printing/output/print_job.h"

#include <string>
#include <string_view>
#include <vector>

namespace emissor::printing {

/// Preparing and showing need a QApplication. Names of data sets, variables and objects match in any letter case.
/// Every failure is an EReportError, but for a file that cannot be read and for what an event raises.
class Report {
public:
    enum class Earlier : std::uint8_t { Clear, Keep };

    printing::PrintOptions PrintOptions;
    printing::PreviewOptions PreviewOptions;
    bool ShowProgress = false;
    /// Raised for each band and box just before its visibility is looked at.
    BeforePrintEvent OnBeforePrint;
    GetValueEvent OnGetValue;

    /// Loading drops the variables that were set and the changes made to objects.
    void LoadFromFile(std::string_view path);
    void LoadFromText(std::string_view xml);

    /// The data set is read when the report is prepared, and must be alive then.
    void AddDataSet(std::string_view name, const platform::DataSet& dataSet);
    /// Adds the variable when the template does not declare it.
    void SetVariable(std::string_view name, Value value);

    /// Each call makes one document, whose pages are numbered from 1. One that fails leaves no pages at all, so that
    /// half a batch cannot be printed.
    void Prepare(Earlier earlierPages = Earlier::Clear);
    const std::vector<Page>& Pages() const { return pages_; }

    /// Returns when the user closes the window. Its export button fills in the PDF's properties from `pdf`.
    void ShowPreview(PdfExport pdf = {}, QWidget* parent = nullptr) const;
    /// False when the user cancels the print dialog.
    bool Print(QWidget* parent = nullptr) const;

private:
    std::vector<Page> MakeDocument();
    PrintJob Job() const { return {pages_, template_.title, PrintOptions, ShowProgress}; }

    Template template_;
    DataSets dataSets_;
    Typefaces typefaces_;
    std::vector<Page> pages_;
};

} // namespace emissor::printing
