/*
 * Lists the centres of a data set that the form supplies and moves the database connection to the
 * one chosen. The form must set the pointers before filling, and its onClick runs last, when the
 * new connection is open.
 */
#include "desk/ui/cd_combo_box.h"

#include "desk/data/database.h"
#include "desk/ui/exception_handler.h"
#include "desk/ui/messages.h"

namespace emissor::desk::ui {

TQorCDDBComboBox::TQorCDDBComboBox(const char* name, QWidget* parent) : QComboBox(parent) {
    setObjectName(name);
    // Qt sends this signal only for a user's choice, so selecting an entry while filling does not
    // reconnect.
    connect(this, &QComboBox::activated, this, Guard([this](int) { Click(); }));
}

void TQorCDDBComboBox::FillFromDataSet(const std::string& name) {
    clear();
    if (CDDataSet) {
        CDDataSet->First();
        for (const Row centre : *CDDataSet)
            addItem(QString::fromStdString(centre.AsString(DescFieldName)));
    }
    setCurrentIndex(findText(QString::fromStdString(name), Qt::MatchFixedString));
    // Puts the data set on the row of the selected centre.
    if (CDDataSet && currentIndex() >= 0)
        CDDataSet->Locate(DescFieldName, currentText().toStdString());
    if (currentIndex() < 0 && count() > 0)
        setCurrentIndex(0);
}

void TQorCDDBComboBox::Click() {
    if (CDDataSet) {
        CDDataSet->First();
        // An unknown centre ends here, with the old connection untouched and onClick not called.
        if (!CDDataSet->Locate(DescFieldName, currentText().toStdString()))
            return ShowInformation(this, "CD não encontrado");
    }
    if (QorIBDatabase && CDDataSet) {
        // The old connection is closed before the name changes, and the new one opens under that
        // name.
        QorIBDatabase->CloseConnection();
        QorIBDatabase->DatabaseName = CDDataSet->Current().AsString(DBFieldName);
        QorIBDatabase->OpenConnection();
    }
    if (onClick)
        onClick();
}

} // namespace emissor::desk::ui
