// Asks the authoriser what became of one note, and brings the loaded note and its stored file up to that.
#pragma once

#include "sefaz/nfe/messages/situation.h"
#include "sefaz/nfe/services/service_base.h"

namespace emissor::sefaz {

class TNFeConsulta : public TWebServicesBase {
public:
    /// Set before each Run; afterwards the key that the answer names.
    std::string AccessKey;
    /// Of the note's latest state: its authorisation or denial, or its cancellation.
    std::string ProtocolNumber;
    core::TDateTime ProtocolDate;
    std::string xMotivo;
    std::string versao;
    core::TTipoAmbiente tpAmb{};
    std::string verAplic;
    int cStat = 0;
    int cUF = 0;
    /// These three are the last answer's, and empty when it had none.
    core::TProcNFe protNFe;
    TRetCancNFe retCancNFe;
    TRetEventoNFeCollection procEventoNFe;
    /// The log text, followed by a listing of the registered events.
    std::string EventsReport;

    explicit TNFeConsulta(TNFeComponent& component);

    /// Whether the status means authorised (100, 150) or cancelled (101, 151, 155).
    static bool IsKnownState(int status);

private:
    void SelectURL() override;
    void SelectServiceAndAction() override;
    void BuildRequest() override;
    bool ParseResponse() override;
    std::string BuildLogText() override;
    std::string FilePrefix() override { return AccessKey; }

    /// The latest cancellation that the answer's events register.
    const TRetInfEvento* LatestCancellation() const;
    void UpdateNote(const Protocol& received);
    std::string ComposeEventsReport();
};

} // namespace emissor::sefaz
