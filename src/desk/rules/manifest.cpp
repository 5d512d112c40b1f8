#include "desk/rules/manifest.h"

#include "core/dfe_util.h"
#include "desk/rules/text.h"
#include "mdfe/mdfe_util.h"
#include "platform/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace emissor::desk {
namespace {

// The plate as the vehicle list writes it: three letters, a dash, the rest.
std::string DashedPlate(std::string_view plate) {
    const std::string text(plate);
    return text.size() > 3 ? text.substr(0, 3) + "-" + text.substr(3) : text;
}

ManifestVehicle VehicleOf(const Row& row, const std::string& plate) {
    return {.code = row.AsString("CODIGO"),
            .plate = plate,
            .plateUF = row.AsString("UF_PLACA"),
            .tare = IntegerOf(row, "TARA"),
            .capacityKG = row.AsFloat("CAPACIDADE_KG"),
            .capacityM3 = row.AsFloat("CAPACIDADE_M3"),
            .wheelType = row.AsString("TIPO_RODADO"),
            .bodyType = row.AsString("TIPO_CARROCERIA"),
            .rntrc = row.AsString("RNTRC"),
            .ownerType = row.AsString("TIPO_PROPRIETARIO"),
            .owner = row.AsString("PROPRIETARIO"),
            .ownerUF = row.AsString("UF_PROPRIETARIO"),
            .ownerDocument = row.AsString("CPF_CNPJ_PROPRIETARIO"),
            .ownerIE = row.AsString("IE_PROPRIETARIO")};
}

std::optional<Row> RowWhere(const DataSet& rows, std::string_view field, const std::string& value) {
    if (!rows.IsOpen())
        return std::nullopt;
    for (const Row row : rows)
        if (row.AsString(field) == value)
            return row;
    return std::nullopt;
}

} // namespace

std::string UnloadingPlace::Text() const {
    return fmt::format("{:07} | {}", code, name);
}

std::string ManifestDriver::Entry() const {
    return cpf + " | " + name;
}

ManifestLoad GatherManifestLoad(const DataSet& notes, const DataSet& drivers, const DataSet& vehicles) {
    ManifestLoad load;
    if (!notes.IsOpen())
        return load;
    for (const Row note : notes) {
        if (note.AsString("STATUS") != "AUTORIZADA")
            continue;
        const std::string document = platform::Trim(note.AsString("CPF_CNPJ_MOTORISTA"));
        if (const auto driver = document.empty() ? std::nullopt : RowWhere(drivers, "CPF_CNPJ", document)) {
            const ManifestDriver found{DigitsOnly(document), driver->AsString("NOME")};
            if (std::ranges::find(load.drivers, found.Entry(), &ManifestDriver::Entry) == load.drivers.end())
                load.drivers.push_back(found);
        }

        const UnloadingPlace place{IntegerOf(note, "COD_CIDADE"), note.AsString("CIDADE"), {}};
        auto known = std::ranges::find_if(load.places, [&](const UnloadingPlace& candidate) {
            return platform::EqualsNoCase(candidate.Text(), place.Text());
        });
        if (known == load.places.end())
            known = load.places.insert(load.places.end(), place);
        known->notes.push_back({note.AsString("CHAVE"), AmountOf(note, "TOTAL_NFE"), AmountOf(note, "PESO_TOTAL")});

        const std::string state = note.AsString("UF_DESTINO");
        if (std::ranges::find(load.destinationStates, state) == load.destinationStates.end())
            load.destinationStates.push_back(state);

        if (load.vehicle.plate.empty()) {
            const std::string plate = note.AsString("VEICULO");
            if (const auto vehicle = plate.empty() ? std::nullopt : RowWhere(vehicles, "PLACA", DashedPlate(plate)))
                load.vehicle = VehicleOf(*vehicle, plate);
        }
    }
    return load;
}

std::string ManifestLeafText(std::string_view prefix, core::Currency amount) {
    // The tree keeps two whole digits, so that a load under ten reads "05,00".
    return std::string(prefix) + core::DFeUtil::FormatDecimalComma("#,###,###,#00.00", amount.Rounded(2));
}

void FillMDFeFromNotes(mdfe::TMDFe& manifest, const Row& emitter, const ManifestContent& content) {
    const std::string uf = emitter.AsString("UF");
    mdfe::Tide& ide = manifest.Ide;
    ide.cUF = mdfe::MDFeUtil::StateCodeOfUF(uf);
    ide.tpEmit = mdfe::teTranspCargaPropria;
    ide.modelo = "58";
    ide.serie = 1;
    ide.nMDF = content.number;
    ide.cMDF = content.number;
    ide.modal = mdfe::moRodoviario;
    ide.dhEmi = content.now;
    ide.tpEmis = core::teNormal;
    ide.procEmi = core::peAplicativoContribuinte;
    ide.verProc = content.hostVersion;
    ide.UFIni = uf;
    ide.UFFim = content.unloadingUF;
    ide.infMunCarrega.clear();
    ide.infMunCarrega.push_back({IntegerOf(emitter, "COD_CIDADE"), emitter.AsString("CIDADE")});
    ide.infPercurso.clear();
    for (const std::string& state : content.route)
        ide.infPercurso.push_back({state});

    mdfe::Temit& emit = manifest.emit;
    emit.CNPJ = DigitsOnly(emitter.AsString("CNPJ"));
    emit.IE = DigitsOnly(emitter.AsString("IE"));
    emit.xNome = emitter.AsString("RAZAO");
    emit.xFant = emitter.AsString("FANTASIA");
    emit.enderEmit.xLgr = emitter.AsString("ENDERECO");
    emit.enderEmit.nro = emitter.AsString("NUMERO");
    emit.enderEmit.xCpl = emitter.AsString("COMPLEMENTO");
    emit.enderEmit.xBairro = emitter.AsString("BAIRRO");
    emit.enderEmit.cMun = IntegerOf(emitter, "COD_CIDADE");
    emit.enderEmit.xMun = emitter.AsString("CIDADE");
    emit.enderEmit.CEP = static_cast<int>(platform::ParseInteger(DigitsOnly(emitter.AsString("CEP"))).value_or(0));
    emit.enderEmit.UF = uf;
    emit.enderEmit.fone = emitter.AsString("TELEFONE");
    emit.enderEmit.email = emitter.AsString("E_MAIL");

    const ManifestVehicle& vehicle = content.vehicle;
    mdfe::TveicTracao& traction = manifest.rodo.veicTracao;
    traction.cInt = vehicle.code;
    traction.UF = vehicle.plateUF;
    traction.placa = RemoveChar(vehicle.plate, '-');
    traction.tara = vehicle.tare;
    traction.capKG = RoundHalfEven(vehicle.capacityKG);
    traction.capM3 = RoundHalfEven(vehicle.capacityM3);
    if (vehicle.bodyType == "BAU")
        traction.tpCar = core::tcFechada;
    else if (vehicle.bodyType == "ABERTA")
        traction.tpCar = core::tcAberta;
    traction.tpRod = WheelTypeOf(vehicle.wheelType);
    if (DigitsOnly(emitter.AsString("CNPJ")) != DigitsOnly(vehicle.ownerDocument)) {
        traction.prop = {.CNPJCPF = vehicle.ownerDocument,
                         .RNTRC = vehicle.rntrc,
                         .xNome = vehicle.owner,
                         .IE = vehicle.ownerIE,
                         .UF = vehicle.ownerUF,
                         .tpProp = vehicle.ownerType == "OUTROS" ? core::tpOutros : core::tpTACAgregado};
    }
    traction.condutor.clear();
    for (const ManifestDriver& driver : content.drivers)
        traction.condutor.push_back({platform::Trim(driver.name), driver.cpf});

    // Summed as money, so that no total or weight is rounded on the way, however large.
    core::Currency total;
    core::Currency weight;
    int count = 0;
    manifest.infDoc.infMunDescarga.clear();
    for (const UnloadingPlace& place : content.places) {
        mdfe::TinfMunDescargaCollectionItem& unloading = manifest.infDoc.infMunDescarga.emplace_back();
        unloading.cMunDescarga = place.code;
        unloading.xMunDescarga = platform::Trim(place.name);
        for (const ManifestNote& note : place.notes) {
            unloading.infNFe.emplace_back().chNFe = note.key;
            total += note.total.Rounded(2);
            weight += note.weight.Rounded(2);
            ++count;
        }
    }
    manifest.tot.qNFe = count;
    manifest.tot.vCarga = total.ToDouble();
    manifest.tot.cUnid = core::uKG;
    manifest.tot.qCarga = weight.ToDouble();
    manifest.infAdic.infCpl = platform::Join(content.observations, "\n");
    manifest.infAdic.infAdFisco.clear();
}

int RoundHalfEven(double value) {
    return static_cast<int>(std::nearbyint(value));
}

core::TTipoRodado WheelTypeOf(std::string_view word) {
    static constexpr std::pair<std::string_view, core::TTipoRodado> kWheelTypes[] = {
        {"truck", core::trTruck},
        {"toco", core::trToco},
        {"cavalo mecanico", core::trCavaloMecanico},
        {"van", core::trVAN},
        {"utilitario", core::trUtilitario},
        {"outros", core::trOutros}};
    const std::string written = platform::ToLower(platform::WithoutAccents(platform::Trim(word)));
    const auto known = std::ranges::find(kWheelTypes, written, &std::pair<std::string_view, core::TTipoRodado>::first);
    return known == std::end(kWheelTypes) ? core::trOutros : known->second;
}

std::string ManifestStatusOfReason(std::string_view reason) {
    const std::string words = platform::ToLower(platform::WithoutAccents(reason));
    std::string status = "OUTRO";
    for (const auto& [word, meaning] : {std::pair{"autorizado", "AUTORIZADO"}, std::pair{"rejeicao", "REJEITADO"},
                                        std::pair{"cancelamento", "CANCELADO"}, std::pair{"encerramento", "ENCERRADO"}})
        if (platform::Contains(words, word))
            status = meaning;
    return status;
}

} // namespace emissor::desk
