// Asks the authoriser what became of one manifest, and brings a loaded manifest and its files up to date.
#pragma once

#include "mdfe/messages/service_messages.h"
#include "mdfe/services/service_base.h"
#include "sefaz/frame/situation_service.h"

namespace emissor::mdfe {

/// Run is true for an authorised, cancelled or denied manifest; a closed one (132) is no success.
/// An answer that names no key leaves the one asked for.
class TMDFeConsulta : public sefaz::SituationService<TWebServicesBase> {
public:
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
    std::string DigestValue() const override { return ProcMDFe.digVal; }

    void TakeEvents(const TRetConsSitMDFe& answer);
    /// Of the loaded manifest with the key, or else of the stored one.
    void Update(const sefaz::Protocol& protocol);
    void ComposeAggregate(const std::string& processed, core::TDateTime issued);
};

} // namespace emissor::mdfe
