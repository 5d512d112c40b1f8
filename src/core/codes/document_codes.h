// The coded fields that identify a document, its recipient and its payment.
#pragma once

#include "core/code_table.h"

#include <cstdint>

namespace emissor::core {

/// mod
enum class TModeloDF : std::uint8_t { moNFe, moNFCe };
using enum TModeloDF;
// A manifest's "58" is in neither entry, so it reads as moNFe with ok false. Where other models
// can turn up, use the call that gives ok.
inline constexpr CodeEntry<TModeloDF> kModeloDFCodes[] = {{moNFe, "55"}, {moNFCe, "65"}};
// Holds a span over the array and not a copy, so the table has to live as long as its converters,
// as these constants at namespace scope do.
inline constexpr ToCode ModeloDFToCode{kModeloDFCodes};
inline constexpr FromCode CodeToModeloDF{kModeloDFCodes};

/// versao of the document
enum class TVersaoDF : std::uint8_t { ve200, ve300, ve310 };
using enum TVersaoDF;
// Versions are compared as text and not as numbers: "3.1" is not "3.10", and reads as the first
// entry, ve200, with ok false.
inline constexpr CodeEntry<TVersaoDF> kVersaoDFCodes[] = {{ve200, "2.00"}, {ve300, "3.00"}, {ve310, "3.10"}};
inline constexpr FromCode CodeToVersaoDF{kVersaoDFCodes};

/// indPag
enum class TIndicadorPagamento : std::uint8_t { ipVista, ipPrazo, ipOutras };
using enum TIndicadorPagamento;
// The `using enum` lines put every value name of this header into one namespace, so names must
// differ across enumerations: ipOutras here is "2", while ipOutros of indProc is "9".
inline constexpr CodeEntry<TIndicadorPagamento> kIndicadorPagamentoCodes[] = {
    {ipVista, "0"}, {ipPrazo, "1"}, {ipOutras, "2"}};
inline constexpr ToCode IndicadorPagamentoToCode{kIndicadorPagamentoCodes};
inline constexpr FromCode CodeToIndicadorPagamento{kIndicadorPagamentoCodes};

/// tpNF
enum class TTipoNFe : std::uint8_t { tnEntrada, tnSaida };
using enum TTipoNFe;
// Ordinals and codes happen to agree here, which does not hold for tables such as tpEmis, so go
// through the converters instead of casting.
inline constexpr CodeEntry<TTipoNFe> kTipoNFeCodes[] = {{tnEntrada, "0"}, {tnSaida, "1"}};
inline constexpr ToCode TipoNFeToCode{kTipoNFeCodes};
inline constexpr FromCode CodeToTipoNFe{kTipoNFeCodes};

/// tpImp. Both NFC-e forms share "4", which reads back as the A4 one.
enum class TTipoImpressao : std::uint8_t {
    tiSemGeracao,
    tiRetrato,
    tiPaisagem,
    tiSimplificado,
    tiNFCe,
    tiMsgEletronica,
    tiNFCeA4
};
using enum TTipoImpressao;
// The search runs from the end, so for "4" it meets tiNFCeA4 before tiNFCe. Moving the last entry
// ahead of tiNFCe would change what "4" reads as, though not what either value writes.
inline constexpr CodeEntry<TTipoImpressao> kTipoImpressaoCodes[] = {
    {tiSemGeracao, "0"}, {tiRetrato, "1"},       {tiPaisagem, "2"}, {tiSimplificado, "3"},
    {tiNFCe, "4"},       {tiMsgEletronica, "5"}, {tiNFCeA4, "4"}};
inline constexpr ToCode TipoImpressaoToCode{kTipoImpressaoCodes};
inline constexpr FromCode CodeToTipoImpressao{kTipoImpressaoCodes};

/// tpEmis
enum class TTipoEmissao : std::uint8_t {
    teNormal,
    teContingencia,
    teSCAN,
    teDPEC,
    teFSDA,
    teSVCAN,
    teSVCRS,
    teSVCSP,
    teOffLine
};
using enum TTipoEmissao;
// Each code is one more than its ordinal. The emission form in an access key is the code, so
// teNormal has to go in as 1, the default of AccessKeyFields; casting the value would give 0.
inline constexpr CodeEntry<TTipoEmissao> kTipoEmissaoCodes[] = {
    {teNormal, "1"}, {teContingencia, "2"}, {teSCAN, "3"},  {teDPEC, "4"},   {teFSDA, "5"},
    {teSVCAN, "6"},  {teSVCRS, "7"},        {teSVCSP, "8"}, {teOffLine, "9"}};
inline constexpr ToCode TipoEmissaoToCode{kTipoEmissaoCodes};
inline constexpr FromCode CodeToTipoEmissao{kTipoEmissaoCodes};

/// tpAmb
enum class TTipoAmbiente : std::uint8_t { taProducao, taHomologacao };
using enum TTipoAmbiente;
// taProducao is the first entry and so also the result for an unknown code. A caller that must not
// take a bad tpAmb for production has to check ok.
inline constexpr CodeEntry<TTipoAmbiente> kTipoAmbienteCodes[] = {{taProducao, "1"}, {taHomologacao, "2"}};
inline constexpr ToCode TipoAmbienteToCode{kTipoAmbienteCodes};
inline constexpr FromCode CodeToTipoAmbiente{kTipoAmbienteCodes};

/// finNFe
enum class TFinalidadeNFe : std::uint8_t { fnNormal, fnComplementar, fnAjuste, fnDevolucao };
using enum TFinalidadeNFe;
// Codes start at "1" and ordinals at 0: fnDevolucao has ordinal 3 and is written "4". An unknown
// code reads as fnNormal.
inline constexpr CodeEntry<TFinalidadeNFe> kFinalidadeNFeCodes[] = {
    {fnNormal, "1"}, {fnComplementar, "2"}, {fnAjuste, "3"}, {fnDevolucao, "4"}};
inline constexpr ToCode FinalidadeNFeToCode{kFinalidadeNFeCodes};
inline constexpr FromCode CodeToFinalidadeNFe{kFinalidadeNFeCodes};

/// procEmi
enum class TProcessoEmissao : std::uint8_t {
    peAplicativoContribuinte,
    peAvulsaFisco,
    peAvulsaContribuinte,
    peContribuinteAplicativoFisco
};
using enum TProcessoEmissao;
// An unknown code reads as peAplicativoContribuinte because that entry is first; sorting the table
// differently would change the fallback.
inline constexpr CodeEntry<TProcessoEmissao> kProcessoEmissaoCodes[] = {{peAplicativoContribuinte, "0"},
                                                                        {peAvulsaFisco, "1"},
                                                                        {peAvulsaContribuinte, "2"},
                                                                        {peContribuinteAplicativoFisco, "3"}};
inline constexpr ToCode ProcessoEmissaoToCode{kProcessoEmissaoCodes};
inline constexpr FromCode CodeToProcessoEmissao{kProcessoEmissaoCodes};

/// mod of refECF
enum class TECFModRef : std::uint8_t { ECFModRefVazio, ECFModRef2B, ECFModRef2C, ECFModRef2D };
using enum TECFModRef;
// The one table here whose codes have letters. Case is ignored in reading, so "2b" gives
// ECFModRef2B, which is written back as "2B".
inline constexpr CodeEntry<TECFModRef> kECFModRefCodes[] = {
    {ECFModRefVazio, ""}, {ECFModRef2B, "2B"}, {ECFModRef2C, "2C"}, {ECFModRef2D, "2D"}};
inline constexpr ToCode ECFModRefToCode{kECFModRefCodes};
inline constexpr FromCode CodeToECFModRef{kECFModRefCodes};

/// idDest
enum class TDestinoOperacao : std::uint8_t { doInterna, doInterestadual, doExterior };
using enum TDestinoOperacao;
// "0" is no code here, although other tables begin with it; it reads as doInterna with ok false.
inline constexpr CodeEntry<TDestinoOperacao> kDestinoOperacaoCodes[] = {
    {doInterna, "1"}, {doInterestadual, "2"}, {doExterior, "3"}};
inline constexpr ToCode DestinoOperacaoToCode{kDestinoOperacaoCodes};
inline constexpr FromCode CodeToDestinoOperacao{kDestinoOperacaoCodes};

/// indFinal
enum class TConsumidorFinal : std::uint8_t { cfNao, cfConsumidorFinal };
using enum TConsumidorFinal;
// Only "0" and "1" match. A text such as "true" is unknown and falls back to cfNao, the first
// entry.
inline constexpr CodeEntry<TConsumidorFinal> kConsumidorFinalCodes[] = {{cfNao, "0"}, {cfConsumidorFinal, "1"}};
inline constexpr ToCode ConsumidorFinalToCode{kConsumidorFinalCodes};
inline constexpr FromCode CodeToConsumidorFinal{kConsumidorFinalCodes};

/// indPres
enum class TPresencaComprador : std::uint8_t {
    pcNao,
    pcPresencial,
    pcInternet,
    pcTeleatendimento,
    pcEntregaDomicilio,
    pcOutros
};
using enum TPresencaComprador;
// The codes jump from "4" to "9", so pcOutros, with ordinal 5, is written "9". An unlisted "5"
// does not become pcOutros but the first entry, pcNao.
inline constexpr CodeEntry<TPresencaComprador> kPresencaCompradorCodes[] = {
    {pcNao, "0"},   {pcPresencial, "1"}, {pcInternet, "2"}, {pcTeleatendimento, "3"}, {pcEntregaDomicilio, "4"},
    {pcOutros, "9"}};
inline constexpr ToCode PresencaCompradorToCode{kPresencaCompradorCodes};
inline constexpr FromCode CodeToPresencaComprador{kPresencaCompradorCodes};

/// indIEDest
enum class TIndIEDest : std::uint8_t { inContribuinte, inIsento, inNaoContribuinte };
using enum TIndIEDest;
// There is a gap here too: inNaoContribuinte has ordinal 2 and code "9". An unknown code reads as
// inContribuinte, so check ok before relying on that value.
inline constexpr CodeEntry<TIndIEDest> kIndIEDestCodes[] = {
    {inContribuinte, "1"}, {inIsento, "2"}, {inNaoContribuinte, "9"}};
inline constexpr ToCode IndIEDestToCode{kIndIEDestCodes};
inline constexpr FromCode CodeToIndIEDest{kIndIEDestCodes};

/// tPag
enum class TFormaPagamento : std::uint8_t {
    fpDinheiro,
    fpCheque,
    fpCartaoCredito,
    fpCartaoDebito,
    fpCreditoLoja,
    fpValeAlimentacao,
    fpValeRefeicao,
    fpValePresente,
    fpValeCombustivel,
    fpOutro
};
using enum TFormaPagamento;
// The leading zero is part of the code: "1" does not match "01". It then reads as fpDinheiro with
// ok false, the same value that "01" gives with ok true. The codes also leave gaps, from "05" to
// "10" and from "13" to "99", so a new value needs its code spelled out and cannot take it from
// its position.
inline constexpr CodeEntry<TFormaPagamento> kFormaPagamentoCodes[] = {
    {fpDinheiro, "01"},     {fpCheque, "02"},       {fpCartaoCredito, "03"},
    {fpCartaoDebito, "04"}, {fpCreditoLoja, "05"},  {fpValeAlimentacao, "10"},
    {fpValeRefeicao, "11"}, {fpValePresente, "12"}, {fpValeCombustivel, "13"},
    {fpOutro, "99"}};
inline constexpr ToCode FormaPagamentoToCode{kFormaPagamentoCodes};
inline constexpr FromCode CodeToFormaPagamento{kFormaPagamentoCodes};

/// tBand
enum class TBandeiraCartao : std::uint8_t { bcVisa, bcMasterCard, bcAmericanExpress, bcSorocred, bcOutros };
using enum TBandeiraCartao;
// bcOutros answers to "99" alone. An unlisted code such as "05" gives the first entry, bcVisa, so
// a reader that wants bcOutros for unknown brands has to test ok and choose it.
inline constexpr CodeEntry<TBandeiraCartao> kBandeiraCartaoCodes[] = {
    {bcVisa, "01"}, {bcMasterCard, "02"}, {bcAmericanExpress, "03"}, {bcSorocred, "04"}, {bcOutros, "99"}};
inline constexpr ToCode BandeiraCartaoToCode{kBandeiraCartaoCodes};
inline constexpr FromCode CodeToBandeiraCartao{kBandeiraCartaoCodes};

/// indProc
enum class TIndicadorProcesso : std::uint8_t { ipSEFAZ, ipJusticaFederal, ipJusticaEstadual, ipSecexRFB, ipOutros };
using enum TIndicadorProcesso;
// ipOutros has ordinal 4 but code "9". An unlisted "4" reads as ipSEFAZ with ok false, not as the
// value whose ordinal is 4.
inline constexpr CodeEntry<TIndicadorProcesso> kIndicadorProcessoCodes[] = {
    {ipSEFAZ, "0"}, {ipJusticaFederal, "1"}, {ipJusticaEstadual, "2"}, {ipSecexRFB, "3"}, {ipOutros, "9"}};
inline constexpr ToCode IndicadorProcessoToCode{kIndicadorProcessoCodes};
inline constexpr FromCode CodeToIndicadorProcesso{kIndicadorProcessoCodes};

/// The schema package that a document follows.
enum class TSchema : std::uint8_t { TsPL005c, TsPL006, TsPL_CTe_103, TsPL_CTe_104, TsPL_MDFe_100 };
using enum TSchema;

/// When a writer puts in the Signature element.
enum class TTagAssinatura : std::uint8_t { taSempre, taNunca, taSomenteSeAssinada, taSomenteParaNaoAssinada };
using enum TTagAssinatura;

/// The base of the tax percentage printed on a DANFE.
enum class TPercentualTributos : std::uint8_t { ptValorProdutos, ptValorNF, ptPersonalizado };
using enum TPercentualTributos;

/// The paper of a DAMDFE.
enum class TTamanhoPapel : std::uint8_t { tpA4, tpA4_2vias, tpA5 };
using enum TTamanhoPapel;

} // namespace emissor::core
