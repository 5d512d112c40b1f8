/*
 * Runs Qt's own file dialogs, modally, for choosing a folder or a file to write, and gives both
 * the same size and columns. The caller's string changes only when a choice is accepted.
 */
#include "desk/ui/folder_dialog.h"

#include "platform/paths.h"

#include <QFileDialog>
#include <QSplitter>

namespace emissor::desk::ui {

// Call it after DontUseNativeDialog is set: the splitter searched for belongs to Qt's own dialog.
// Where no splitter with two sides is found, its sizes are skipped. The widths 170 and 690 add up
// to the dialog's 860.
void LayOutFileDialog(QFileDialog& dialog) {
    dialog.resize(860, 500);
    dialog.setViewMode(QFileDialog::List);
    // The places beside the files, and the files.
    if (auto* sides = dialog.findChild<QSplitter*>(); sides && sides->count() == 2)
        sides->setSizes({170, 690});
}

bool ChooseFolder(QWidget* parent, const std::string& title, const std::string& root, std::string& folder) {
    QFileDialog dialog(parent, QString::fromStdString(title), QString::fromStdString(platform::NativePath(root)));
    dialog.setObjectName("FolderDialog");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    LayOutFileDialog(dialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // An accepted dialog with nothing selected counts as cancelled, which also keeps front() off
    // an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    folder = dialog.selectedFiles().front().toStdString();
    return true;
}

bool ChooseFileToSave(QWidget* parent, std::string& file) {
    QFileDialog dialog(parent);
    dialog.setObjectName("SaveDialog1");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    LayOutFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    file = dialog.selectedFiles().front().toStdString();
    return true;
}

} // namespace emissor::desk::ui
