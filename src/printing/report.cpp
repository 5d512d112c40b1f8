/*
 * Takes a report from template to pages, and from there to the preview or the printer. Load the
 * template first, then add variables and data sets, then call Prepare, which fills pages_; preview
 * and printing work on the result and change nothing in the report. Prepare may lay the document
 * out several times, because the total of pages is known only at the end.
 */
#include "printing/report.h"

#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/text.h"
#include "printing/engine/paginator.h"
#include "printing/output/progress.h"

#include <QApplication>
#include <fmt/core.h>

#include <iterator>
#include <utility>

namespace emissor::printing {
namespace {

/// The count of pages may itself move a line, and so change the count; it settles at once in any sound template.
constexpr int kMaxPasses = 3;

// May still be null, when the application has no active window.
QWidget* OrActiveWindow(QWidget* parent) {
    return parent ? parent : QApplication::activeWindow();
}

} // namespace

void Report::LoadFromFile(std::string_view path) {
    const std::string text = platform::ReadFile(path);
    try {
        LoadFromText(text);
    } catch (const EReportError& error) {
        // Whoever installed the templates has to know which one to mend.
        throw EReportError(fmt::format("{} Arquivo: {}", error.what(), path));
    }
}

void Report::LoadFromText(std::string_view xml) {
    // Emptied first, so that a template that fails to load leaves none behind instead of the
    // previous one. Variables set earlier go with it.
    template_ = {};
    template_ = ReadTemplate(platform::DecodeStoredText(xml));
}

void Report::AddDataSet(std::string_view name, const platform::DataSet& dataSet) {
    // Only the address is kept, so the data set must still exist when Prepare runs. "NFe" and
    // "NFE" share one key, and the later call wins.
    dataSets_[platform::ToLower(name)] = &dataSet;
}

void Report::SetVariable(std::string_view name, Value value) {
    // Kept in the template itself, in place of any variable it defines under that name, so this
    // must follow the loading.
    template_.variables[platform::ToLower(name)] = {.constant = std::move(value)};
}

void Report::Prepare(Earlier earlierPages) {
    // pages_ is empty while the document is being made and stays so if that raises an exception;
    // earlier pages are then gone too, even if they were to be kept.
    std::vector<Page> pages = std::exchange(pages_, {});
    if (earlierPages == Earlier::Clear)
        pages.clear();
    std::ranges::move(MakeDocument(), std::back_inserter(pages));
    pages_ = std::move(pages);
}

std::vector<Page> Report::MakeDocument() {
    // The first pass assumes one page. If the template reads the total and 3 pages come out, a
    // second pass runs with 3 and is returned if it again makes 3. A template that doesn't read
    // the total is done after one pass, and the last permitted pass is returned whatever its
    // count.
    int totalPages = 1;
    for (int pass = 1;; ++pass) {
        Progress progress(ShowProgress, "Preparando");
        // Scope and composer are new in each pass, so nothing read or summed in the previous one
        // carries over; only the typefaces are reused.
        Scope scope(template_, dataSets_, OnGetValue, totalPages);
        Composer composer(scope, typefaces_, OnBeforePrint);
        std::vector<Page> pages = Paginate(template_, scope, composer, [&] { progress.NextPage(); });
        if (pages.empty())
            throw EReportError("O modelo do relatório não tem página para este documento.");
        if (!scope.WasTotalPagesRead() || std::ssize(pages) == totalPages || pass == kMaxPasses)
            return pages;
        totalPages = static_cast<int>(pages.size());
    }
}

void Report::ShowPreview(PdfExport pdf, QWidget* parent) const {
    if (pdf.Title.empty())
        pdf.Title = template_.title;
    // exec returns when the window closes, so the window is gone before the report's pages can
    // change or go away.
    PreviewWindow(Job(), std::move(pdf), PreviewOptions, OrActiveWindow(parent)).exec();
}

bool Report::Print(QWidget* parent) const {
    return Job().Run(OrActiveWindow(parent));
}

} // namespace emissor::printing
