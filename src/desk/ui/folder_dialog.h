// The desk's dialogs for choosing a folder, and a file to write.
#pragma once

#include <string>

class QWidget;

namespace emissor::desk::ui {

/// Named "FolderDialog", starting in `root` as the host writes it (such as "C:\"). False when the user cancels.
bool ChooseFolder(QWidget* parent, const std::string& title, const std::string& root, std::string& folder);

/// The desk's "SaveDialog1". False when the user cancels.
bool ChooseFileToSave(QWidget* parent, std::string& file);

} // namespace emissor::desk::ui
