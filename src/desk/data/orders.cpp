/*
 * Builds and runs the queries for open orders, their items and their weight. QueryOrders joins a
 * fixed head, the conditions that the filter asks for, the product restriction and a fixed tail,
 * so each piece must end or begin where its neighbour expects it. User-chosen values travel as
 * named parameters, except the distribution centre, which QuotedSql writes into the text.
 */
#include "desk/data/orders.h"

#include "desk/data/query.h"
#include "desk/rules/text.h"
#include "platform/cell_value.h"
#include "platform/text.h"

namespace emissor::desk {
namespace {

constexpr const char* kOrdersHead = R"(SELECT
PEDIDOS_MESTRE.DATA, PEDIDOS_MESTRE.PEDIDO, PEDIDOS_MESTRE.NUMERO_NFE, PEDIDOS_MESTRE.ORDEM_ENTREGA,
VENDEDORES.CODIGO AS COD_VENDEDOR, VENDEDORES.NOME,
CLIENTES.CODIGO AS COD_CLIENTE, CLIENTES.NOME_RAZAO, CLIENTES.CPF_CNPJ, CLIENTES.RG_IE, CLIENTES.TELEFONE_COMERCIAL,
CLIENTES.CEP, CLIENTES.ENDERECO, CLIENTES.NUMERO, CLIENTES.COMPLEMENTO, CLIENTES.BAIRRO, CLIENTES.UF,
CLIENTES.CIDADE, CLIENTES.COD_CIDADE, CLIENTES.NFE_CUSTO, CLIENTES.COMPLEMENTO, CLIENTES.NUMERO,
PRODUTOS.CD,
SUM(PEDIDOS_PRODUTOS.QUANTIDADE * PEDIDOS_PRODUTOS.VALOR_UNITARIO) AS TOTAL
FROM PEDIDOS_MESTRE, PEDIDOS_PRODUTOS, VENDEDORES, CLIENTES, PRODUTOS
WHERE
(PEDIDOS_MESTRE.PEDIDO = PEDIDOS_PRODUTOS.COD_PEDIDO) AND
(PEDIDOS_MESTRE.COD_VENDEDOR = VENDEDORES.CODIGO) AND
(PEDIDOS_MESTRE.COD_CLIENTE = CLIENTES.CODIGO) AND
(PEDIDOS_PRODUTOS.CODIGO = PRODUTOS.CODIGO) AND
)";

// The numbers are the positions of the 23 columns that stand before SUM in the head; a column
// added there must be added here too.
constexpr const char* kOrdersTail = R"(
GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23
ORDER BY PEDIDOS_MESTRE.DATA)";

constexpr const char* kOrderProducts = R"(SELECT
PEDIDOS_PRODUTOS.CODIGO, PRODUTOS.NOME, PRODUTOS.TIPO, PRODUTOS.FABRICANTE, PRODUTOS.COR,
PEDIDOS_PRODUTOS.QUANTIDADE, PEDIDOS_PRODUTOS.VALOR_UNITARIO,
(PEDIDOS_PRODUTOS.QUANTIDADE * PEDIDOS_PRODUTOS.VALOR_UNITARIO) AS TOTAL,
PRODUTOS.CFOP_DENTRO_UF, PRODUTOS.CFOP_FORA_UF,
PRODUTOS.CST_ICMS, PRODUTOS.CST_IPI, PRODUTOS.CST_PIS, PRODUTOS.CST_COFINS,
PRODUTOS.ICMS_FUF_CNPJ, PRODUTOS.ICMS_FUF_CPF, PRODUTOS.ICMS_DUF_CNPJ, PRODUTOS.ICMS_DUF_CPF,
PRODUTOS.IPI, PRODUTOS.PIS, PRODUTOS.COFINS, PRODUTOS.ORIGEM_PRODUTO, PRODUTOS.UNIDADE, PRODUTOS.NCM,
PEDIDOS_PRODUTOS.CAT, PRODUTOS.ICMS_ST, PEDIDOS_PRODUTOS.SEQUENCIA, PEDIDOS_PRODUTOS.CODIGO_REFERENCIA,
PRODUTOS.FILO, PRODUTOS.CUSTO_FILIAL, PRODUTOS.EAN, PRODUTOS.CD
FROM PEDIDOS_PRODUTOS, PRODUTOS
WHERE (PEDIDOS_PRODUTOS.COD_PEDIDO =:xPEDIDO) AND (PEDIDOS_PRODUTOS.CODIGO = PRODUTOS.CODIGO)
ORDER BY PRODUTOS.NOME,  PRODUTOS.FABRICANTE, PRODUTOS.TIPO, PRODUTOS.COR)";

// Left open at the unit: OrderWeight appends the quoted unit and the closing bracket.
constexpr const char* kWeightInUnit =
    "select sum(pedidos_produtos.quantidade * produtos.peso) as pesoliquido from produtos, pedidos_produtos "
    "where pedidos_produtos.codigo_referencia = produtos.codigo_referencia "
    "and (pedidos_produtos.cod_pedido = :xPEDIDO) and (Upper(unidadepeso) = ";

// The emitter's entry in the map goes before the distribution centre, and an emitter text with
// "IMPORTADORA" overrides the mapped centre. The result begins with AND because it follows the
// BAIXADO condition.
std::string ProductRestriction(const OrderFilter& filter) {
    const auto ofCentre = [](std::string_view code) { return "AND (PRODUTOS.CD = " + QuotedSql(code) + ")"; };
    const auto listed = filter.productCDByEmitter.find(EmitterNameFromComboText(filter.emitterEntry));
    if (listed != filter.productCDByEmitter.end())
        return ofCentre(platform::Contains(filter.emitterEntry, "IMPORTADORA") ? "IMPORTADORA" : listed->second);
    if (filter.distributionCentre == "TESSALY")
        return ofCentre("TESSALY");
    return "AND (PEDIDOS_PRODUTOS.CODIGO_REFERENCIA < 5000000)";
}

} // namespace

DataSet QueryOrders(TQorIBDatabase& database, const OrderFilter& filter) {
    Statement query{kOrdersHead};
    // An order asked for by number must still be open and pass the product restriction, or no row
    // comes back.
    if (filter.order != 0) {
        query.sql += "(PEDIDOS_MESTRE.PEDIDO =:xPEDIDO) AND\n";
        query.parameters = {{"xPEDIDO", filter.order}};
    } else {
        query.parameters = {{"xDATA1", filter.from.DatePart()}, {"xDATA2", filter.to.DatePart()}};
        if (const std::string_view seller = filter.sellerEntry; !seller.empty() && seller != "TODOS") {
            query.sql += "(PEDIDOS_MESTRE.COD_VENDEDOR =:xCOD_VENDEDOR) AND\n";
            // The entry starts with the seller's code, so "12 NOME" gives 12; without a blank the
            // whole text is converted.
            query.parameters.push_back({"xCOD_VENDEDOR", platform::CellToInteger(seller.substr(0, seller.find(' ')))});
        }
        query.sql += "(PEDIDOS_MESTRE.DATA BETWEEN :xDATA1 AND :xDATA2) AND\n";
    }
    query.sql += "(PEDIDOS_MESTRE.BAIXADO = 'NÃO')\n" + ProductRestriction(filter) + kOrdersTail;
    return Select(database, query);
}

DataSet LoadOrderProducts(TQorIBDatabase& database, std::int64_t order) {
    return Select(database, {kOrderProducts, {{"xPEDIDO", order}}});
}

double OrderWeight(const TQorIBDatabase& database, std::int64_t order) {
    const auto sumIn = [&](std::string_view unit) {
        return SqlFloatValue(database, {kWeightInUnit + QuotedSql(unit) + ")", {{"xPEDIDO", order}}});
    };
    // Grams are turned into kilograms: 1500 in "G" and 2 in "KG" give 3.5. Products in another
    // unit add nothing, and each of the two sums opens its own connection.
    return sumIn("G") / 1000 + sumIn("KG");
}

} // namespace emissor::desk
