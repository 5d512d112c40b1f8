// Sends the component's batch of events, each signed on its own, and writes each one's result back into the batch.
#pragma once

#include "sefaz/nfe/messages/event_answer.h"
#include "sefaz/nfe/messages/event_batch.h"
#include "sefaz/nfe/services/service_base.h"

namespace emissor::sefaz {

class TNFeEnvEvento : public TWebServicesBase {
public:
    std::int64_t idLote = 0;
    /// The component's batch.
    TEventoNFe& EventoNFe;
    int cStat = 0;
    std::string xMotivo;
    core::TTipoAmbiente tpAmb{};
    /// The last answer.
    TRetEventoNFe RetEventoNFe;

    TNFeEnvEvento(TNFeComponent& component, TEventoNFe& batch);

    /// True when the batch was processed; each event is judged by its own RetInfEvento.cStat.
    static bool IsSuccess(int status);
    /// Where this batch's files are archived, chosen by its first event.
    std::string EventPath() const;

private:
    void SelectURL() override;
    void SelectServiceAndAction() override;
    void BuildRequest() override;
    void SaveRequest() override;
    bool ParseResponse() override;
    void SaveResponse() override;
    std::string BuildLogText() override;
    /// This call's batch number, which the request's file needs before the batch takes it.
    std::string FilePrefix() override { return std::to_string(idLote); }

    /// Whether the batch goes to the state's authoriser, rather than to the national environment.
    bool GoesToTheState() const;
    /// Joins the event as it was signed with the authority's registration of it, and stores that.
    void Register(TInfEventoCollectionItem& event, std::string_view signedEvent, std::string_view registration);
};

} // namespace emissor::sefaz
