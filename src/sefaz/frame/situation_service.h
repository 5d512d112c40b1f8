// Asks an authoriser what became of one document: what the NF-e and the MDF-e situation services share.
#pragma once

#include "core/codes.h"
#include "sefaz/frame/log_text.h"
#include "sefaz/messages/answer.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>

namespace emissor::sefaz {

/// `Frame` is a family's TWebServicesBase. The deriving class names the service, builds the request, reads the answer
/// and brings the loaded document up to it.
template <typename Frame>
class SituationService : public Frame, public AnswerHeader {
public:
    /// The key to ask for; afterwards the one that the answer names.
    std::string AccessKey;
    /// Of the document's latest state: its authorisation or denial, or its cancellation.
    std::string ProtocolNumber;
    core::TDateTime ProtocolDate;

    /// Whether the status means authorised (100, 150), denied (110) or cancelled (101, 151, 155).
    static bool IsKnownState(int status) { return Among(status, kKnownStates); }
    static bool IsCancelledState(int status) { return Among(status, kCancelledStates); }
    /// Authorised, late or not: the document may be printed and sent on.
    static bool IsAuthorisedState(int status) { return status == 100 || status == 150; }

protected:
    template <typename... Arguments>
    explicit SituationService(Arguments&&... arguments) : Frame(std::forward<Arguments>(arguments)...) {
        this->RequestFileTag = "ped-sit";
        this->ResponseFileTag = "sit";
    }

    /// Of the protocol that the last answer gave of the document itself.
    virtual std::string DigestValue() const = 0;

    /// A cancelled document's files are brought up to the answer only when the settings say so.
    bool MayUpdate() const { return !IsCancelledState(cStat) || this->Settings().Geral.AtualizarXMLCancelado; }

    /// Takes a registered cancellation among the answer's events as the document's state, and says whether it was
    /// one; of several, the last taken stands. `Result` is a family's TRetInfEvento.
    template <typename Result>
    bool TakeCancellation(const Result& result) {
        if (result.tpEvento != core::teCancelamento || !Among(result.cStat, kRegisteredEvents) || result.nProt.empty())
            return false;
        ProtocolNumber = result.nProt;
        ProtocolDate = result.dhRegEvento;
        this->ResultMessage = result.xMotivo;
        return true;
    }

    std::string FilePrefix() override { return AccessKey; }

    std::string BuildLogText() override {
        return LogText()
            .Line("Versão Layout", versao)
            .Line("Identificador", AccessKey)
            .Line("Ambiente", core::TipoAmbienteToCode(tpAmb))
            .Line("Versão Aplicativo", verAplic)
            .Verdict(cStat, xMotivo)
            .State(cUF)
            .Line("Chave Acesso", AccessKey)
            .Line("Recebimento", ProtocolDate)
            .Line("Protocolo", ProtocolNumber)
            .Line("Digest Value", DigestValue())
            .Text();
    }

private:
    static constexpr int kKnownStates[] = {100, 101, 110, 150, 151, 155};
    static constexpr int kCancelledStates[] = {101, 151, 155};
    static constexpr int kRegisteredEvents[] = {135, 136, 155};

    static bool Among(int status, std::span<const int> statuses) { return std::ranges::count(statuses, status) > 0; }
};

} // namespace emissor::sefaz
