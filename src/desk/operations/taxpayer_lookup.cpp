/*
 * Both entries end in the same modal lookup dialog, filled with a document and given the database
 * to work on. The order entry finds the document through the customer's code, while the list entry
 * takes it from each row and waits for one dialog to close before opening the next.
 */
#include "desk/operations/taxpayer_lookup.h"

#include "desk/data/register.h"
#include "desk/ui/form_consulta_cnpj.h"
#include "platform/text.h"

#include <QLineEdit>

namespace emissor::desk {
namespace {

void ShowDialog(TQorIBDatabase& database, const std::string& document, QWidget* parent) {
    ui::TFormConsultaCNPJ dialog(parent);
    dialog.TargetDatabase = &database;
    dialog.ECNPJ->setText(QString::fromStdString(document));
    dialog.exec();
}

} // namespace

void LookUpOrderCustomer(TQorIBDatabase& database, const DataSet& orders, QWidget* parent) {
    // An empty list has no current row to take the customer from.
    if (orders.IsEmpty())
        return;
    const std::string document = CustomerDocument(database, orders.Current().AsInteger("COD_CLIENTE"));
    ShowDialog(database, document, parent);
}

void UpdateCustomerRegistrations(TQorIBDatabase& database, const DataSet& issuedNotes, QWidget* parent) {
    if (!issuedNotes.IsOpen())
        return;
    for (const Row note : issuedNotes) {
        const std::string cnpj = note.AsString("CNPJ");
        // A document needs at least 14 characters, the length of a CNPJ in digits, so an 11-digit
        // CPF is passed over, as is a row whose type is already filled.
        if (platform::CharCount(cnpj) > 13 && note.AsString("TIPO_ESTABELECIMENTO").empty())
            ShowDialog(database, cnpj, parent);
    }
}

} // namespace emissor::desk
