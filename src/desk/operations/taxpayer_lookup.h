// "Consultar CPF/CNPJ" and "Atualizar Cadastros": a customer's data in the taxpayer registry, and whether it is a
// wholesaler or a retailer.
#pragma once

#include "desk/data/database.h"
#include "desk/rules/rows.h"

class QWidget;

namespace emissor::desk {

/// The button: the lookup dialog for the customer of the selected order.
void LookUpOrderCustomer(TQorIBDatabase& database, const DataSet& orders, QWidget* parent);
/// The menu entry: one dialog after another for each company of the list that has no establishment type yet.
void UpdateCustomerRegistrations(TQorIBDatabase& database, const DataSet& issuedNotes, QWidget* parent);

} // namespace emissor::desk
