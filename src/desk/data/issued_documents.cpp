/*
 * Builds and runs the queries behind the lists of issued notes and manifests. IssuedNFeStatement
 * starts from fixed conditions, adds one for each option that narrows the list, and ends with the
 * order. Dates and the firm's name travel as parameters, while the drop-down texts are quoted into
 * the SQL.
 */
#include "desk/data/issued_documents.h"

#include "desk/data/query.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace emissor::desk {
namespace {

struct Choice {
    bool checked;
    std::string_view value;
};

// With only the first and last status ticked, the result is "(NFE.STATUS = 'AUTORIZADA') OR
// (NFE.STATUS = 'OUTRO')". With nothing ticked, "1 = 0" matches no row. The caller must put
// parentheses around the result, because AND binds tighter than OR.
std::string AnyOf(std::string_view column, std::initializer_list<Choice> choices) {
    std::vector<std::string> alternatives;
    for (const auto& [checked, value] : choices)
        if (checked)
            alternatives.push_back(fmt::format("({} = {})", column, QuotedSql(value)));
    return alternatives.empty() ? "1 = 0" : platform::Join(alternatives, " OR ");
}

} // namespace

// The join drops a note whose CNPJ matches no active customer.
Statement IssuedNFeStatement(const NFeFilter& filter) {
    std::string sql =
        fmt::format("SELECT DISTINCT NFE.*, CLIENTES.NOME_RAZAO, CLIENTES.COD_CIDADE, CLIENTES.CIDADE, CLIENTES.UF, "
                    "CLIENTES.TIPO_ESTABELECIMENTO FROM NFE, CLIENTES\nWHERE\n"
                    "(NFE.CNPJ = CLIENTES.CPF_CNPJ) AND (CLIENTES.ATIVO = 'SIM') AND\n"
                    "(NFE.DATA_EMISSAO BETWEEN :xDATA1 AND :xDATA2) AND ({}) AND ({}) AND (NFE.EMITENTE =:xEMITENTE)\n",
                    AnyOf("NFE.STATUS", {{filter.authorised, "AUTORIZADA"},
                                         {filter.rejected, "REJEITADA"},
                                         {filter.cancelled, "CANCELADA"},
                                         {filter.other, "OUTRO"}}),
                    AnyOf("NFE.E_S", {{filter.entries, "E"}, {filter.exits, "S"}}));
    if (filter.person == "FISICA")
        sql += " AND (NFE.PESSOA_F_J = 'F')";
    if (filter.person == "JURIDICA")
        sql += " AND (NFE.PESSOA_F_J = 'J')";
    // A note with CFOP 5102 passes here and one with 6102 passes the next test. Codes below 5000
    // pass neither, so both choices leave them out.
    if (filter.destination == "INTERNAS")
        sql += " AND (NFE.CFOP BETWEEN 5000 AND 5999)";
    if (filter.destination == "INTERESTADUAIS")
        sql += " AND (NFE.CFOP BETWEEN 6000 AND 6999)";
    // Only the column is put in upper case, so the purpose must already be.
    if (filter.purpose != "TODAS")
        sql += " AND (UPPER(NFE.TIPO) = " + QuotedSql(filter.purpose) + ")";
    if (filter.establishment != "TODOS")
        sql += " AND (CLIENTES.TIPO_ESTABELECIMENTO = " + QuotedSql(filter.establishment) + ")";
    // Inserted as it stands, so it has to begin with its own AND, and it must come before the
    // ORDER BY.
    sql += filter.selectionCondition;
    sql += filter.orderByStatus ? "\nORDER BY NFE.STATUS, NFE.NUMERO" : "\nORDER BY NFE.NUMERO";
    // Both ends lose their time of day, and BETWEEN includes them both.
    return {sql,
            {{"xDATA1", filter.from.DatePart()}, {"xDATA2", filter.to.DatePart()}, {"xEMITENTE", filter.legalName}}};
}

DataSet QueryIssuedNFe(TQorIBDatabase& database, const NFeFilter& filter) {
    return Select(database, IssuedNFeStatement(filter));
}

// The status is spelled AUTORIZADO here, but AUTORIZADA for the notes above.
DataSet QueryIssuedMDFe(TQorIBDatabase& database, const std::string& legalName) {
    return Select(database, {"SELECT * FROM MDFE WHERE ((STATUS = 'AUTORIZADO') OR (STATUS = 'OUTRO')) AND "
                             "(EMITENTE =:xEMITENTE) ORDER BY NUMERO, DATA_EMISSAO",
                             {{"xEMITENTE", legalName}}});
}

} // namespace emissor::desk
