// The call frame as the MDF-e services use it.
#pragma once

#include "mdfe/codes.h"
#include "mdfe/configuration.h"
#include "sefaz/frame/service_call.h"

namespace emissor::mdfe {

class TMDFeComponent;

class TWebServicesBase : public sefaz::ServiceCall {
public:
    /// What the component shows while this service runs.
    TMDFeProcessStatus StatusValue;
    /// Chooses the address.
    TMDFeServiceKind ServiceKind;

protected:
    TWebServicesBase(TMDFeComponent& component, std::string className, TMDFeProcessStatus status = msIdle,
                     TMDFeServiceKind kind = mkStatusServico);

    void SelectURL() override;
    void ShowBusy(bool busy) override;
    std::string MessageVersion() const override;
    std::string SignText(std::string_view xml, const platform::Certificate& certificate) const override;

    TMDFeComponent& MDFeComponent;
    TConfiguracoes& Configuracoes;
};

} // namespace emissor::mdfe
