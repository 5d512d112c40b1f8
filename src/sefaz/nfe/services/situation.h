// Asks the authoriser what became of one note, and brings the loaded note and its stored file up to that.
#pragma once

#include "sefaz/frame/situation_service.h"
#include "sefaz/nfe/messages/situation.h"
#include "sefaz/nfe/services/service_base.h"

namespace emissor::sefaz {

class TNFeConsulta : public SituationService<TWebServicesBase> {
public:
    /// These three are the last answer's, and empty when it had none.
    core::TProcNFe protNFe;
    TRetCancNFe retCancNFe;
    TRetEventoNFeCollection procEventoNFe;
    /// The log text, followed by a listing of the registered events.
    std::string EventsReport;

    explicit TNFeConsulta(TNFeComponent& component);

private:
    void SelectURL() override;
    void SelectServiceAndAction() override;
    void BuildRequest() override;
    bool ParseResponse() override;
    std::string DigestValue() const override { return protNFe.digVal; }

    void UpdateNote(const Protocol& received);
    std::string ComposeEventsReport();
};

} // namespace emissor::sefaz
