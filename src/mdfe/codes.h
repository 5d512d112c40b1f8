// The coded fields that only the MDF-e has, its layout versions and the versions of its messages.
#pragma once

#include "core/code_table.h"

#include <cstdint>
#include <string>

namespace emissor::mdfe {

/// tpEmit
enum class TMDFeTpEmitente : std::uint8_t { teTransportadora, teTranspCargaPropria };
using enum TMDFeTpEmitente;
inline constexpr core::CodeEntry<TMDFeTpEmitente> kTpEmitenteCodes[] = {{teTransportadora, "1"},
                                                                        {teTranspCargaPropria, "2"}};
inline constexpr core::ToCode MDFeTpEmitenteToCode{kTpEmitenteCodes};
inline constexpr core::FromCode CodeToMDFeTpEmitente{kTpEmitenteCodes};

/// modal
enum class TMDFeModal : std::uint8_t { moRodoviario, moAereo, moAquaviario, moFerroviario };
using enum TMDFeModal;
inline constexpr core::CodeEntry<TMDFeModal> kModalCodes[] = {
    {moRodoviario, "1"}, {moAereo, "2"}, {moAquaviario, "3"}, {moFerroviario, "4"}};
inline constexpr core::ToCode MDFeModalToCode{kModalCodes};
inline constexpr core::FromCode CodeToMDFeModal{kModalCodes};

/// Both are layout 1.00.
enum class TMDFeVersao : std::uint8_t { ve100, ve100a };
using enum TMDFeVersao;

/// Indexes the address table.
enum class TMDFeServiceKind : std::uint8_t {
    mkRecepcao,
    mkRetRecepcao,
    mkConsulta,
    mkStatusServico,
    mkRecepcaoEvento,
    mkConsNaoEnc
};
using enum TMDFeServiceKind;

/// What the component is busy with. Value 6 is never set.
enum class TMDFeProcessStatus : std::uint8_t {
    msIdle,
    msStatusServico,
    msRecepcao,
    msRetRecepcao,
    msConsulta,
    msRecibo,
    msEvento = 7,
    msEnvioWebService
};
using enum TMDFeProcessStatus;

/// The versao of a service's message; empty for a kind that has none.
std::string MDFeServiceMessageVersion(TMDFeVersao versao, TMDFeServiceKind kind);
/// The versaoModal of the modal group; empty for a modal that has none.
std::string MDFeModalVersion(TMDFeVersao versao, TMDFeModal modal);

} // namespace emissor::mdfe
