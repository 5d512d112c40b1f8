#include "paper_test.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace emissor::test {

PaperTest::PaperTest() {
    static int argumentCount = 1;
    static char name[] = "printing_tests";
    static char* arguments[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv(printing::kPrintFolderVariable, folder_.Path("printed").c_str());
    application_ = std::make_unique<QApplication>(argumentCount, arguments);
}

PaperTest::~PaperTest() = default;

Pdf PaperTest::Exported(const printing::Report& report) const {
    const printing::PdfExport file{.FileName = folder_.Path("report.pdf")};
    file.Export(report.Pages());
    return Pdf(file.FileName);
}

void PaperTest::OnNextDialog(std::function<void(QDialog&)> action) {
    QTimer::singleShot(0, [action = std::move(action)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return OnNextDialog(action);
        action(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
}

} // namespace emissor::test
