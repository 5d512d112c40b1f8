/*
 * Writes the transport group of an NF-e, with WriteTransp as the only entry point. It opens
 * transp, writes the freight mode and then calls one helper per child group in the order of the
 * layout: carrier, withheld ICMS, vehicle, trailers, wagon and ferry, volumes with their seals.
 * The helpers for single groups return without a trace when their data is empty, whereas the lists
 * write each entry they hold. Checks that go beyond length are chained to a field with Expect.
 */
#include "core/nfe/writing/groups.h"

#include "core/digits.h"
#include "core/identifiers.h"
#include "core/states.h"
#include "platform/text.h"

#include <algorithm>

namespace emissor::core::writing {
namespace {

/// The tractor and its trailers have the same fields under other identifiers.
struct VehicleIds {
    // Filled by position in WriteVeicTransp and WriteReboque, so two swapped identifiers would
    // still compile. The views own nothing; both callers pass literals, which outlive the call.
    std::string_view tag, group, placa, UF, RNTC;
};

void WriteTransporta(Output& out, const TTransporta& carrier) {
    // Joining the six texts lets one test answer whether any of them is filled, so a carrier known
    // only by its town still gets the group.
    if (!IsFilled(carrier.CNPJCPF + carrier.xNome + carrier.IE + carrier.xEnder + carrier.xMun + carrier.UF))
        return;
    const bool exempt = platform::TrimmedView(carrier.IE) == "ISENTO";
    // An empty registration is left out of the check because the field is optional, while
    // IsValidStateRegistration rejects an empty text for a state.
    const bool checked = out.options.ValidarInscricoes && !exempt && !carrier.IE.empty();
    out.Open("transporta", "X03");
    if (IsFilled(carrier.CNPJCPF))
        out.gerador.WriteCNPJCPFField("X04", "X05", carrier.CNPJCPF, kBrazilCountryCode);
    out.Text("X06", "xNome", 1, 60, kOptional, carrier.xNome, "Razão Social ou Nome");
    // The word ISENTO has to bypass KeepDigits, which would leave nothing of it. Any other value
    // loses its punctuation, so "12.345-6" goes out as "123456".
    out.Text("X07", "IE", 2, 14, kOptional, exempt ? carrier.IE : KeepDigits(carrier.IE), "Inscrição Estadual")
        .Expect(!checked || IsValidStateRegistration(carrier.IE, carrier.UF));
    out.Text("X08", "xEnder", 1, 60, kOptional, carrier.xEnder, "Endereço Completo");
    out.Text("X09", "xMun", 1, 60, kOptional, carrier.xMun, "Nome do Município");
    // The guard keeps an absent UF away from the Expect below, which would otherwise judge an
    // empty text as a state.
    if (IsFilled(carrier.UF))
        out.Text("X10", "UF", 1, 2, kOptional, carrier.UF, "Sigla da UF").Expect(IsValidUFSigla(carrier.UF));
    out.Close("transporta");
}

void WriteRetTransp(Output& out, const TretTransp& held) {
    // Any one of the six values opens the group, and from then on all six fields are required.
    if (std::max({held.vServ, held.vBCRet, held.pICMSRet, held.vICMSRet}) <= 0 && !IsFilled(held.CFOP) &&
        held.cMunFG <= 0)
        return;
    out.Open("retTransp", "X11");
    out.Amount("X12", "vServ", kRequired, held.vServ, kServicesDescription);
    out.Amount("X13", "vBCRet", kRequired, held.vBCRet, "BC da Retenção do ICMS");
    out.Field(fkDec2, "X14", "pICMSRet", 1, 5, kRequired, held.pICMSRet, "Alíquota da Retenção");
    out.Amount("X15", "vICMSRet", kRequired, held.vICMSRet, "Valor do ICMS Retido");
    out.Field(fkDigits, "X16", "CFOP", 4, 4, kRequired, KeepDigits(held.CFOP), "CFOP");
    // The number is turned into text without padding, so a municipality left at 0 becomes "0" and
    // falls short of the seven characters asked for.
    out.Text("X17", "cMunFG", 7, 7, kRequired, std::to_string(held.cMunFG), "Código do Município FG")
        .Expect(IsValidMunicipalityCode(held.cMunFG));
    out.Close("retTransp");
}

void WriteVehicle(Output& out, const VehicleIds& ids, const TveicTransp& vehicle) {
    out.Open(ids.tag, ids.group);
    out.Text(ids.placa, "placa", 6, 7, kRequired, vehicle.placa, "Placa do Veículo");
    out.State(ids.UF, "UF", vehicle.UF, "Sigla da UF");
    out.Text(ids.RNTC, "RNTC", 1, 20, kOptional, vehicle.RNTC, "Registro Nacional de Transportador de Carga (ANTT)");
    out.Close(ids.tag);
}

void WriteVeicTransp(Output& out, const TveicTransp& vehicle) {
    // The vehicle is a single member that is there even when unused, so it needs this test; a
    // trailer exists only if it was added to the list.
    if (IsFilled(vehicle.placa + vehicle.UF + vehicle.RNTC))
        WriteVehicle(out, {"veicTransp", "X18", "X19", "X20", "X21"}, vehicle);
}

void WriteReboque(Output& out, const TreboqueCollection& trailers) {
    // Checks the count before the loop but does not shorten the list: a sixth trailer is still
    // written.
    out.Limit("X22", "reboque", trailers.Count(), 5, "Reboque");
    for (const auto& trailer : trailers)
        WriteVehicle(out, {"reboque", "X22", "X23", "X24", "X25"}, trailer);
}

// Called by WriteVol between Open and Close of vol, so the seals belong to that volume and not to
// the whole transport.
void WriteLacres(Output& out, const TLacresCollection& seals) {
    for (const auto& seal : seals) {
        out.Open("lacres", "X33");
        out.Text("X34", "nLacre", 1, 60, kRequired, seal.nLacre, "Número dos Lacres");
        out.Close("lacres");
    }
}

void WriteVol(Output& out, const TVolCollection& volumes) {
    for (const auto& vol : volumes) {
        out.Open("vol", "X26");
        out.Integer("X27", "qVol", 1, 15, kRequired, vol.qVol, "Quantidade de volumes transportados");
        out.Text("X28", "esp", 1, 60, kOptional, vol.esp, "Espécie dos volumes transportados");
        out.Text("X29", "marca", 1, 60, kOptional, vol.marca, "Marca dos volumes transportados");
        out.Text("X30", "nVol", 1, 60, kOptional, vol.nVol, "Numeração dos volumes transportados");
        out.Field(fkDec3, "X31", "pesoL", 1, 15, kOptional, vol.pesoL, "Peso Líquido (em kg)");
        out.Field(fkDec3, "X32", "pesoB", 1, 15, kOptional, vol.pesoB, "Peso Bruto (em kg)");
        WriteLacres(out, vol.Lacres);
        out.Close("vol");
    }
}

} // namespace

void WriteTransp(Output& out, const TTransp& transp) {
    out.Open("transp", "X01");
    out.Text("X02", "modFrete", 1, 1, kRequired, ModalidadeFreteToCode(transp.modFrete), "Modalidade do Frete");
    WriteTransporta(out, transp.Transporta);
    WriteRetTransp(out, transp.retTransp);
    WriteVeicTransp(out, transp.veicTransp);
    WriteReboque(out, transp.Reboque);
    // Has to come after WriteReboque and directly before the two fields it prepares for; it is
    // skipped when both are blank.
    if (out.from310 && IsFilled(transp.vagao + transp.balsa))
        out.gerador.EnterTxtGroup("X22"); // The TXT form keeps these two in the trailer's line.
    out.Text("X25a", "vagao", 1, 20, kOptional, transp.vagao, "Identificação do vagão");
    out.Text("X25b", "balsa", 1, 20, kOptional, transp.balsa, "Identificação da balsa");
    WriteVol(out, transp.Vol);
    out.Close("transp");
}

} // namespace emissor::core::writing
