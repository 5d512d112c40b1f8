// The desk with notes that it issued today, for the operations on single notes.
#pragma once

#include "desk/operations/desk_test.h"
#include "desk/operations/nfe_desk.h"
#include "desk/ui/open_dialog.h"

namespace emissor::desk {

class NFeOperationsTest : public DeskTest {
protected:
    NFeOperationsTest();

    /// The first firm of the combo, which the component is set up for.
    Row Atlantico() const;
    NFeDesk Desk() { return {host.database, deskComponent, printer, openDialog, window.get()}; }

    /// Issues, records and numbers the order's note as the issue dialog does, and gives its key. `byTruck` has the
    /// firm's own truck and driver carry it.
    std::string Issue(int order, bool byTruck = false);
    /// The firm's notes of today, as the page lists them.
    const DataSet& Notes();

    /// Chooses that file in the next file dialog, or cancels it when the name is empty.
    void ChooseFile(const std::string& file);
    /// Types into the next input box.
    void Type(const std::string& text);
    /// The next input box, asked again after a refusal, must still show what was typed; then the text is typed over it.
    void Mend(const std::string& shown, const std::string& text);
    /// Cancels the next input box.
    void Cancel();
    /// Keeps a dialog's picture in the folder that EMISSOR_SCREENS names.
    static void KeepPicture(QWidget& dialog);

    /// The texts of the message boxes, and the windows nobody expected.
    std::vector<std::string> Told() { return std::exchange(script.told, {}); }

    ui::TOpenDialog openDialog;
    DataSet notes;
};

} // namespace emissor::desk
