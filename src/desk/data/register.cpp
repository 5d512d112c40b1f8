/*
 * Looks up single values in CLIENTES and PRODUTOS and updates one column of CLIENTES. The lookups
 * go through SqlStringValue, which opens a connection for each call, so they are costly inside a
 * loop.
 */
#include "desk/data/register.h"

#include "desk/data/query.h"

namespace emissor::desk {

std::string CustomerDocument(TQorIBDatabase& database, std::int64_t code) {
    return SqlStringValue(database, {"select cpf_cnpj from clientes where codigo =:xcodigo", {{"xcodigo", code}}});
}

std::string CustomerMailAddress(TQorIBDatabase& database, const std::string& document) {
    return SqlStringValue(database,
                          {"select e_mail from clientes where cpf_cnpj =:xcpf_cnpj", {{"xcpf_cnpj", document}}});
}

void StoreEstablishmentType(TQorIBDatabase& database, const std::string& document, const std::string& type) {
    // Runs on the caller's own connection, unlike the lookups, and commits by itself; a document
    // that matches no customer raises no error.
    ExecuteTogether(database, {{"update clientes set tipo_estabelecimento =:xtipo_estabelecimento where (cpf_cnpj "
                                "=:xcpf_cnpj)",
                                {{"xtipo_estabelecimento", type}, {"xcpf_cnpj", document}}}});
}

std::string ProductFamilyOf(const TQorIBDatabase& database, std::int64_t code) {
    return SqlStringValue(database, {"select filo from produtos where codigo =:xcodigo", {{"xcodigo", code}}});
}

} // namespace emissor::desk
