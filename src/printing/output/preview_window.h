// The window that shows a prepared report, with print, export, zoom, page navigation and find.
#pragma once

#include "printing/output/pdf_export.h"
#include "printing/output/print_job.h"

#include <QDialog>

#include <functional>

class QBoxLayout;
class QPushButton;

namespace emissor::printing {

class PageView;

struct PreviewOptions {
    bool Maximized = false;
    bool AllowFind = true;
};

/// Its object name is "ReportPreview". The job's pages must outlive it.
class PreviewWindow : public QDialog {
public:
    PreviewWindow(PrintJob job, PdfExport pdf, const PreviewOptions& options, QWidget* parent);

private:
    void AddZoom(QBoxLayout& bar);
    void AddNavigator(QBoxLayout& bar);
    void AddFind(QBoxLayout& bar);
    QPushButton* AddButton(QBoxLayout& bar, const char* name, const QString& caption, std::function<void()> action);
    void Export();

    PrintJob job_;
    PdfExport pdf_;
    PageView* view_;
};

} // namespace emissor::printing
