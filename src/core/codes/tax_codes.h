// The coded fields of the IPI, PIS, COFINS and ISSQN groups.
#pragma once

#include "core/code_table.h"

#include <cstdint>

namespace emissor::core {

/// CST of the IPI group
enum class TCstIpi : std::uint8_t {
    // The order is not that of the codes: 00, 49, 50 and 99 come first, so ipi99 is 3 and ipi01 is
    // 4. Comparing enumerators with < does not compare codes, and moving one changes the values of
    // others.
    ipi00,
    ipi49,
    ipi50,
    ipi99,
    ipi01,
    ipi02,
    ipi03,
    ipi04,
    ipi05,
    ipi51,
    ipi52,
    ipi53,
    ipi54,
    ipi55
};
using enum TCstIpi;
// The codes are text of two digits with the zero kept, so "01" stands for ipi01, while "1" is not
// in the table.
inline constexpr CodeEntry<TCstIpi> kCstIpiCodes[] = {
    {ipi00, "00"}, {ipi49, "49"}, {ipi50, "50"}, {ipi99, "99"}, {ipi01, "01"}, {ipi02, "02"}, {ipi03, "03"},
    {ipi04, "04"}, {ipi05, "05"}, {ipi51, "51"}, {ipi52, "52"}, {ipi53, "53"}, {ipi54, "54"}, {ipi55, "55"}};
inline constexpr ToCode CstIpiToCode{kCstIpiCodes};
inline constexpr FromCode CodeToCstIpi{kCstIpiCodes};

/// CST of the PIS groups
enum class TCstPis : std::uint8_t {
    // The numbers in the names are codes, not values: pis01 is 0, and pis49 is 9 because the codes
    // jump from 09 to 49. Further gaps follow 56, 67 and 75.
    pis01,
    pis02,
    pis03,
    pis04,
    pis05,
    pis06,
    pis07,
    pis08,
    pis09,
    pis49,
    pis50,
    pis51,
    pis52,
    pis53,
    pis54,
    pis55,
    pis56,
    pis60,
    pis61,
    pis62,
    pis63,
    pis64,
    pis65,
    pis66,
    pis67,
    pis70,
    pis71,
    pis72,
    pis73,
    pis74,
    pis75,
    pis98,
    pis99
};
using enum TCstPis;
// An enumerator added above needs its own entry here. No assertion in this header compares the
// length of the table with the enumeration, so a forgotten one compiles.
inline constexpr CodeEntry<TCstPis> kCstPisCodes[] = {
    {pis01, "01"}, {pis02, "02"}, {pis03, "03"}, {pis04, "04"}, {pis05, "05"}, {pis06, "06"}, {pis07, "07"},
    {pis08, "08"}, {pis09, "09"}, {pis49, "49"}, {pis50, "50"}, {pis51, "51"}, {pis52, "52"}, {pis53, "53"},
    {pis54, "54"}, {pis55, "55"}, {pis56, "56"}, {pis60, "60"}, {pis61, "61"}, {pis62, "62"}, {pis63, "63"},
    {pis64, "64"}, {pis65, "65"}, {pis66, "66"}, {pis67, "67"}, {pis70, "70"}, {pis71, "71"}, {pis72, "72"},
    {pis73, "73"}, {pis74, "74"}, {pis75, "75"}, {pis98, "98"}, {pis99, "99"}};
inline constexpr ToCode CstPisToCode{kCstPisCodes};
inline constexpr FromCode CodeToCstPis{kCstPisCodes};

/// CST of the COFINS groups
enum class TCstCofins : std::uint8_t {
    // The codes and their order are those of TCstPis, so cof49 and pis49 are both 9, but the types
    // are separate and neither converts to the other without a cast. A code added to one group
    // does not reach the other.
    cof01,
    cof02,
    cof03,
    cof04,
    cof05,
    cof06,
    cof07,
    cof08,
    cof09,
    cof49,
    cof50,
    cof51,
    cof52,
    cof53,
    cof54,
    cof55,
    cof56,
    cof60,
    cof61,
    cof62,
    cof63,
    cof64,
    cof65,
    cof66,
    cof67,
    cof70,
    cof71,
    cof72,
    cof73,
    cof74,
    cof75,
    cof98,
    cof99
};
using enum TCstCofins;
inline constexpr CodeEntry<TCstCofins> kCstCofinsCodes[] = {
    {cof01, "01"}, {cof02, "02"}, {cof03, "03"}, {cof04, "04"}, {cof05, "05"}, {cof06, "06"}, {cof07, "07"},
    {cof08, "08"}, {cof09, "09"}, {cof49, "49"}, {cof50, "50"}, {cof51, "51"}, {cof52, "52"}, {cof53, "53"},
    {cof54, "54"}, {cof55, "55"}, {cof56, "56"}, {cof60, "60"}, {cof61, "61"}, {cof62, "62"}, {cof63, "63"},
    {cof64, "64"}, {cof65, "65"}, {cof66, "66"}, {cof67, "67"}, {cof70, "70"}, {cof71, "71"}, {cof72, "72"},
    {cof73, "73"}, {cof74, "74"}, {cof75, "75"}, {cof98, "98"}, {cof99, "99"}};
inline constexpr ToCode CstCofinsToCode{kCstCofinsCodes};
inline constexpr FromCode CodeToCstCofins{kCstCofinsCodes};

/// cSitTrib
enum class TISSQNcSitTrib : std::uint8_t {
    ISSQNcSitTribVazio,
    // From here on the codes are the letters "N", "R", "S" and "I", while the values run from 1 to
    // 4.
    ISSQNcSitTribNORMAL,
    ISSQNcSitTribRETIDA,
    ISSQNcSitTribSUBSTITUTA,
    ISSQNcSitTribISENTA
};
using enum TISSQNcSitTrib;
inline constexpr CodeEntry<TISSQNcSitTrib> kISSQNcSitTribCodes[] = {{ISSQNcSitTribVazio, ""},
                                                                    {ISSQNcSitTribNORMAL, "N"},
                                                                    {ISSQNcSitTribRETIDA, "R"},
                                                                    {ISSQNcSitTribSUBSTITUTA, "S"},
                                                                    {ISSQNcSitTribISENTA, "I"}};
inline constexpr ToCode ISSQNcSitTribToCode{kISSQNcSitTribCodes};
inline constexpr FromCode CodeToISSQNcSitTrib{kISSQNcSitTribCodes};

/// cRegTrib
enum class TRegTribISSQN : std::uint8_t {
    // Being first, this takes the value 0 and lets the rest agree with their codes, from 1 with
    // "1" to 6 with "6".
    RTISSNenhum,
    RTISSMicroempresaMunicipal,
    RTISSEstimativa,
    RTISSSociedadeProfissionais,
    RTISSCooperativa,
    RTISSMEI,
    RTISSMEEPP
};
using enum TRegTribISSQN;
inline constexpr CodeEntry<TRegTribISSQN> kRegTribISSQNCodes[] = {
    {RTISSNenhum, ""},       {RTISSMicroempresaMunicipal, "1"},
    {RTISSEstimativa, "2"},  {RTISSSociedadeProfissionais, "3"},
    {RTISSCooperativa, "4"}, {RTISSMEI, "5"},
    {RTISSMEEPP, "6"}};
inline constexpr ToCode RegTribISSQNToCode{kRegTribISSQNCodes};
inline constexpr FromCode CodeToRegTribISSQN{kRegTribISSQNCodes};

/// indISS
enum class TIndISS : std::uint8_t {
    // The values are one below the codes, unlike those of TRegTribISSQN: iiExigivel is 0 with the
    // code "1", iiExigSuspProcessoAdm is 6 with "7".
    iiExigivel,
    iiNaoIncidencia,
    iiIsencao,
    iiExportacao,
    iiImunidade,
    iiExigSuspDecisaoJudicial,
    iiExigSuspProcessoAdm
};
using enum TIndISS;
inline constexpr CodeEntry<TIndISS> kIndISSCodes[] = {
    {iiExigivel, "1"},           {iiNaoIncidencia, "2"}, {iiIsencao, "3"},
    {iiExportacao, "4"},         {iiImunidade, "5"},     {iiExigSuspDecisaoJudicial, "6"},
    {iiExigSuspProcessoAdm, "7"}};
inline constexpr ToCode IndISSToCode{kIndISSCodes};
inline constexpr FromCode CodeToIndISS{kIndISSCodes};

/// indIncentivo
enum class TIndIncentivo : std::uint8_t { iiSim, iiNao };
using enum TIndIncentivo;
// iiSim is 0 and iiNao is 1, so a cast to bool would turn yes into false. The prefix is shared
// with TIndISS, and as using enum brings both sets into this namespace, no name may occur in both.
inline constexpr CodeEntry<TIndIncentivo> kIndIncentivoCodes[] = {{iiSim, "1"}, {iiNao, "2"}};
inline constexpr ToCode IndIncentivoToCode{kIndIncentivoCodes};
inline constexpr FromCode CodeToIndIncentivo{kIndIncentivoCodes};

/// Whether the ISS is withheld. No layout has a field for it.
enum class TIndISSRet : std::uint8_t { iirSim, iirNao };
using enum TIndISSRet;

} // namespace emissor::core
