// Asks the state's authoriser whether its NF-e services are working.
#pragma once

#include "sefaz/frame/status_service.h"
#include "sefaz/nfe/messages/status.h"
#include "sefaz/nfe/services/service_base.h"

namespace emissor::sefaz {

class TNFeStatusServico : public StatusService<TWebServicesBase, TRetConsStatServ> {
public:
    explicit TNFeStatusServico(TNFeComponent& component);

private:
    void SelectServiceAndAction() override;
    void BuildRequest() override;
    void FindResult() override;
};

} // namespace emissor::sefaz
