/*
 * Prepares two things before a note is issued: the lines proposed for its additional information,
 * and the tax codes and rates that the user wants on the items. The lines depend on the emitter's
 * regime, the states of both parties and what the items contain. The tax changes are written into
 * the item rows themselves, so they must be applied before a note is filled from those rows.
 */
#include "desk/rules/issue_preparation.h"

#include "desk/rules/nfe_status.h"
#include "desk/rules/text.h"

#include <algorithm>

namespace emissor::desk {

std::vector<std::string> ProposedInformation(const Parties& parties, const DataSet& items,
                                             std::string_view xmlAddress) {
    // One item with CST 60 is enough to bring the substitution lines in for the whole note;
    // likewise one tyre or tube for the PIS/COFINS line.
    const bool substituted = items.Find("CST_ICMS", "60").has_value();
    const bool tyres = std::ranges::any_of(ColumnTexts(items, "NOME"), IsTyreOrTube);
    // Needs the exact text "NÃO": an emitter with a blank column is not taken as one of the normal
    // regime and gets neither of the lines that depend on it.
    const bool normalRegime = parties.emitter.AsString("SIMPLES") == "NÃO";

    std::vector<std::string> lines;
    if (parties.SimplesEmitter()) {
        lines.emplace_back("DOCUMENTO EMITIDO POR ME OU EPP OPTANTE PELO SIMPLES NACIONAL");
        lines.emplace_back("NÃO GERA DIREITO A CRÉDIDO FISCAL DE ICMS");
    }
    if (normalRegime && parties.EmitterUF() == "RN" && tyres)
        lines.emplace_back("PIS/COFINS PAGO ANTECIPADO CONVENIO 127/02");
    if (normalRegime && parties.RecipientUF() != "RN" && substituted)
        lines.emplace_back("OBS:ICMS DESTACADO PARA FINS DE CREDITO DO ADQUIRENTE");
    if (parties.SimplesEmitter() && parties.RecipientUF() == "CE" && substituted)
        lines.emplace_back("OBS:ICMS POR SUBSTITUIÇÃO TRIBUTARIA, CONFORME DECRETO 30519/2011");
    lines.push_back("Srs.Clientes: Solicitem os .XML das suas NF-e, através do e-mail " + std::string(xmlAddress));
    return lines;
}

void ApplyTaxChanges(DataSet& items, const Parties& parties, const TaxChanges& changes) {
    for (int position = 0; position < items.RecordCount(); ++position) {
        // A change left unset keeps each item's own code. A given one is cut to the code's length,
        // so an entry such as "60 - texto" is stored as "60".
        const auto setCode = [&](std::string_view column, const std::optional<std::string>& entry, int digits) {
            if (entry)
                items.Set(position, column, LeftChars(*entry, digits));
        };
        const auto setRate = [&](std::string_view column, std::optional<core::Currency> rate) {
            if (rate)
                items.Set(position, column, rate->ToDouble());
        };
        // The parties decide which CFOP column this sale uses, and only that one is changed; the
        // same goes for the ICMS rate below.
        setCode(parties.CfopColumn(), changes.cfop, 4);
        setCode("CST_ICMS", changes.cstICMS, 2);
        setCode("CST_IPI", changes.cstIPI, 2);
        setCode("CST_PIS", changes.cstPIS, 2);
        setCode("CST_COFINS", changes.cstCOFINS, 2);
        setRate(parties.IcmsRateColumn(), changes.icmsRate);
        setRate("IPI", changes.ipiRate);
        setRate("PIS", changes.pisRate);
        setRate("COFINS", changes.cofinsRate);
    }
    // Leaves the first item as the current row for whoever reads the items next.
    items.First();
}

} // namespace emissor::desk
