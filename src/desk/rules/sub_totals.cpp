/*
 * Adds up notes item by item and writes the sums as one message. Add is called once for each note
 * and only ever increases the totals, so a fresh count needs a fresh SubTotals. One item may count
 * in several totals, which therefore do not add up to one another.
 */
#include "desk/rules/sub_totals.h"

#include "desk/rules/text.h"
#include "platform/text.h"

namespace emissor::desk {
namespace {

/// What a note carries when goods bought with the tax withheld are resold as taxed in full.
constexpr const char* kCreditNote = "OBS:ICMS DESTACADO PARA FINS DE CREDITO DO ADQUIRENTE";

// Gives a reference, so that the caller adds straight into the chosen total.
core::Currency& RecipientTotal(ByRecipient& totals, bool inState, bool person) {
    if (inState)
        return person ? totals.inStatePerson : totals.inStateCompany;
    return person ? totals.interstatePerson : totals.interstateCompany;
}

} // namespace

void SubTotals::Add(const SubTotalNote& note, const ProductFamily& family) {
    // The remark belongs to the note, not to an item, so it is looked up once for all of them.
    const bool reclassifies = platform::Contains(note.nfe.InfAdic.infCpl, kCreditNote);
    for (const core::TDetCollectionItem& item : note.nfe.Det) {
        const core::TProd& product = item.Prod;
        const core::TImposto& taxes = item.Imposto;
        // Only the PIS situation is read; items under any situation but 01 and 04 enter neither
        // pair of totals.
        if (taxes.PIS.CST == core::pis01) {
            pisBase01 += taxes.PIS.vBC;
            products01 += product.vProd;
        } else if (taxes.PIS.CST == core::pis04) {
            pisBase04 += taxes.PIS.vBC;
            products04 += product.vProd;
        }
        // Asked for every item, even one that the recipient split will skip, so a raise can come
        // from any note. What was added before it stays in the totals.
        const std::string itemFamily = family(product.cProd);
        // Sales are counted with IPI: 100.00 of goods with 10.00 of IPI add 110.00 here but 100.00
        // to the product totals.
        const core::Currency value = product.vProd + taxes.IPI.vIPI;
        if (product.CFOP == "5102" && taxes.ICMS.orig == core::oeEstrangeiraImportacaoDireta)
            importedInState += value;
        // All three signs are needed, since an ordinary sale to another state also carries 6102
        // with cst00.
        if (product.CFOP == "6102" && taxes.ICMS.CST == core::cst00 && reclassifies) {
            reclassifiedValue += value;
            reclassifiedBase += product.vProd;
            reclassifiedIcms += taxes.ICMS.vICMS;
        }
        // Skips only the split by recipient; the totals above already hold the item.
        if (note.person != "F" && note.person != "J")
            continue;
        // Every family other than B and K, an empty one included, is counted with the motorcycles.
        ByRecipient& byFamily = itemFamily == "B" || itemFamily == "K" ? bicycles : motorcycles;
        // The state is compared exactly, so "rn" would fall among the interstate sales.
        RecipientTotal(byFamily, note.destination == "RN", note.person == "F") += value;
    }
}

std::string SubTotals::Message() const {
    const std::string rule(28, '-');
    const auto line = [](const char* caption, core::Currency value) { return caption + FormatAmount(value); };
    const auto family = [&](const char* name, const ByRecipient& totals) {
        return std::vector<std::string>{
            name, line("Dentro UF(CPF): ", totals.inStatePerson), line("Dentro UF(CNPJ): ", totals.inStateCompany),
            line("Fora UF(CPF): ", totals.interstatePerson), line("Fora UF(CNPJ): ", totals.interstateCompany)};
    };
    std::vector<std::string> lines = family("BICICLETAS:", bicycles);
    lines.push_back(rule);
    for (std::string& one : family("MOTOS:", motorcycles))
        lines.push_back(std::move(one));
    // The elements of an initializer list are const, so each is copied into the loop variable, and
    // that copy is then moved.
    for (std::string one :
         {std::string(), rule, line("Base PIS/COFINS 01: ", pisBase01), line("Base PIS/COFINS 04: ", pisBase04),
          line("Valor Produto 01: ", products01), line("Valor Produto 04: ", products04), rule,
          line("Venda 60/6404 como 00/6102: ", reclassifiedValue),
          line("Base de Cálculo 60/6404 como 00/6102: ", reclassifiedBase),
          line("ICMS 60/6404 como 00/6102: ", reclassifiedIcms), rule,
          line("Vendas Internas (Importados): ", importedInState)})
        lines.push_back(std::move(one));
    return platform::Join(lines, "\r");
}

} // namespace emissor::desk
