// The names in the sandbox's main database that tests and the walkthrough go by. sql/main_data.sql has the rest.
#pragma once

namespace emissor::sandbox {

struct Emitter {
    const char* legalName;
    const char* cnpj;
    int lastNFeNumber;
    int lastMDFeNumber;
};

/// Both are in Rio Grande do Norte and issue in homologation. The first heads the emitter combo.
inline constexpr Emitter kNormalEmitter = {"ATLANTICO BIKE E MOTO PECAS LTDA", "48273156000172", 4870, 117};
inline constexpr Emitter kSimplesEmitter = {"SERIDO CICLO PECAS LTDA ME", "31509482000133", 312, 8};

/// Open orders, dated the day on which the database was made. Either emitter sees them all.
namespace orders {
inline constexpr int kInStateCompany = 1001;    ///< Mossoró: taxed goods with IPI, tyres and inner tubes
inline constexpr int kInStatePerson = 1002;     ///< Natal: ICMS ST is withheld
inline constexpr int kInterstateCompany = 1003; ///< Fortaleza, CE: imported goods, and tyres that are taxed anew
inline constexpr int kInterstatePerson = 1004;  ///< João Pessoa, PB
inline constexpr int kSimplesInState = 1005;    ///< Currais Novos
inline constexpr int kSimplesInterstate = 1006; ///< Aracati, CE
inline constexpr int kCargoToFortaleza = 1007;  ///< with the next, a load for an MDF-e
inline constexpr int kCargoToAracati = 1008;    ///< also in CE
inline constexpr int kBranch = 1009;            ///< "Nota para Filial"
inline constexpr int kSmallInState = 1010;      ///< one item
inline constexpr int kCargoToRecife = 1011;     ///< PE, by way of PB
inline constexpr int kWholeCatalogue = 1012;    ///< every product, to a customer without e-mail
inline constexpr int kCount = 12;
} // namespace orders

/// The firm's own truck, registered in RN, and a driver on its staff.
inline constexpr const char* kTruckPlate = "NNR-4821";
inline constexpr const char* kDriverName = "FRANCISCO DAS CHAGAS LIMA";
inline constexpr const char* kDriverCPF = "48291573646";

/// Where customers write for their XML files.
inline constexpr const char* kXmlMailAddress = "nfe@atlantico.example";

} // namespace emissor::sandbox
