/*
 * Writes the product details that only certain goods carry: vehicles, medicine batches, weapons
 * and fuel. Each public writer may be called for any product and writes nothing when its key data
 * is absent. Once a group is open, most of its fields are mandatory, so half-filled data shows up
 * in the result. Fuel is the involved case, because its ICMS groups and the place of the
 * consumption state change with the layout.
 */
#include "core/nfe/writing/groups.h"

#include "core/states.h"

namespace emissor::core::writing {
namespace {

// Serves both fuel forms: inside ICMSCons in the older one, directly under comb in the newer. The
// state is handed to the writer before it is checked, so an unknown one is reported, not held
// back.
void WriteStateOfConsumption(Output& out, const std::string& state) {
    constexpr std::string_view kDescription = "Sigla da UF de consumo";
    out.Text("L120", "UFCons", 2, 2, kRequired, state, kDescription);
    if (!IsValidUFSigla(state))
        out.gerador.AddAlert("L120", "UFcons", kDescription, kAlertInvalid);
}

void WriteCIDE(Output& out, const TCIDE& cide) {
    // One positive value is enough for the group, and the other two then go along as mandatory
    // fields. With vCIDE 5 alone, qBCProd and vAliqProd are passed on as zero.
    if (cide.qBCProd <= 0 && cide.vAliqProd <= 0 && cide.vCIDE <= 0)
        return;
    out.Open("CIDE", "L105");
    out.Field(fkDec4, "L106", "qBCProd", 1, 16, kRequired, cide.qBCProd, "BC da CIDE");
    out.Field(fkDec4, "L107", "vAliqProd", 1, 15, kRequired, cide.vAliqProd, "Valor da alíquota (em reais)");
    out.Amount("L108", "vCIDE", kRequired, cide.vCIDE, "Valor da CIDE");
    out.Close("CIDE");
}

// Unlike its two siblings it has no test of its own: the caller has already found a positive
// amount in at least one of the three ICMS groups. With only vICMSSTDest at 10, this group is
// still opened, with zero amounts, ahead of ICMSInter.
void WriteICMSComb(Output& out, const TICMSComb& icms) {
    out.Open("ICMSComb", "L109");
    out.Amount("L110", "vBCICMS", kRequired, icms.vBCICMS, "BC do ICMS");
    out.Amount("L111", "vICMS", kRequired, icms.vICMS, "Valor do ICMS");
    out.Amount("L112", "vBCICMSST", kRequired, icms.vBCICMSST, "BC do ICMS ST retido");
    out.Amount("L113", "vICMSST", kRequired, icms.vICMSST, "Valor do ICMS Substituição Tributaria");
    out.Close("ICMSComb");
}

void WriteICMSInter(Output& out, const TICMSInter& icms) {
    if (icms.vBCICMSSTDest <= 0 && icms.vICMSSTDest <= 0)
        return;
    out.Open("ICMSInter", "L114");
    out.Amount("L115", "vBCICMSSTDest", kRequired, icms.vBCICMSSTDest, "BC do ICMS ST da UF de destino");
    out.Amount("L116", "vICMSSTDest", kRequired, icms.vICMSSTDest,
               "Valor do ICMS Substituição Tributaria da UF de Destino");
    out.Close("ICMSInter");
}

void WriteICMSCons(Output& out, const TICMSCons& icms) {
    // A filled state is enough for this group, even with both amounts at zero.
    if (icms.vBCICMSSTCons <= 0 && icms.vICMSSTCons <= 0 && !IsFilled(icms.UFcons))
        return;
    out.Open("ICMSCons", "L117");
    out.Amount("L118", "vBCICMSSTCons", kRequired, icms.vBCICMSSTCons, "Valor do ICMS ST da UF de consumo");
    out.Amount("L119", "vICMSSTCons", kRequired, icms.vICMSSTCons,
               "Valor do ICMS Substituição Tributaria da UF de Consumo");
    WriteStateOfConsumption(out, icms.UFcons);
    out.Close("ICMSCons");
}

// Looks at the eight ICMS amounts and nothing else. A consumption state or CIDE values do not
// count, so a fuel with just those takes the form that has no ICMS groups.
bool HasFuelICMS(const TComb& comb) {
    return comb.ICMS.vBCICMS > 0 || comb.ICMS.vICMS > 0 || comb.ICMS.vBCICMSST > 0 || comb.ICMS.vICMSST > 0 ||
           comb.ICMSInter.vBCICMSSTDest > 0 || comb.ICMSInter.vICMSSTDest > 0 || comb.ICMSCons.vBCICMSSTCons > 0 ||
           comb.ICMSCons.vICMSSTCons > 0;
}

} // namespace

void WriteVeicProd(Output& out, const TveicProd& vehicle) {
    // The chassis number decides: when it is blank, no other vehicle field is written.
    if (!IsFilled(vehicle.chassi))
        return;
    out.Open("veicProd", "J01");
    out.Text("J02", "tpOp", 1, 1, kRequired, TipoOperacaoToCode(vehicle.tpOP), "Tipo da operação");
    out.Text("J03", "chassi", 17, 17, kRequired, vehicle.chassi, "Número do chassi");
    out.Text("J04", "cCor", 4, 4, kRequired, vehicle.cCor, "Cor do Veículo");
    out.Text("J05", "xCor", 1, 40, kRequired, vehicle.xCor, "Descrição da Cor");
    out.Text("J06", "pot", 4, 4, kRequired, vehicle.pot, "Potência Motor");
    // The tag was renamed with layout 2.00 while the id J07 stayed the same. The same holds for
    // CMT and CMKG under J13.
    out.Text("J07", out.from200 ? "cilin" : "CM3", 4, 4, kRequired, vehicle.Cilin, "Cilindradas");
    out.Text("J08", "pesoL", 0, 9, kRequired, vehicle.pesoL, "Peso Líquido (em kg)");
    out.Text("J09", "pesoB", 0, 9, kRequired, vehicle.pesoB, "Peso Bruto (em kg)");
    out.Text("J10", "nSerie", 0, 9, kRequired, vehicle.nSerie, "Número de série");
    out.Text("J11", "tpComb", 2, 2, kRequired, vehicle.tpComb, "Tipo de combustível");
    out.Text("J12", "nMotor", 0, 21, kRequired, vehicle.nMotor, "Número de Motor");
    out.Text("J13", out.from200 ? "CMT" : "CMKG", 9, 9, kRequired, vehicle.CMT, "Capacidade Máxima de Tração");
    out.Text("J14", "dist", 0, 4, kRequired, vehicle.dist, "Distância entre os eixos");
    out.Integer("J16", "anoMod", 0, 4, kRequired, vehicle.anoMod, "Ano do Modelo de Fabricação");
    out.Integer("J17", "anoFab", 0, 4, kRequired, vehicle.anoFab, "Ano de Fabricação");
    out.Text("J18", "tpPint", 0, 1, kRequired, vehicle.tpPint, "Tipo de Pintura");
    out.Integer("J19", "tpVeic", 0, 2, kRequired, vehicle.tpVeic, "Tipo de Veículo");
    out.Integer("J20", "espVeic", 0, 1, kRequired, vehicle.espVeic, "Espécie de veículo");
    out.Text("J21", "VIN", 0, 1, kRequired, vehicle.VIN, "Condição do VIN");
    out.Text("J22", "condVeic", 0, 1, kRequired, CondicaoVeiculoToCode(vehicle.condVeic), "Condições do Veículo");
    out.Text("J23", "cMod", 0, 6, kRequired, vehicle.cMod, "Modelo do Veículo");
    // These three fields belong to layouts from 2.00 on. Older notes omit them without an alert.
    if (out.from200) {
        out.Text("J24", "cCorDENATRAN", 0, 2, kRequired, vehicle.cCorDENATRAN, "Código da Cor DENATRAN");
        out.Integer("J25", "lota", 1, 3, kRequired, vehicle.lota, "Indicador de lotação");
        out.Integer("J26", "tpRest", 1, 1, kRequired, vehicle.tpRest, "Restrição");
    }
    out.Close("veicProd");
}

// An empty collection needs no test: the loop does not run and a count of 0 is below the limit.
void WriteMed(Output& out, const TmedCollection& batches) {
    for (const auto& batch : batches) {
        out.Open("med", "K01");
        out.Text("K02", "nLote", 1, 20, kRequired, batch.nLote, "Número do Lote do medicamento");
        // Batch quantities carry three places, unlike the product quantities, which have four.
        out.Field(fkDec3, "K03", "qLote", 0, 11, kRequired, batch.qLote,
                  "Quantidade de produto no Lote do medicamento");
        out.Date("K04", "dFab", kRequired, batch.dFab, "Data de fabricação");
        out.Date("K05", "dVal", kRequired, batch.dVal, "Data de validade");
        out.Amount("K06", "vPMC", kRequired, batch.vPMC, "Preço Máximo ao Consumidor");
        out.Close("med");
    }
    // Batches beyond the limit are still written; 501 of them give one alert after the last group.
    out.Limit("K01", "med", batches.Count(), 500, "Numero do item");
}

void WriteArma(Output& out, const TarmaCollection& weapons) {
    for (const auto& weapon : weapons) {
        out.Open("arma", "L01");
        out.Text("L02", "tpArma", 1, 1, kRequired, TipoArmaToCode(weapon.tpArma), "Indicador do tipo de arma de fogo");
        out.Text("L03", "nSerie", 1, 15, kRequired, weapon.nSerie, "Número de série");
        out.Text("L04", "nCano", 1, 15, kRequired, weapon.nCano, "Numero de série do cano");
        out.Text("L05", "descr", 1, 256, kRequired, weapon.descr, "Descrição completa");
        out.Close("arma");
    }
    // As with medicine batches, the limit is checked on the whole count and does not cut the list.
    out.Limit("L01", "arma", weapons.Count(), 500, "Numero do item");
}

void WriteComb(Output& out, const TComb& comb) {
    // A code of zero or less means that the product is not fuel. Filled temperature, CIDE or state
    // fields do not bring the group by themselves.
    if (comb.cProdANP <= 0)
        return;
    out.Open("comb", "L01");
    out.Integer("L102", "cProdANP", 9, 9, kRequired, comb.cProdANP, "Código do produto ANP");
    // The test is for non-zero, not positive, so a negative percentage also reaches the writer, or
    // the alert in an older layout.
    if (out.NewIn310("L102a", "pMixGN", comb.pMixGN != 0, "Percentual de Gás Natural"))
        out.Field(fkDec4, "L102a", "pMixGN", 0, 6, kOptional, comb.pMixGN, "Percentual de Gás Natural");
    // Mandatory only inside this test: a blank CODIF is skipped quietly, and a filled one is held
    // to digits.
    if (IsFilled(comb.CODIF))
        out.Field(fkDigits, "L103", "CODIF", 0, 21, kRequired, comb.CODIF, "Código de autorização / registro do CODIF");
    out.Field(fkDec4, "L104", "qTemp", 1, 16, kOptional, comb.qTemp,
              "Quantidade de combustível faturada à temperatura ambiente.");
    // Only a note older than 2.00 with some ICMS amount takes the first form, where the state
    // comes from ICMSCons.UFcons. Every other note reads comb.UFcons and does not write the ICMS
    // amounts, so the state must be filled in the place that suits the layout.
    if (!out.from200 && HasFuelICMS(comb)) {
        WriteCIDE(out, comb.CIDE);
        WriteICMSComb(out, comb.ICMS);
        WriteICMSInter(out, comb.ICMSInter);
        WriteICMSCons(out, comb.ICMSCons);
    } else {
        // The state comes before CIDE although its id L120 is higher than L105: the position in
        // the XML follows the calls, not the ids.
        WriteStateOfConsumption(out, comb.UFcons);
        WriteCIDE(out, comb.CIDE);
    }
    out.Close("comb");
}

} // namespace emissor::core::writing
