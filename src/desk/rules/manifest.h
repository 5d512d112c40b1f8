// From the marked notes to an MDF-e: the load that they make up, and the manifest filled with it. The dialog shows
// these values and lets the user change drivers, route and unloading state; the manifest is made from the values, never
// from what the widgets show.
#pragma once

#include "desk/rules/rows.h"
#include "mdfe/mdfe.h"

namespace emissor::desk {

struct ManifestNote {
    std::string key;
    core::Currency total;
    /// In kilograms.
    core::Currency weight;
};

/// A municipality where notes are unloaded, in the order first met.
struct UnloadingPlace {
    int code = 0;
    std::string name;
    std::vector<ManifestNote> notes;

    /// "2408102 | NATAL", as the tree shows it.
    std::string Text() const;
};

struct ManifestDriver {
    /// Digits.
    std::string cpf;
    std::string name;

    /// The CPF in characters 1 to 11, " | " and the name, as the list shows it.
    std::string Entry() const;
};

/// A row of the cached vehicle list.
struct ManifestVehicle {
    std::string code;
    /// As the note holds it, with or without its dash.
    std::string plate;
    std::string plateUF;
    int tare = 0;
    double capacityKG = 0;
    double capacityM3 = 0;
    std::string wheelType;
    std::string bodyType;
    std::string rntrc;
    std::string ownerType;
    std::string owner;
    std::string ownerUF;
    std::string ownerDocument;
    std::string ownerIE;
};

struct ManifestLoad {
    std::vector<UnloadingPlace> places;
    std::vector<ManifestDriver> drivers;
    /// The recipients' states, each once, in the order met.
    std::vector<std::string> destinationStates;
    /// That of the first note whose plate the vehicle list knows; its plate is empty when there is none.
    ManifestVehicle vehicle;
};

/// Of the notes listed, first to last, those that are authorised; each driver that the driver list knows, and each
/// municipality, once.
ManifestLoad GatherManifestLoad(const DataSet& notes, const DataSet& drivers, const DataSet& vehicles);

/// "TOTAL = " or "PESO = " and the amount as the tree shows it: "1.234.567,89", "05,00".
std::string ManifestLeafText(std::string_view prefix, core::Currency amount);

struct ManifestContent {
    int number = 0;
    ManifestVehicle vehicle;
    std::string unloadingUF;
    std::vector<ManifestDriver> drivers;
    /// The states passed through, in order.
    std::vector<std::string> route;
    std::vector<UnloadingPlace> places;
    std::vector<std::string> observations;
    core::TDateTime now;
    std::string hostVersion;
};

/// Fills a manifest of the road modal by the emitter's own cargo, from the emitter's row of EMITENTE_NFE. The
/// environment and the emission form stay as the component set them.
void FillMDFeFromNotes(mdfe::TMDFe& manifest, const Row& emitter, const ManifestContent& content);

/// The wheel type of the layout's list that the vehicle list's word names, without regard to case, accents or the
/// blanks around it: "TRUCK", "TOCO", "CAVALO MECÂNICO", "VAN", "UTILITÁRIO" or "OUTROS". Any other word is "OUTROS",
/// since the layout has no wheel type for "not applicable".
core::TTipoRodado WheelTypeOf(std::string_view word);

/// To the nearest integer, halves to the even neighbour.
int RoundHalfEven(double value);

/// The word that MDFE.STATUS keeps for the authority's reason, with accents or without: "AUTORIZADO", "REJEITADO",
/// "CANCELADO", "ENCERRADO" or "OUTRO". A later word of that list wins over an earlier one.
std::string ManifestStatusOfReason(std::string_view reason);

} // namespace emissor::desk
