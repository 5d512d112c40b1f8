// The host's register of customers and products: what the desk reads of a customer and a product, and the one
// column of a customer that it writes.
#pragma once

#include "desk/data/database.h"

namespace emissor::desk {

/// The CNPJ or CPF of the customer of that code; empty when there is none.
std::string CustomerDocument(TQorIBDatabase& database, std::int64_t code);
/// The mail address of the customer of that CNPJ or CPF; empty when there is none.
std::string CustomerMailAddress(TQorIBDatabase& database, const std::string& document);
/// Writes the establishment type into every customer of that document, as it stands in CLIENTES.CPF_CNPJ.
void StoreEstablishmentType(TQorIBDatabase& database, const std::string& document, const std::string& type);

/// The family (PRODUTOS.FILO) of the product of that code; empty when there is none.
std::string ProductFamilyOf(const TQorIBDatabase& database, std::int64_t code);

} // namespace emissor::desk
