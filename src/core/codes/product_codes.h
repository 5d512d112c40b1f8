// The coded fields of an item's product: vehicles, arms and imports.
#pragma once

#include "core/code_table.h"

#include <cstdint>

namespace emissor::core {

/// indTot
enum class TIndicadorTotal : std::uint8_t { itSomaTotalNFe, itNaoSomaTotalNFe };
using enum TIndicadorTotal;
// The enumerators run opposite to the codes: itSomaTotalNFe has the value 0 but the code "1", and
// itNaoSomaTotalNFe the value 1 but the code "0". Convert through the table; a cast of the value
// would swap the two.
inline constexpr CodeEntry<TIndicadorTotal> kIndicadorTotalCodes[] = {{itNaoSomaTotalNFe, "0"}, {itSomaTotalNFe, "1"}};
// Both directions are built from the same table, which must be declared above them.
inline constexpr ToCode IndicadorTotalToCode{kIndicadorTotalCodes};
inline constexpr FromCode CodeToIndicadorTotal{kIndicadorTotalCodes};

/// tpOp (vehicle)
enum class TTipoOperacao : std::uint8_t { toVendaConcessionaria, toFaturamentoDireto, toVendaDireta, toOutros };
using enum TTipoOperacao;
// toOutros is the last enumerator, with the value 3, yet its code is "0"; the other three have
// codes one above their values.
inline constexpr CodeEntry<TTipoOperacao> kTipoOperacaoCodes[] = {
    {toVendaConcessionaria, "1"}, {toFaturamentoDireto, "2"}, {toVendaDireta, "3"}, {toOutros, "0"}};
inline constexpr ToCode TipoOperacaoToCode{kTipoOperacaoCodes};
inline constexpr FromCode CodeToTipoOperacao{kTipoOperacaoCodes};

/// condVeic
enum class TCondicaoVeiculo : std::uint8_t { cvAcabado, cvInacabado, cvSemiAcabado };
using enum TCondicaoVeiculo;
// Codes start at "1" and values at 0, so cvInacabado is the value 1 and the code "2".
inline constexpr CodeEntry<TCondicaoVeiculo> kCondicaoVeiculoCodes[] = {
    {cvAcabado, "1"}, {cvInacabado, "2"}, {cvSemiAcabado, "3"}};
inline constexpr ToCode CondicaoVeiculoToCode{kCondicaoVeiculoCodes};
inline constexpr FromCode CodeToCondicaoVeiculo{kCondicaoVeiculoCodes};

/// tpArma
enum class TTipoArma : std::uint8_t { taUsoPermitido, taUsoRestrito };
using enum TTipoArma;
inline constexpr CodeEntry<TTipoArma> kTipoArmaCodes[] = {{taUsoPermitido, "0"}, {taUsoRestrito, "1"}};
inline constexpr ToCode TipoArmaToCode{kTipoArmaCodes};
inline constexpr FromCode CodeToTipoArma{kTipoArmaCodes};

/// tpViaTransp
enum class TTipoViaTransp : std::uint8_t {
    // No enumerator stands for a missing value: a value-initialised TTipoViaTransp is tvMaritima
    // and cannot be told from one that was set.
    tvMaritima,
    tvFluvial,
    tvLacustre,
    tvAerea,
    tvPostal,
    tvFerroviaria,
    tvRodoviaria,
    tvConduto,
    tvMeiosProprios,
    tvEntradaSaidaFicta,
    tvCourier,
    tvHandcarry
};
using enum TTipoViaTransp;
// The codes have no leading zero and grow to two characters at tvEntradaSaidaFicta, which has the
// value 9 and the code "10", so nothing may assume a single digit.
inline constexpr CodeEntry<TTipoViaTransp> kTipoViaTranspCodes[] = {
    {tvMaritima, "1"},    {tvFluvial, "2"},    {tvLacustre, "3"}, {tvAerea, "4"},         {tvPostal, "5"},
    {tvFerroviaria, "6"}, {tvRodoviaria, "7"}, {tvConduto, "8"},  {tvMeiosProprios, "9"}, {tvEntradaSaidaFicta, "10"},
    {tvCourier, "11"},    {tvHandcarry, "12"}};
inline constexpr ToCode TipoViaTranspToCode{kTipoViaTranspCodes};
inline constexpr FromCode CodeToTipoViaTransp{kTipoViaTranspCodes};

/// tpIntermedio
enum class TTipoIntermedio : std::uint8_t { tiContaPropria, tiContaOrdem, tiEncomenda };
using enum TTipoIntermedio;
inline constexpr CodeEntry<TTipoIntermedio> kTipoIntermedioCodes[] = {
    {tiContaPropria, "1"}, {tiContaOrdem, "2"}, {tiEncomenda, "3"}};
inline constexpr ToCode TipoIntermedioToCode{kTipoIntermedioCodes};
inline constexpr FromCode CodeToTipoIntermedio{kTipoIntermedioCodes};

} // namespace emissor::core
