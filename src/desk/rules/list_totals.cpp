#include "desk/rules/list_totals.h"

namespace emissor::desk {
namespace {

struct SummedColumn {
    std::string_view field;
    core::Currency NFeListTotals::*total;
};

constexpr SummedColumn kSummedColumns[] = {
    {"ICMS", &NFeListTotals::icms},         {"ICMS_ST", &NFeListTotals::icmsST},
    {"FRETE", &NFeListTotals::freight},     {"TOTAL_NFE", &NFeListTotals::notes},
    {"DESCONTO", &NFeListTotals::discount}, {"IMP", &NFeListTotals::importTax},
    {"IPI", &NFeListTotals::ipi},           {"COFINS", &NFeListTotals::cofins},
    {"PIS_ST", &NFeListTotals::pisST},      {"COFINS_ST", &NFeListTotals::cofinsST},
    {"SEGURO", &NFeListTotals::insurance},  {"PIS", &NFeListTotals::pis},
    {"ISSQN", &NFeListTotals::issqn},       {"TOTAL_MONOFASICO", &NFeListTotals::singlePhase},
};

void SumByDestination(const DataSet& notes, std::string_view emitterUF, NFeListTotals& totals) {
    const int status = notes.FieldIndex("STATUS");
    const int state = notes.FieldIndex("UF_DESTINO");
    const int person = notes.FieldIndex("PESSOA_F_J");
    const int value = notes.FieldIndex("TOTAL_NFE");
    for (const Row note : notes) {
        if (note.AsString(status) != "AUTORIZADA")
            continue;
        const bool inState = note.AsString(state) == emitterUF;
        if (note.AsString(person) == "F")
            (inState ? totals.inStatePersons : totals.interstatePersons) += AmountOf(note, value);
        else if (note.AsString(person) == "J")
            (inState ? totals.inStateCompanies : totals.interstateCompanies) += AmountOf(note, value);
    }
}

} // namespace

NFeListTotals SumIssuedNFe(const DataSet& notes, std::string_view emitterUF) {
    NFeListTotals totals{.count = notes.RecordCount()};
    for (const auto& [field, total] : kSummedColumns) {
        const int index = notes.FieldIndex(field);
        for (const Row note : notes)
            totals.*total += AmountOf(note, index);
    }
    SumByDestination(notes, emitterUF, totals);
    return totals;
}

} // namespace emissor::desk
