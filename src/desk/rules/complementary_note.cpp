/*
 * Makes up an order, its single item and the issue choices, so that a complementary note can go
 * through the same builder as a sale. The recipient and the transport are copied from the original
 * note, while its number, key and total come from the issued row. The order and the item are
 * one-row data sets whose column names and kinds must match what the builder reads, so a renamed
 * column or a changed literal here can break the issue.
 */
#include "desk/rules/complementary_note.h"

#include "core/nfe/nfe.h"
#include "platform/text.h"

namespace emissor::desk {
namespace {

using platform::CellValue;
using platform::FieldKind;

/// A data set of one row, whose fields take their kinds from the values.
DataSet SingleRow(std::initializer_list<std::pair<std::string_view, CellValue>> values) {
    // The kind of each column follows the C++ type of its value: text gives Text, a 64-bit integer
    // gives Integer, and whatever else gives Float. So 0 and 0.0 are not interchangeable in the
    // lists below: TOTAL is written 0.0 to be a Float column, PEDIDO 0 to be an Integer one.
    std::vector<platform::Field> fields;
    for (const auto& [name, value] : values) {
        const bool text = std::holds_alternative<std::string_view>(value);
        const bool integer = std::holds_alternative<std::int64_t>(value);
        fields.push_back({std::string(name), text ? FieldKind::Text : integer ? FieldKind::Integer : FieldKind::Float});
    }
    DataSet row(std::move(fields));
    // Text values are views, some of them on temporaries such as the CEP made by std::to_string,
    // which die when the caller's statement ends. The row must therefore hold its own text by the
    // time it is returned.
    row.Append(values);
    return row;
}

DataSet OrderOf(const core::TDest& recipient, core::TDateTime today) {
    const core::TEndereco& address = recipient.EnderDest;
    // The order number, the seller and the customer code are 0 and the texts without a source are
    // empty, since no stored order stands behind this row. The date loses its time of day.
    return SingleRow({
        {"DATA", today.DatePart().ToDays()},
        {"PEDIDO", 0},
        {"NUMERO_NFE", 0},
        {"ORDEM_ENTREGA", ""},
        {"COD_VENDEDOR", 0},
        {"NOME", ""},
        {"COD_CLIENTE", 0},
        {"NOME_RAZAO", recipient.xNome},
        {"CPF_CNPJ", recipient.CNPJCPF},
        {"RG_IE", recipient.IE},
        {"TELEFONE_COMERCIAL", address.fone},
        {"CEP", std::to_string(address.CEP)},
        {"ENDERECO", address.xLgr},
        {"NUMERO", address.nro},
        {"COMPLEMENTO", address.xCpl},
        {"BAIRRO", address.xBairro},
        {"UF", address.UF},
        {"CIDADE", address.xMun},
        {"COD_CIDADE", address.cMun},
        {"NFE_CUSTO", "NÃO"},
        {"TOTAL", 0.0},
    });
}

DataSet ItemsOf(const core::TNFe& original, const Row& issued) {
    // With a quantity of 1, the original's total serves as both unit price and line total: a note
    // of 1500.00 gives one unit at 1500.00.
    const double value = issued.AsFloat("TOTAL_NFE");
    // The NCM is that of the original's first item, or empty when it has none. Both CFOP columns
    // are filled, 5403 for inside the state and 6403 for outside, as are the ICMS rates for each
    // kind of recipient.
    return SingleRow({
        {"CODIGO", 1},
        {"CODIGO_REFERENCIA", 1},
        {"SEQUENCIA", 1},
        {"NOME", "NOTA COMPLEMENTAR À NOTA FISCAL Nº " + issued.AsString("NUMERO")},
        {"TIPO", ""},
        {"FABRICANTE", ""},
        {"COR", ""},
        {"FILO", ""},
        {"EAN", ""},
        {"NCM", original.Det.empty() ? "" : original.Det.front().Prod.NCM},
        {"UNIDADE", "UN"},
        {"ORIGEM_PRODUTO", 0},
        {"QUANTIDADE", 1},
        {"VALOR_UNITARIO", value},
        {"TOTAL", value},
        {"CUSTO_FILIAL", 0.0},
        {"CAT", 100.0},
        {"CFOP_DENTRO_UF", 5403},
        {"CFOP_FORA_UF", 6403},
        {"CST_ICMS", "90"},
        {"CST_IPI", ""},
        {"CST_PIS", "99"},
        {"CST_COFINS", "99"},
        {"ICMS_FUF_CNPJ", 12.0},
        {"ICMS_FUF_CPF", 17.0},
        {"ICMS_DUF_CNPJ", 17.0},
        {"ICMS_DUF_CPF", 17.0},
        {"ICMS_ST", 0.0},
        {"IPI", 0.0},
        {"PIS", 0.0},
        {"COFINS", 0.0},
    });
}

IssueChoices ChoicesOf(const core::TTransp& transport, const Row& issued) {
    // An original without volumes gives a default one, so front() is never called on an empty
    // list. When there are several, only the first is carried over.
    const auto volume = transport.Vol.empty() ? core::TVolCollectionItem() : transport.Vol.front();
    // The freight index is 1 when the recipient pays and 0 for every other mode of the original.
    // The referenced key ties the new note to the one that it completes.
    return {.operationNature = "NOTA COMPLEMENTAR",
            .transporter = transport.Transporta.xNome,
            .plate = transport.veicTransp.placa,
            .plateUF = transport.veicTransp.UF,
            .transporterDocument = transport.Transporta.CNPJCPF,
            .species = volume.esp,
            .brand = volume.marca,
            .numbering = volume.nVol,
            .referencedKey = issued.AsString("CHAVE"),
            .purposeIndex = kComplementaryPurpose,
            .freightIndex = transport.modFrete == core::mfContaDestinatario ? 1 : 0,
            .volumes = volume.qVol,
            .information = {"NOTA FISCAL COMPLEMENTAR À NOTA FISCAL Nº " + issued.AsString("NUMERO"),
                            "NOTA EMITIDA EM CONFORMIDADE COM O ARTIGO 7º DECRETO 30.519/2011."}};
}

} // namespace

bool AllowsComplementaryNote(const Row& issued) {
    // Blank or unreadable text becomes 0 and is refused. 6102 is accepted, 5102 is not.
    const auto cfop = platform::ParseInteger(issued.AsString("CFOP")).value_or(0);
    return cfop >= 6000 && cfop <= 6999;
}

ComplementaryOrder MakeComplementaryOrder(const core::TNFe& original, const Row& issued, core::TDateTime today) {
    return {OrderOf(original.Dest, today), ItemsOf(original, issued), ChoicesOf(original.Transp, issued)};
}

} // namespace emissor::desk
