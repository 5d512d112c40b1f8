// Two saddles at 50,00, sold by a firm in Natal to a company in Mossoró. Tests change what they are about.
#pragma once

#include "core/nfe/nfe.h"
#include "desk/rules/nfe_builder.h"
#include "platform/text.h"

namespace emissor::desk {

/// Sets fields of the last row from a text such as "UF=CE;SIMPLES=SIM".
inline void Change(DataSet& rows, std::string_view assignments) {
    // Needs at least one row. Values cannot contain ';' or '=', since a piece that does not split
    // into exactly two parts is skipped without notice. An empty text therefore changes nothing,
    // which table tests use for "as the sample has it".
    for (const std::string& assignment : platform::Split(assignments, ';'))
        if (const auto parts = platform::Split(assignment, '='); parts.size() == 2)
            rows.Set(rows.RecordCount() - 1, parts[0], parts[1]);
}

/// One row of text fields, from such a text.
inline DataSet RowOf(std::string_view assignments) {
    // The text is read twice: first for the field names, which the DataSet needs when it is made,
    // then for the values. The row must be appended before Change, which writes to the last row.
    std::vector<platform::Field> fields;
    for (const std::string& assignment : platform::Split(assignments, ';'))
        fields.push_back({platform::Split(assignment, '=').front()});
    DataSet rows(fields);
    rows.Append();
    Change(rows, assignments);
    return rows;
}

// The emitter and the order have one row each, while items grows with AddItem. Both parties are in
// Rio Grande do Norte, so the sale stays inside the state until a test changes a UF.
struct SampleSale {
    static constexpr std::string_view kItem =
        "CODIGO=104;CODIGO_REFERENCIA=14;NOME=SELIM;TIPO=MOLAS;FABRICANTE=CONFORTO;COR=PT;EAN=2000000001043;"
        "NCM=87149500;UNIDADE=UN;QUANTIDADE=2;VALOR_UNITARIO=50;CUSTO_FILIAL=30;CAT=80;ORIGEM_PRODUTO=0;"
        "CFOP_DENTRO_UF=5102;CFOP_FORA_UF=6404;CST_ICMS=00;ICMS_DUF_CNPJ=17;ICMS_DUF_CPF=18;ICMS_FUF_CNPJ=11;"
        "ICMS_FUF_CPF=19;CST_IPI=53;IPI=0;CST_PIS=01;PIS=1.65;CST_COFINS=01;COFINS=7.6";

    DataSet emitter = RowOf("RAZAO=ATLANTICO LTDA;FANTASIA=ATLANTICO;CNPJ=11.222.333/0001-81;IE=20.040.040-1;"
                            "ENDERECO=AV. BANDEIRA;NUMERO=80;COMPLEMENTO=;BAIRRO=ALECRIM;CEP=59031-200;CIDADE=NATAL;"
                            "COD_CIDADE=2408102;UF=RN;TELEFONE=8432130450;SIMPLES=NÃO");
    DataSet order =
        RowOf("NOME_RAZAO=CICLO OESTE;CPF_CNPJ=11.444.777/0001-61;RG_IE=;ENDERECO=RUA A;NUMERO=87;"
              "COMPLEMENTO=;BAIRRO=CENTRO;CEP=;CIDADE=MOSSORO;COD_CIDADE=2408003;UF=RN;TELEFONE_COMERCIAL=");
    DataSet items = RowOf(kItem);
    IssueChoices choices{.operationNature = "VENDA", .number = 4871};
    // A fixed clock keeps the dates on the note the same on every run.
    IssueContext context{.now = core::TDateTime::From({2015, 3, 9, 14, 30}), .hostVersion = "1.2"};

    Parties Between() const { return {emitter.Current(), order.Current()}; }

    // The new row gets all the sample's values before the changes, so the text names only what
    // differs. It is then the last row, and a later Change on items goes to it.
    void AddItem(std::string_view changes) {
        items.Append();
        Change(items, kItem);
        Change(items, changes);
    }

    // Builds a new note from the present rows on each call, so a test can change the sale and ask
    // again. An exception from the builder reaches the caller.
    core::TNFe Note() const {
        core::TNFe nfe;
        FillNFeFromOrder(nfe, Between(), items, choices, context);
        return nfe;
    }
};

} // namespace emissor::desk
