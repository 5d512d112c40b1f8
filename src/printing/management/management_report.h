// The management report of the listed notes, grouped by situation, with the sums of each group.
#pragma once

#include "printing/report.h"

#include <string>

namespace emissor::printing {

/// Reads the template and the list of issued notes, whose fields are those of the host's table NFE, under the name
/// "NFe".
class TFormRelatorio {
public:
    /// The path of the template.
    explicit TFormRelatorio(std::string templateFile);

    /// The notes must be ordered by situation, then number, and outlive the report's pages.
    void Prepare(const platform::DataSet& notes);
    const std::vector<Page>& Pages() const { return frxReport.Pages(); }
    /// Maximised, without the search; returns when the user closes it.
    void ShowPreview(QWidget* parent) const;

    Report frxReport;

private:
    std::string templateFile_;
};

} // namespace emissor::printing
