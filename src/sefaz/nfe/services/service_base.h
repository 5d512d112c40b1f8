// The call frame as the NF-e services use it.
#pragma once

#include "sefaz/frame/service_call.h"
#include "sefaz/nfe/configuration.h"
#include "sefaz/nfe/process_status.h"

namespace emissor::sefaz {

class TNFeComponent;

class TWebServicesBase : public ServiceCall {
public:
    /// What the component shows while this service runs.
    TNFeProcessStatus StatusValue;
    /// Chooses the address and the message's version.
    core::TNFeServiceKind ServiceKind;

    /// Whether batches go to the authorisation services of layout 3.10, in place of the older reception.
    bool UsesAuthorizationServices() const;

protected:
    TWebServicesBase(TNFeComponent& component, std::string className, TNFeProcessStatus status = nsIdle,
                     core::TNFeServiceKind kind = core::skStatusServico);

    void SelectURL() override;
    void ShowBusy(bool busy) override;
    std::string MessageVersion() const override;
    std::string SignText(std::string_view xml, const platform::Certificate& certificate) const override;

    /// The address of this service for a state. Raises when there is none.
    std::string URLForState(int stateCode) const;

    TNFeComponent& NFeComponent;
    TConfiguracoes& Configuracoes;
};

} // namespace emissor::sefaz
