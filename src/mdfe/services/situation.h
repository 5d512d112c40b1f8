// Asks the authoriser what became of one manifest, and brings a loaded manifest and its files up to date.
#pragma once

#include "mdfe/messages/service_messages.h"
#include "mdfe/services/service_base.h"
#include "sefaz/messages/answer.h"

namespace emissor::mdfe {

/// Run is true for an authorised, cancelled or denied manifest; a closed one (132) is no success.
class TMDFeConsulta : public TWebServicesBase, public sefaz::AnswerHeader {
public:
    /// The key to ask for. An answer that names none leaves it as it was.
    std::string AccessKey;
    /// Of the cancellation when the manifest has one, else of the authorisation.
    std::string ProtocolNumber;
    core::TDateTime ProtocolDate;
    /// The last answer's protocol; empty when it had none.
    TProcMDFe ProcMDFe;
    TRetEventoMDFeCollection procEventoMDFe;
    /// The processed manifest with its events, when the answer has any.
    std::string DFeXml;

    explicit TMDFeConsulta(TMDFeComponent& component);

private:
    void SelectServiceAndAction() override;
    void BuildRequest() override;
    bool ParseResponse() override;
    std::string BuildLogText() override;
    std::string FilePrefix() override { return AccessKey; }

    void TakeEvents(const TRetConsSitMDFe& answer);
    /// Of the loaded manifest with the key, or else of the stored one.
    void Update(const sefaz::Protocol& protocol);
    void ComposeAggregate(const std::string& processed, core::TDateTime issued);
};

} // namespace emissor::mdfe
