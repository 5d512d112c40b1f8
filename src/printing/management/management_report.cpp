/*
 * The constructor fixes the preview's options once; each Prepare then reloads the template, binds
 * the notes and makes the pages, in that order, and ShowPreview shows what the last Prepare left.
 */
#include "printing/management/management_report.h"

namespace emissor::printing {

TFormRelatorio::TFormRelatorio(std::string templateFile) : templateFile_(std::move(templateFile)) {
    frxReport.PreviewOptions.Maximized = true;
    frxReport.PreviewOptions.AllowFind = false;
    frxReport.ShowProgress = true;
}

void TFormRelatorio::Prepare(const platform::DataSet& notes) {
    frxReport.LoadFromFile(templateFile_);
    frxReport.AddDataSet("NFe", notes);
    frxReport.Prepare();
}

void TFormRelatorio::ShowPreview(QWidget* parent) const {
    frxReport.ShowPreview({.Title = "RELATÓRIO GERENCIAL"}, parent);
}

} // namespace emissor::printing
