// The group infModal, which holds the group of the manifest's modal.
#include "core/digits.h"
#include "core/identifiers.h"
#include "core/states.h"
#include "mdfe/writing/groups.h"

#include <fmt/format.h>

namespace emissor::mdfe::writing {
namespace {

using core::fkDate;
using core::fkDateTime;
using core::fkDec3;

constexpr std::string_view kRntrcDescription = "Registro Nacional de Transportadores Rodoviários de Carga";
constexpr std::string_view kStateDescription = "Código do UF (Unidade da Federação)";
constexpr std::string_view kExempt = "ISENTO";

/// The field codes of a vehicle's fields, which differ between the traction vehicle and a trailer.
struct VehicleIds {
    std::string_view cInt, placa, RENAVAM, tara, capKG, capM3;
    std::string_view prop, CNPJ, CPF, RNTRC, xNome, IE, UF, tpProp;
};
constexpr VehicleIds kTractionIds{"#05", "#06", "#06a", "#07", "#08", "#09", "#32",
                                  "#11", "#12", "#13",  "#14", "#15", "#16", "#17"};
constexpr VehicleIds kTrailerIds{"#25", "#26", "#26a", "#27", "#28", "#29", "#30",
                                 "#31", "#32", "#33",  "#34", "#35", "#36", "#37"};

template <typename Vehicle>
void WriteVehicleFields(Output& out, const VehicleIds& ids, const Vehicle& vehicle) {
    out.Text(ids.cInt, "cInt", 1, 10, kOptional, vehicle.cInt, "Código interno do veículo");
    out.Text(ids.placa, "placa", 1, 7, kRequired, vehicle.placa, "Placa do Veículo");
    out.Text(ids.RENAVAM, "RENAVAM", 9, 11, kOptional, vehicle.RENAVAM, "RENAVAM");
    out.Integer(ids.tara, "tara", 1, 6, kRequired, vehicle.tara, "Tara em KG");
    out.Integer(ids.capKG, "capKG", 1, 6, kRequired, vehicle.capKG, "Capacidade em KG");
    out.Integer(ids.capM3, "capM3", 1, 3, kRequired, vehicle.capM3, "Capacidade em m3");
}

/// Each vehicle's owner is its own: a trailer's fields never come from the traction vehicle's owner.
void WriteOwner(Output& out, const VehicleIds& ids, const Tprop& prop) {
    if (prop.CNPJCPF.empty() && prop.RNTRC.empty() && prop.xNome.empty())
        return;
    out.Open("prop", ids.prop);
    out.gerador.WriteCNPJCPFField(ids.CNPJ, ids.CPF, prop.CNPJCPF);
    out.Text(ids.RNTRC, "RNTRC", 8, 8, kRequired, core::KeepDigits(prop.RNTRC), kRntrcDescription);
    out.Text(ids.xNome, "xNome", 2, 60, kRequired, prop.xNome, "Razão Social ou Nome");
    if (!prop.IE.empty()) {
        const bool exempt = prop.IE == kExempt;
        const auto registration = out.Text(ids.IE, "IE", exempt ? 0 : 2, 14, kRequired,
                                           exempt ? prop.IE : core::KeepDigits(prop.IE), "Inscrição Estadual");
        if (out.options.ValidarInscricoes)
            registration.Expect(core::IsValidStateRegistration(prop.IE, prop.UF));
        out.Text(ids.UF, "UF", 2, 2, kRequired, prop.UF, kStateDescription);
        if (!core::IsValidUFSigla(prop.UF))
            out.gerador.AddAlert(ids.UF, "UF", "Sigla da UF", core::kAlertInvalid);
    }
    out.Text(ids.tpProp, "tpProp", 1, 1, kRequired, core::PropToCode(prop.tpProp), "Tipo de Proprietário");
    out.Close("prop");
}

void WriteTraction(Output& out, const TveicTracao& vehicle) {
    out.Open("veicTracao", "#04");
    WriteVehicleFields(out, kTractionIds, vehicle);
    WriteOwner(out, kTractionIds, vehicle.prop);
    for (const auto& driver : vehicle.condutor) {
        out.Open("condutor", "#18");
        out.Text("#19", "xNome", 2, 60, kRequired, driver.xNome, "Razão Social ou Nome");
        out.Text("#20", "CPF", 11, 11, kRequired, driver.CPF, "CPF");
        out.Close("condutor");
    }
    Limit(out, "#18", "condutor", vehicle.condutor.size(), 10);
    // The layout knows no "not applicable" wheel type: every road vehicle has one of its list.
    out.Text("#21", "tpRod", 2, 2, kRequired, core::TipoRodadoToCode(vehicle.tpRod), "Tipo de Rodado")
        .Expect(vehicle.tpRod != core::trNaoAplicavel);
    out.Text("#22", "tpCar", 2, 2, kRequired, core::TipoCarroceriaToCode(vehicle.tpCar), "");
    out.Text("#23", "UF", 2, 2, kRequired, vehicle.UF, kStateDescription);
    out.Close("veicTracao");
}

void WriteTrailers(Output& out, const TveicReboqueCollection& trailers) {
    for (const auto& trailer : trailers) {
        out.Open("veicReboque", "#24");
        WriteVehicleFields(out, kTrailerIds, trailer);
        WriteOwner(out, kTrailerIds, trailer.prop);
        out.Text("#38", "tpCar", 2, 2, kRequired, core::TipoCarroceriaToCode(trailer.tpCar), "");
        out.Text("#39", "UF", 2, 2, kRequired, trailer.UF, kStateDescription);
        out.Close("veicReboque");
    }
    Limit(out, "#15", "veicReboque", trailers.size(), 3);
}

void WriteTolls(Output& out, const TvalePed& vouchers) {
    if (vouchers.disp.empty())
        return;
    out.Open("valePed", "#23");
    for (const auto& voucher : vouchers.disp) {
        out.Open("disp", "#24");
        out.Text("#25", "CNPJForn", 14, 14, kRequired, voucher.CNPJForn, "CNPJ da empresa fornecedora do Vale-Pedágio");
        out.Text("#26", "CNPJPg", 14, 14, kOptional, voucher.CNPJPg,
                 "CNPJ do responsável pelo pagamento do Vale-Pedágio");
        out.Text("#27", "nCompra", 1, 20, kRequired, voucher.nCompra, "Número do comprovante de compra");
        out.Close("disp");
    }
    Limit(out, "#24", "disp", vouchers.disp.size(), 990);
    out.Close("valePed");
}

void WriteRodo(Output& out, const Trodo& rodo) {
    out.Open("rodo", "#01");
    out.Text("#02", "RNTRC", 8, 8, kOptional, core::KeepDigits(rodo.RNTRC), kRntrcDescription);
    out.Text("#03", "CIOT", 12, 12, kOptional, rodo.CIOT, "Código Identificador da Operação de Transporte");
    WriteTraction(out, rodo.veicTracao);
    WriteTrailers(out, rodo.veicReboque);
    WriteTolls(out, rodo.valePed);
    out.Text("#45", "codAgPorto", 1, 16, kOptional, rodo.codAgPorto, "Código de Agendamento no Porto");
    out.Close("rodo");
}

void WriteAereo(Output& out, const Taereo& aereo) {
    out.Open("aereo", "#01");
    out.Text("#02", "nac", 1, 4, kRequired, aereo.nac, "Marca da Nacionalidade da Aeronave");
    out.Text("#03", "matr", 1, 6, kRequired, aereo.matr, "Marca da Matricula da Aeronave");
    out.Text("#04", "nVoo", 5, 9, kRequired, aereo.nVoo, "Número do Vôo");
    out.Text("#05", "cAerEmb", 3, 4, kRequired, aereo.cAerEmb, "Aeródromo de Embarque");
    out.Text("#06", "cAerDes", 3, 4, kRequired, aereo.cAerDes, "Aeródromo de Destino");
    out.Field(fkDate, "#07", "dVoo", 10, 10, kOptional, aereo.dVoo, "Data do Vôo");
    out.Close("aereo");
}

void WriteAquav(Output& out, const Taquav& aquav) {
    out.Open("aquav", "#01");
    out.Text("#02", "CNPJAgeNav", 14, 14, kRequired, aquav.CNPJAgeNav, "CNPJ da Agência de Navegação");
    out.Text("#03", "tpEmb", 2, 2, kRequired, aquav.tpEmb, "Tipo de Embarcação");
    out.Text("#04", "cEmbar", 1, 10, kRequired, aquav.cEmbar, "Código da Embarcação");
    out.Text("#05", "xEmbar", 1, 60, kRequired, aquav.xEmbar, "Nome da Embarcação");
    out.Text("#05", "nViag", 1, 10, kRequired, aquav.nViagem, "Número da Viagem");
    out.Text("#06", "cPrtEmb", 1, 5, kRequired, aquav.cPrtEmb, "Código do Porto de Embarque");
    out.Text("#07", "cPrtDest", 1, 5, kRequired, aquav.cPrtDest, "Código do Porto de Destino");
    for (const auto& terminal : aquav.infTermCarreg) {
        out.Open("infTermCarreg", "#08");
        out.Text("#09", "cTermCarreg", 1, 8, kRequired, terminal.cTermCarreg, "Código do Terminal de Carregamento");
        out.Text("#09", "xTermCarreg", 1, 60, kRequired, terminal.xTermCarreg, "Nome do Terminal de Carregamento");
        out.Close("infTermCarreg");
    }
    Limit(out, "#08", "infTermCarreg", aquav.infTermCarreg.size(), 5);
    for (const auto& terminal : aquav.infTermDescarreg) {
        out.Open("infTermDescarreg", "#10");
        out.Text("#11", "cTermDescarreg", 1, 8, kRequired, terminal.cTermDescarreg,
                 "Código do Terminal de Descarregamento");
        out.Text("#11", "xTermDescarreg", 1, 60, kRequired, terminal.xTermDescarreg,
                 "Nome do Terminal de Descarregamento");
        out.Close("infTermDescarreg");
    }
    Limit(out, "#10", "infTermDescarreg", aquav.infTermDescarreg.size(), 5);
    for (const auto& vessel : aquav.infEmbComb) {
        out.Open("infEmbComb", "#12");
        out.Text("#13", "cEmbComb", 1, 10, kRequired, vessel.cEmbComb, "Código da Embarcação do comboio");
        out.Close("infEmbComb");
    }
    Limit(out, "#12", "infEmbComb", aquav.infEmbComb.size(), 30);
    for (const auto& unit : aquav.infUnidCargaVazia) {
        out.Open("infUnidCargaVazia", "#017");
        out.Text("#018", "idUnidCargaVazia", 1, 20, kRequired, unit.idUnidCargaVazia,
                 "Identificação da Unidade de Carga");
        out.Text("#019", "tpUnidCargaVazia", 1, 1, kRequired, core::UnidCargaToCode(unit.tpUnidCargaVazia),
                 "Tipo de Unidade de Carga");
        out.Close("infUnidCargaVazia");
    }
    Limit(out, "#17", "infUnidCargaVazia", aquav.infUnidCargaVazia.size(), 999);
    out.Close("aquav");
}

void WriteFerrov(Output& out, const Tferrov& ferrov) {
    out.Open("ferrov", "#01");
    out.Open("trem", "#02");
    out.Text("#03", "xPref", 1, 10, kRequired, ferrov.xPref, "Prefixo do Trem");
    out.Field(fkDateTime, "#04", "dhTrem", 19, 19, kOptional, ferrov.dhTrem,
              "Data e Hora de liberação do Trem na origem");
    out.Text("#05", "xOri", 1, 3, kRequired, ferrov.xOri, "Origem do Trem");
    out.Text("#06", "xDest", 1, 3, kRequired, ferrov.xDest, "Destino do Trem");
    out.Integer("#07", "qVag", 1, 3, kRequired, ferrov.qVag, "Quantidade de vagões carregados");
    out.Close("trem");
    for (const auto& wagon : ferrov.vag) {
        out.Open("vag", "#08");
        out.Text("#09", "serie", 3, 3, kRequired, wagon.serie, "Número de série");
        out.Integer("#10", "nVag", 1, 8, kRequired, wagon.nVag, "Número de Identificação do vagão");
        out.Integer("#11", "nSeq", 1, 3, kOptional, wagon.nSeq, "Sequência do vagão na composição");
        out.Field(fkDec3, "#12", "TU", 1, 7, kRequired, wagon.TU, "Tonelada Útil");
        out.Close("vag");
    }
    Limit(out, "#08", "vag", ferrov.vag.size(), 990);
    out.Close("ferrov");
}

} // namespace

void WriteInfModal(Output& out, const TMDFe& mdfe, TMDFeVersao version) {
    out.Open(fmt::format(R"(infModal versaoModal="{}")", MDFeModalVersion(version, mdfe.Ide.modal)), "#041");
    switch (mdfe.Ide.modal) {
    case moRodoviario:
        WriteRodo(out, mdfe.rodo);
        break;
    case moAereo:
        WriteAereo(out, mdfe.aereo);
        break;
    case moAquaviario:
        WriteAquav(out, mdfe.aquav);
        break;
    case moFerroviario:
        WriteFerrov(out, mdfe.ferrov);
        break;
    }
    out.Close("infModal");
}

} // namespace emissor::mdfe::writing
