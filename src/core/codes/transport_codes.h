// The coded fields of freight, vehicles and cargo.
#pragma once

#include "core/code_table.h"

#include <cstdint>

namespace emissor::core {

/// modFrete
enum class TModalidadeFrete : std::uint8_t { mfContaEmitente, mfContaDestinatario, mfContaTerceiros, mfSemFrete };
using enum TModalidadeFrete;
// The code jumps to "9" for mfSemFrete, whose value is 3; the other three match their values.
inline constexpr CodeEntry<TModalidadeFrete> kModalidadeFreteCodes[] = {
    {mfContaEmitente, "0"}, {mfContaDestinatario, "1"}, {mfContaTerceiros, "2"}, {mfSemFrete, "9"}};
inline constexpr ToCode ModalidadeFreteToCode{kModalidadeFreteCodes};
inline constexpr FromCode CodeToModalidadeFrete{kModalidadeFreteCodes};

/// tpProp (MDF-e)
enum class TProp : std::uint8_t { tpTACAgregado, tpTACIndependente, tpOutros };
using enum TProp;
// Value and code agree here, 0 to 2, but only through the present order; the pairs keep the codes
// right if an enumerator moves.
inline constexpr CodeEntry<TProp> kPropCodes[] = {{tpTACAgregado, "0"}, {tpTACIndependente, "1"}, {tpOutros, "2"}};
inline constexpr ToCode PropToCode{kPropCodes};
inline constexpr FromCode CodeToProp{kPropCodes};

/// cUnid (MDF-e)
enum class UnidMed : std::uint8_t { uM3, uKG, uTON, uUNIDADE, uLITROS, uMMBTU };
using enum UnidMed;
// The leading zero is part of the code: uKG is the value 1 and the code "01", so printing the
// value as a number would lose the zero.
inline constexpr CodeEntry<UnidMed> kUnidMedCodes[] = {{uM3, "00"},      {uKG, "01"},     {uTON, "02"},
                                                       {uUNIDADE, "03"}, {uLITROS, "04"}, {uMMBTU, "05"}};
inline constexpr ToCode UnidMedToCode{kUnidMedCodes};
inline constexpr FromCode CodeToUnidMed{kUnidMedCodes};

/// tpRod (MDF-e)
enum class TTipoRodado : std::uint8_t {
    // Being first, this is what a value-initialised TTipoRodado holds, and its code is "00".
    trNaoAplicavel,
    trTruck,
    trToco,
    trCavaloMecanico,
    trVAN,
    trUtilitario,
    trOutros
};
using enum TTipoRodado;
inline constexpr CodeEntry<TTipoRodado> kTipoRodadoCodes[] = {
    {trNaoAplicavel, "00"}, {trTruck, "01"},      {trToco, "02"},  {trCavaloMecanico, "03"},
    {trVAN, "04"},          {trUtilitario, "05"}, {trOutros, "06"}};
inline constexpr ToCode TipoRodadoToCode{kTipoRodadoCodes};
inline constexpr FromCode CodeToTipoRodado{kTipoRodadoCodes};

/// tpCar (MDF-e)
enum class TTipoCarroceria : std::uint8_t {
    tcNaoAplicavel,
    tcAberta,
    tcFechada,
    tcGraneleira,
    tcPortaContainer,
    tcSider
};
using enum TTipoCarroceria;
// The codes "00" to "05" also occur in kTipoRodadoCodes and kUnidMedCodes with other meanings:
// "03" is tcGraneleira here but trCavaloMecanico and uUNIDADE there. A code must therefore be read
// with the FromCode object of its own field.
inline constexpr CodeEntry<TTipoCarroceria> kTipoCarroceriaCodes[] = {{tcNaoAplicavel, "00"},   {tcAberta, "01"},
                                                                      {tcFechada, "02"},        {tcGraneleira, "03"},
                                                                      {tcPortaContainer, "04"}, {tcSider, "05"}};
inline constexpr ToCode TipoCarroceriaToCode{kTipoCarroceriaCodes};
inline constexpr FromCode CodeToTipoCarroceria{kTipoCarroceriaCodes};

/// tpUnidTransp (MDF-e)
enum class TUnidTransp : std::uint8_t { utRodoTracao, utRodoReboque, utNavio, utBalsa, utAeronave, utVagao, utOutros };
using enum TUnidTransp;
// These codes have one digit and start at "1": utRodoTracao is 0 with the code "1", utOutros is 6
// with "7".
inline constexpr CodeEntry<TUnidTransp> kUnidTranspCodes[] = {{utRodoTracao, "1"}, {utRodoReboque, "2"}, {utNavio, "3"},
                                                              {utBalsa, "4"},      {utAeronave, "5"},    {utVagao, "6"},
                                                              {utOutros, "7"}};
inline constexpr ToCode UnidTranspToCode{kUnidTranspCodes};
inline constexpr FromCode CodeToUnidTransp{kUnidTranspCodes};

/// tpUnidCarga, tpUnidCargaVazia (MDF-e)
enum class TUnidCarga : std::uint8_t { ucContainer, ucULD, ucPallet, ucOutros };
using enum TUnidCarga;
// The code for the remaining cases differs from table to table: ucOutros is "4" here, while
// utOutros is "7" and trOutros "06".
inline constexpr CodeEntry<TUnidCarga> kUnidCargaCodes[] = {
    {ucContainer, "1"}, {ucULD, "2"}, {ucPallet, "3"}, {ucOutros, "4"}};
inline constexpr ToCode UnidCargaToCode{kUnidCargaCodes};
inline constexpr FromCode CodeToUnidCarga{kUnidCargaCodes};

} // namespace emissor::core
