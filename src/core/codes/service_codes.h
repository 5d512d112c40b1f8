// The coded fields of the messages exchanged with the tax authorities, and each message's version.
#pragma once

#include "core/code_table.h"
#include "core/codes/document_codes.h"

#include <cstdint>

namespace emissor::core {

/// tpEvento
enum class TTpEvento : std::uint8_t {
    // The values are positions in kEventCodes, teCCe being 0 for "110110" and teEPEC 7 for
    // "110113". A new event therefore goes in at the same place in both, before teUnlisted.
    teCCe,
    teCancelamento,
    teManifDestConfirmacao,
    teManifDestCiencia,
    teManifDestDesconhecimento,
    teManifDestOperNaoRealizada,
    teEncerramento,
    teEPEC,
    teInclusaoCondutor,
    teMultiModal,
    teRegistroPassagem,
    teRegistroPassagemBRId,
    teEPECNFe,
    // Its value, 13, is one past the last position in the code list, so it must stay last.
    teUnlisted ///< of an event that was read under a code which the table lacks; it has no code of its own
};
using enum TTpEvento;
std::string TpEventoToCode(TTpEvento event);
TTpEvento CodeToTpEvento(bool& ok, std::string_view code);
// Discards the ok result, so a caller that needs it must take the other overload.
TTpEvento CodeToTpEvento(std::string_view code);

/// tpAutor
enum class TEventAuthorType : std::uint8_t {
    eatIssuer,
    eatRecipient,
    eatCompany,
    eatTaxAuthority,
    eatFederalRevenue,
    eatOther
};
using enum TEventAuthorType;
// The codes leave out 4, 7 and 8, so value and code drift apart: eatTaxAuthority has the value 3
// and the code "5", eatOther the value 5 and the code "9".
inline constexpr CodeEntry<TEventAuthorType> kEventAuthorTypeCodes[] = {
    {eatIssuer, "1"},       {eatRecipient, "2"},      {eatCompany, "3"},
    {eatTaxAuthority, "5"}, {eatFederalRevenue, "6"}, {eatOther, "9"}};
inline constexpr ToCode EventAuthorTypeToCode{kEventAuthorTypeCodes};
inline constexpr FromCode CodeToEventAuthorType{kEventAuthorTypeCodes};

/// indNFe
enum class TIndicadorNFe : std::uint8_t { inTodas, inSemManifestacaoComCiencia, inSemManifestacaoSemCiencia };
using enum TIndicadorNFe;
// Value and code agree here, 0 to 2, but only through the present order of the enumerators.
inline constexpr CodeEntry<TIndicadorNFe> kIndicadorNFeCodes[] = {
    {inTodas, "0"}, {inSemManifestacaoComCiencia, "1"}, {inSemManifestacaoSemCiencia, "2"}};
inline constexpr ToCode IndicadorNFeToCode{kIndicadorNFeCodes};
inline constexpr FromCode CodeToIndicadorNFe{kIndicadorNFeCodes};

/// indEmi
enum class TIndicadorEmissor : std::uint8_t { ieTodos, ieRaizCNPJDiferente };
using enum TIndicadorEmissor;
inline constexpr CodeEntry<TIndicadorEmissor> kIndicadorEmissorCodes[] = {{ieTodos, "0"}, {ieRaizCNPJDiferente, "1"}};
inline constexpr ToCode IndicadorEmissorToCode{kIndicadorEmissorCodes};
inline constexpr FromCode CodeToIndicadorEmissor{kIndicadorEmissorCodes};

/// indCont
enum class TIndicadorContinuacao : std::uint8_t { icNaoPossuiMaisDocumentos, icPossuiMaisDocumentos };
using enum TIndicadorContinuacao;
inline constexpr CodeEntry<TIndicadorContinuacao> kIndicadorContinuacaoCodes[] = {{icNaoPossuiMaisDocumentos, "0"},
                                                                                  {icPossuiMaisDocumentos, "1"}};
inline constexpr ToCode IndicadorContinuacaoToCode{kIndicadorContinuacaoCodes};
inline constexpr FromCode CodeToIndicadorContinuacao{kIndicadorContinuacaoCodes};

/// cSitNFe
enum class TAddressedNFeStatus : std::uint8_t { ansAuthorised, ansDenied, ansCancelled };
using enum TAddressedNFeStatus;
// ansAuthorised is 0 as a value but "1" as a code, so a raw cast would shift the statuses by one:
// ansDenied would come out as "1", the code of ansAuthorised.
inline constexpr CodeEntry<TAddressedNFeStatus> kAddressedNFeStatusCodes[] = {
    {ansAuthorised, "1"}, {ansDenied, "2"}, {ansCancelled, "3"}};
inline constexpr ToCode AddressedNFeStatusToCode{kAddressedNFeStatusCodes};
inline constexpr FromCode CodeToAddressedNFeStatus{kAddressedNFeStatusCodes};

/// cSitConf
enum class TRecipientManifestationStatus : std::uint8_t {
    rcmNone,
    rcmConfirmed,
    rcmUnknown,
    rcmNotPerformed,
    rcmAcknowledged
};
using enum TRecipientManifestationStatus;
inline constexpr CodeEntry<TRecipientManifestationStatus> kRecipientManifestationStatusCodes[] = {
    {rcmNone, "0"}, {rcmConfirmed, "1"}, {rcmUnknown, "2"}, {rcmNotPerformed, "3"}, {rcmAcknowledged, "4"}};
// The table gets no ToCode beside this: the header offers the status for reading only.
inline constexpr FromCode CodeToRecipientManifestationStatus{kRecipientManifestationStatusCodes};

/// indOp
enum class TIndOperacao : std::uint8_t { ioConsultaCSC, ioNovoCSC, ioRevogaCSC };
using enum TIndOperacao;
inline constexpr CodeEntry<TIndOperacao> kIndOperacaoCodes[] = {
    {ioConsultaCSC, "1"}, {ioNovoCSC, "2"}, {ioRevogaCSC, "3"}};
inline constexpr ToCode IndOperacaoToCode{kIndOperacaoCodes};
inline constexpr FromCode CodeToIndOperacao{kIndOperacaoCodes};

// Selects the version in ServiceMessageVersion, whose switch names each enumerator. One added here
// without a case there gets the empty text, the same answer as for a model that lacks the layout.
enum class TNFeServiceKind : std::uint8_t {
    skRecepcao,
    skRetRecepcao,
    skCancelamento,
    skInutilizacao,
    // At ve200 this message has the version "2.01" and not the layout's own; at ve300 and ve310 it
    // follows the layout.
    skConsulta,
    skStatusServico,
    skConsultaCadastro,
    skEnvDPEC,
    skConsultaDPEC,
    skRecepcaoEventoSpare,
    skRecepcaoEvento,
    skRecepcaoEventoAN,
    skConsNFeDest,
    skDownloadNFe,
    skAutorizacao,
    skRetAutorizacao,
    // Once the layout is accepted, this is the one kind whose version depends on the model: "1.00"
    // for moNFCe, "0.00" for moNFe.
    skAdministrarCSC,
    skDistribuicaoDFe
};
using enum TNFeServiceKind;

/// The empty text where the model has no such layout: the NF-e at 3.00, the NFC-e at 2.00.
std::string ServiceMessageVersion(TModeloDF model, TVersaoDF version, TNFeServiceKind kind);

} // namespace emissor::core
