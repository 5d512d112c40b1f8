// The desk's one dialog for choosing a file to open. What an operation sets in it stays for the next one.
#pragma once

#include <string>

class QWidget;

namespace emissor::desk::ui {

class TOpenDialog {
public:
    std::string Title;
    /// Given to a typed name that has no extension.
    std::string DefaultExt;
    /// Pairs of a description and its patterns, all joined with "|", as in "Arquivos XML (*.XML)|*.XML".
    std::string Filter;
    std::string InitialDir;
    /// The file chosen last.
    std::string FileName;

    /// Shows the dialog, named "OpenDialog1", until the user chooses an existing file (true) or cancels (false).
    bool Execute(QWidget* parent);
};

} // namespace emissor::desk::ui
