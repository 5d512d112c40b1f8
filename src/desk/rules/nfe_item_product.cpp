#include "desk/rules/nfe_item.h"

#include "desk/rules/text.h"
#include "platform/text.h"

#include <fmt/format.h>

#include <algorithm>

namespace emissor::desk {
namespace {

using core::Currency;
using core::MulDiv;

constexpr int kBranchPercent = 60;

std::string ProductName(const Row& row) {
    const std::string head = row.AsString("NOME") + "-" + row.AsString("TIPO") + "-";
    const std::int64_t millions = row.AsInteger("CODIGO") / 1'000'000;
    if (millions < 5)
        return head + row.AsString("COR");
    const std::string name = LeftChars(head + row.AsString("FABRICANTE") + "-" + row.AsString("COR"), 38);
    return PadText(' ', 'D', fmt::format("{}(P{}0)", name, std::min<std::int64_t>(millions, 9)), 43);
}

Currency InvoicedPrice(const Row& row, const IssueChoices& choices) {
    if (choices.branchNote)
        return MulDiv(AmountOf(row, "CUSTO_FILIAL"), kBranchPercent, 100, 2);
    const Currency cat = AmountOf(row, "CAT");
    return MulDiv(AmountOf(row, "VALOR_UNITARIO"), choices.emitterCAT && cat > 0 ? cat : 100, 100, 2);
}

/// price × 100 ÷ (100 + rate) + 0.003 ÷ quantity, over one denominator so that it is rounded only once.
Currency NetOfTaxes(Currency price, Currency rate, Currency quantity) {
    const auto times = [](Currency a, Currency b) { return MulDiv(a, b, 1, 4); };
    const Currency gross = rate + 100;
    const Currency thousandths = times(times(price, quantity), 100'000) + times(gross, 3);
    return MulDiv(thousandths, 1, times(times(gross, quantity), 1000), 2);
}

} // namespace

void FillProduct(core::TProd& product, const Row& row, const Parties& parties, const IssueChoices& choices) {
    const Currency quantity = IntegerOf(row, "QUANTIDADE");
    if (quantity == 0)
        throw EOrderError(fmt::format("O item {} ({} - {}) está com a quantidade zerada", product.nItem,
                                      row.AsString("CODIGO"), row.AsString("NOME")));
    product.cProd = row.AsString("CODIGO_REFERENCIA");
    product.cEAN = row.AsString("EAN");
    product.xProd = ProductName(row);
    product.NCM = row.AsString("NCM");
    product.CFOP = std::to_string(row.AsInteger(parties.CfopColumn()));
    product.uCom = product.uTrib = row.AsString("UNIDADE");
    product.qCom = product.qTrib = quantity;

    Currency price = InvoicedPrice(row, choices);
    if (choices.discountPercent > 0)
        product.vDesc = MulDiv(MulDiv(price, quantity, 1, 2), choices.discountPercent, 100, 2);
    if (const Currency included = AmountOf(row, "IPI") + SubstitutionRate(row, parties); included > 0)
        price = NetOfTaxes(price, included, quantity);
    product.vUnCom = product.vUnTrib = price.ToDouble();
    product.vProd = MulDiv(price, quantity, 1, 2) - product.vDesc;
}

} // namespace emissor::desk
