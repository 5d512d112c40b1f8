// The desk's dialogs for choosing a folder, and a file to write.
#pragma once

#include <string>

class QFileDialog;
class QWidget;

namespace emissor::desk::ui {

/// Lists names alone, in columns wide enough for a whole access key and its ending, so that no note's name is cut
/// short, beside places wide enough for their names.
void LayOutFileDialog(QFileDialog& dialog);

/// Named "FolderDialog", starting in `root` as the host writes it (such as "C:\"). False when the user cancels.
bool ChooseFolder(QWidget* parent, const std::string& title, const std::string& root, std::string& folder);

/// The desk's "SaveDialog1". False when the user cancels.
bool ChooseFileToSave(QWidget* parent, std::string& file);

} // namespace emissor::desk::ui
