// The load that marked notes make up, and the manifest filled from it.
#include "desk/rules/manifest.h"
#include "mdfe/mdfe_writer.h"
#include "platform/text.h"
#include "support/judges.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace emissor::desk {
namespace {

using platform::FieldKind;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// An empty list with the columns of the marked notes. Those without a kind hold text; the others
// need a value of their own kind, hence the explicit std::int64_t where codes are appended.
DataSet NotesList() {
    return DataSet({{"CHAVE"},
                    {"STATUS"},
                    {"COD_CIDADE", FieldKind::Integer},
                    {"CIDADE"},
                    {"UF_DESTINO"},
                    {"TOTAL_NFE", FieldKind::Float},
                    {"PESO_TOTAL", FieldKind::Float},
                    {"CPF_CNPJ_MOTORISTA"},
                    {"VEICULO"}});
}

/// The emitter's row of EMITENTE_NFE, as the desk's query gives it.
DataSet Emitter() {
    DataSet emitter({{"RAZAO"},
                     {"FANTASIA"},
                     {"CNPJ"},
                     {"IE"},
                     {"ENDERECO"},
                     {"NUMERO"},
                     {"COMPLEMENTO"},
                     {"BAIRRO"},
                     {"UF"},
                     {"COD_CIDADE", FieldKind::Integer},
                     {"CIDADE"},
                     {"CEP"},
                     {"TELEFONE"},
                     {"E_MAIL"}});
    // The CNPJ and the postcode carry punctuation on purpose: the manifest must end up with the
    // bare digits. Columns not named here have no value.
    emitter.Append({{"RAZAO", "ATLANTICO"},
                    {"CNPJ", "48.273.156/0001-72"},
                    {"UF", "RN"},
                    {"COD_CIDADE", std::int64_t{2408102}},
                    {"CIDADE", "NATAL"},
                    {"CEP", "59031-200"}});
    return emitter;
}

TEST(ManifestLoad, GroupsTheAuthorisedNotesByMunicipalityWithTheirDriversAndVehicle) {
    DataSet notes = NotesList();
    // The blanks around the driver's number must not make him a different driver from the one on
    // K3, and the plate belongs to no known vehicle.
    notes.Append({{"CHAVE", "K1"},
                  {"STATUS", "AUTORIZADA"},
                  {"COD_CIDADE", std::int64_t{2304400}},
                  {"CIDADE", "FORTALEZA"},
                  {"UF_DESTINO", "CE"},
                  {"TOTAL_NFE", 1234567.89},
                  {"PESO_TOTAL", 1500.5},
                  {"CPF_CNPJ_MOTORISTA", " 48291573646 "},
                  {"VEICULO", "XYZ9999"}});
    notes.Append({{"CHAVE", "K2"},
                  {"STATUS", "CANCELADA"},
                  {"COD_CIDADE", std::int64_t{2301109}},
                  {"CIDADE", "ARACATI"},
                  {"UF_DESTINO", "CE"},
                  {"TOTAL_NFE", 10.0},
                  {"PESO_TOTAL", 1.0},
                  {"VEICULO", "NNR4821"}});
    // The same municipality code as K1 with the name in other capitals: the code decides the
    // group, and the name that came first is kept.
    notes.Append({{"CHAVE", "K3"},
                  {"STATUS", "AUTORIZADA"},
                  {"COD_CIDADE", std::int64_t{2304400}},
                  {"CIDADE", "Fortaleza"},
                  {"UF_DESTINO", "CE"},
                  {"TOTAL_NFE", 0.11},
                  {"PESO_TOTAL", 2.25},
                  {"CPF_CNPJ_MOTORISTA", "48291573646"},
                  {"VEICULO", "NNR4821"}});
    // This driver is missing from the list of drivers below, so he must not appear in the load.
    notes.Append({{"CHAVE", "K4"},
                  {"STATUS", "AUTORIZADA"},
                  {"COD_CIDADE", std::int64_t{2611606}},
                  {"CIDADE", "RECIFE"},
                  {"UF_DESTINO", "PE"},
                  {"TOTAL_NFE", 5.0},
                  {"PESO_TOTAL", 1.0},
                  {"CPF_CNPJ_MOTORISTA", "11122233344"},
                  {"VEICULO", "NNR4821"}});
    DataSet drivers({{"NOME"}, {"CPF_CNPJ"}});
    drivers.Append({{"NOME", "FRANCISCO DAS CHAGAS LIMA"}, {"CPF_CNPJ", "48291573646"}});
    DataSet vehicles({{"CODIGO"},
                      {"PLACA"},
                      {"UF_PLACA"},
                      {"TARA", FieldKind::Integer},
                      {"CAPACIDADE_KG", FieldKind::Float},
                      {"CAPACIDADE_M3", FieldKind::Float},
                      {"TIPO_RODADO"},
                      {"TIPO_CARROCERIA"},
                      {"RNTRC"},
                      {"TIPO_PROPRIETARIO"},
                      {"PROPRIETARIO"},
                      {"UF_PROPRIETARIO"},
                      {"CPF_CNPJ_PROPRIETARIO"},
                      {"IE_PROPRIETARIO"}});
    // The plate has a hyphen here and none in the notes; the two must still be matched.
    vehicles.Append({{"CODIGO", "7"}, {"PLACA", "NNR-4821"}, {"UF_PLACA", "RN"}, {"TARA", std::int64_t{6500}}});

    const ManifestLoad load = GatherManifestLoad(notes, drivers, vehicles);
    ASSERT_EQ(load.places.size(), 2u);
    EXPECT_EQ(load.places[0].Text(), "2304400 | FORTALEZA");
    ASSERT_EQ(load.places[0].notes.size(), 2u);
    EXPECT_EQ(load.places[0].notes[1].key, "K3");
    EXPECT_EQ(load.places[1].Text(), "2611606 | RECIFE");
    // Two notes name the same driver and a third names an unknown one, which leaves a single
    // entry.
    ASSERT_EQ(load.drivers.size(), 1u);
    EXPECT_EQ(load.drivers[0].Entry(), "48291573646 | FRANCISCO DAS CHAGAS LIMA");
    EXPECT_THAT(load.destinationStates, ElementsAre("CE", "PE"));
    // The cancelled note's plate is known, but it is not carried: the next authorised one gives the vehicle.
    EXPECT_EQ(load.vehicle.code, "7");
    EXPECT_EQ(load.vehicle.plate, "NNR4821");
    EXPECT_EQ(load.vehicle.tare, 6500);

    mdfe::TMDFe manifest;
    const DataSet emitter = Emitter();
    // A copy, because the load is const and the next lines add what the list of vehicles left out.
    ManifestVehicle vehicle = load.vehicle;
    vehicle.capacityKG = 12.5;
    vehicle.capacityM3 = 13.5;
    vehicle.bodyType = "bau";
    // The emitter's CNPJ without its punctuation. This match is what makes the truck the firm's
    // own and leaves the owner's group empty below.
    vehicle.ownerDocument = "48273156000172";
    FillMDFeFromNotes(manifest, emitter.Current(),
                      {.number = 118,
                       .vehicle = vehicle,
                       .unloadingUF = "PE",
                       .drivers = load.drivers,
                       .route = {"PB"},
                       .places = load.places,
                       .observations = {"A", "B"}});
    // 24 is the IBGE code of RN, the emitter's state.
    EXPECT_EQ(manifest.Ide.cUF, 24);
    // One number fills both nMDF and cMDF.
    EXPECT_EQ(manifest.Ide.nMDF, 118);
    EXPECT_EQ(manifest.Ide.cMDF, 118);
    EXPECT_EQ(manifest.emit.CNPJ, "48273156000172");
    EXPECT_EQ(manifest.emit.enderEmit.CEP, 59031200);
    EXPECT_EQ(manifest.rodo.veicTracao.placa, "NNR4821");
    // The capacities become whole numbers, and a half goes to the even neighbour: 12.5 gives 12
    // and 13.5 gives 14. Rounding halves up would give 13 here.
    EXPECT_EQ(manifest.rodo.veicTracao.capKG, 12);
    EXPECT_EQ(manifest.rodo.veicTracao.capM3, 14);
    EXPECT_EQ(manifest.rodo.veicTracao.tpCar, core::tcNaoAplicavel);
    // The firm's own truck has no owner's group.
    EXPECT_TRUE(manifest.rodo.veicTracao.prop.CNPJCPF.empty());
    // Two notes for Fortaleza and one for Recife; the cancelled one is not counted.
    EXPECT_EQ(manifest.tot.qNFe, 3);
    // Beyond 999.999,99 the sum stays exact to the cent.
    EXPECT_EQ(core::Currency::FromDouble(manifest.tot.vCarga), *core::Currency::Parse("1234573.00"));
    // The weights of the three carried notes: 1500.5 + 2.25 + 1.0 = 1503.75.
    EXPECT_EQ(core::Currency::FromDouble(manifest.tot.qCarga), *core::Currency::Parse("1503.75"));
    ASSERT_EQ(manifest.infDoc.infMunDescarga.size(), 2u);
    EXPECT_EQ(manifest.infDoc.infMunDescarga[0].cMunDescarga, 2304400);
    EXPECT_EQ(manifest.infDoc.infMunDescarga[0].infNFe.size(), 2u);
    EXPECT_EQ(manifest.infAdic.infCpl, "A\nB");
    ASSERT_EQ(manifest.Ide.infPercurso.size(), 1u);
    EXPECT_EQ(manifest.Ide.infPercurso[0].UFPer, "PB");
}

/// The modal group alone, in the namespace that its own schema gives it.
std::string RoadGroup(const std::string& xml) {
    // The group is cut out because the modal schema judges it alone, as a root element with a
    // namespace.
    const std::size_t from = xml.find("<rodo>");
    const std::size_t to = xml.find("</rodo>");
    if (from == std::string::npos || to == std::string::npos)
        return {};
    // The old opening tag, 6 characters, is skipped and the closing one, 7 characters, is kept to
    // end the new element. For <rodo>ab</rodo>, from is 0 and to is 8, so 9 characters are taken
    // from position 6: ab</rodo>.
    return fmt::format(R"(<rodo xmlns="{}">{})", mdfe::kMDFeNamespace, xml.substr(from + 6, to + 7 - from - 6));
}

TEST(ManifestLoad, EveryWheelTypeGivesACodeThatTheOfficialModalSchemaTakes) {
    // Capitals, accents and blanks around the word make no difference. A word that is not listed,
    // such as BITREM, and an empty one both fall to 06, so the code is never left out.
    const std::pair<const char*, const char*> cases[] = {
        {"TRUCK", "01"},  {"toco", "02"},       {"CAVALO MECÂNICO", "03"}, {"Cavalo Mecanico", "03"},
        {"VAN", "04"},    {"UTILITÁRIO", "05"}, {" utilitario ", "05"},    {"OUTROS", "06"},
        {"BITREM", "06"}, {"", "06"},
    };
    const DataSet emitter = Emitter();
    for (const auto& [word, code] : cases) {
        mdfe::TMDFe manifest;
        // No places are given: only the road group is judged here, and it does not need the notes.
        FillMDFeFromNotes(manifest, emitter.Current(),
                          {.number = 118,
                           .vehicle = {.code = "7",
                                       .plate = "NNR-4821",
                                       .plateUF = "RN",
                                       .tare = 6500,
                                       .capacityKG = 14000,
                                       .capacityM3 = 60,
                                       .wheelType = word,
                                       .ownerDocument = "48273156000172"},
                           .unloadingUF = "PE",
                           .drivers = {{"48291573646", "FRANCISCO DAS CHAGAS LIMA"}}});
        mdfe::TMDFeW writer(manifest);
        writer.BuildXml();
        // A reference into the writer, filled by BuildXml, so it is valid only while the writer of
        // this pass exists.
        const std::string& xml = writer.Gerador.ArquivoFormatoXML;
        EXPECT_THAT(xml, HasSubstr("<tpRod>" + std::string(code) + "</tpRod>")) << word;
        // The writer gathers its complaints in a list instead of stopping, so other fields may be
        // named there; only tpRod is of interest.
        EXPECT_THAT(platform::Join(writer.Gerador.ListaDeAlertas, "\n"), Not(HasSubstr("tpRod"))) << word;
        // Without the official schemas on the machine this part is skipped, and the check of the
        // tag above has to suffice.
        if (!test::OfficialSchemas().empty()) {
            EXPECT_TRUE(test::PassesSchema(RoadGroup(xml), "mdfeModalRodoviario_v1.00.xsd")) << word;
        }
    }
}

TEST(ManifestLoad, TheStatusWordComesFromTheReasonWithOrWithoutAccents) {
    // The fifth reason speaks of both the authorisation and the cancellation, and the cancellation
    // must win. An empty reason gives OUTRO.
    const std::pair<const char*, const char*> cases[] = {
        {"Autorizado o uso do MDF-e", "AUTORIZADO"},
        {"Rejeição: Duplicidade de MDF-e", "REJEITADO"},
        {"REJEICAO: falha no schema", "REJEITADO"},
        {"", "OUTRO"},
        {"Autorizado o uso do MDF-e, Cancelamento de MDF-e homologado", "CANCELADO"},
        {"Encerramento de MDF-e homologado", "ENCERRADO"},
    };
    for (const auto& [reason, status] : cases)
        EXPECT_EQ(ManifestStatusOfReason(reason), status) << reason;
    // Points part the thousands and a comma the cents, and the third decimal is dropped from view.
    // Below ten the whole part is filled to two digits, so 5.5 reads 05,50 and zero reads 00,00.
    EXPECT_EQ(ManifestLeafText("TOTAL = ", *core::Currency::Parse("1234567.891")), "TOTAL = 1.234.567,89");
    EXPECT_EQ(ManifestLeafText("PESO = ", *core::Currency::Parse("5.5")), "PESO = 05,50");
    EXPECT_EQ(ManifestLeafText("PESO = ", core::Currency()), "PESO = 00,00");
    // Both values are exact in binary, so these are true ties, one going down and the other up.
    EXPECT_EQ(RoundHalfEven(12.5), 12);
    EXPECT_EQ(RoundHalfEven(13.5), 14);
}

} // namespace
} // namespace emissor::desk
