// The combo of distribution centres: each has a database of its own, to which choosing it reconnects the desk.
#pragma once

#include "desk/rules/rows.h"

#include <QComboBox>

#include <functional>

namespace emissor::desk {
class TQorIBDatabase;
}

namespace emissor::desk::ui {

class TQorCDDBComboBox : public QComboBox {
public:
    /// Neither is owned.
    DataSet* CDDataSet = nullptr;
    TQorIBDatabase* QorIBDatabase = nullptr;
    std::string DescFieldName = "NOME";
    std::string DBFieldName = "DB";
    /// The form's own handling of a choice, once the database has followed it.
    std::function<void()> onClick;

    explicit TQorCDDBComboBox(const char* name, QWidget* parent = nullptr);

    /// Lists the centres and selects the one of that name, in any letter case, or else the first.
    void FillFromDataSet(const std::string& name);

private:
    /// The user chose a centre.
    void Click();
};

} // namespace emissor::desk::ui
