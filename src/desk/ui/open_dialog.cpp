#include "desk/ui/open_dialog.h"

#include "desk/ui/folder_dialog.h"
#include "platform/paths.h"

#include <QFileDialog>

namespace emissor::desk::ui {
namespace {

// "Description|*.a;*.b|..." becomes "Description (*.a *.b)" for each pair whose description does not already name its
// patterns.
QStringList NameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(';', ' ');
        filters << (parts[i].contains('(') ? parts[i] : parts[i] + " (" + patterns + ")");
    }
    return filters;
}

} // namespace

bool TOpenDialog::Execute(QWidget* parent) {
    const std::string folder = InitialDir.empty() ? std::string() : platform::NativePath(InitialDir);
    QFileDialog dialog(parent, QString::fromStdString(Title), QString::fromStdString(folder));
    dialog.setObjectName("OpenDialog1");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    LayOutFileDialog(dialog);
    // Windows matches patterns without regard to case, and the saved files end in "-nfe.xml" as often as "-NFe.xml".
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    if (const QStringList filters = NameFilters(Filter); !filters.isEmpty())
        dialog.setNameFilters(filters);
    const auto dot = DefaultExt.rfind('.');
    dialog.setDefaultSuffix(QString::fromStdString(dot == std::string::npos ? DefaultExt : DefaultExt.substr(dot + 1)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = dialog.selectedFiles().front().toStdString();
    return true;
}

} // namespace emissor::desk::ui
