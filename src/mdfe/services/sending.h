// The services of the sending road: the status of the authoriser, the batch of one manifest, and its receipt.
#pragma once

#include "mdfe/messages/service_messages.h"
#include "mdfe/services/service_base.h"
#include "sefaz/frame/batch_service.h"
#include "sefaz/frame/receipt_services.h"
#include "sefaz/frame/status_service.h"

namespace emissor::mdfe {

class TMDFeStatusServico : public sefaz::StatusService<TWebServicesBase, TRetConsStatServ> {
public:
    explicit TMDFeStatusServico(TMDFeComponent& component);

private:
    void SelectServiceAndAction() override;
    void BuildRequest() override;
    void FindResult() override;
};

/// An empty BatchId is sent as 0.
class TMDFeRecepcao : public sefaz::BatchService<TWebServicesBase, TretEnvMDFe> {
public:
    explicit TMDFeRecepcao(TMDFeComponent& component);

private:
    void SelectServiceAndAction() override;
    void BuildRequest() override;
    void FindResult() override;
};

/// One query, which changes no manifest.
class TMDFeRecibo : public sefaz::ReceiptQuery<TWebServicesBase, TConsReciMDFe, TRetConsReciMDFe> {
public:
    explicit TMDFeRecibo(TMDFeComponent& component) : TMDFeRecibo(component, "TMDFeRecibo", msRecibo) {}

protected:
    TMDFeRecibo(TMDFeComponent& component, std::string className, TMDFeProcessStatus status);

    void SelectServiceAndAction() override;
    void FindResult() override;
};

/// Repeats the query while the batch is in process, a second apart unless an interval is set, then gives the
/// manifest its protocol.
class TMDFeRetRecepcao : public sefaz::ReceiptPolling<TMDFeRecibo> {
public:
    explicit TMDFeRetRecepcao(TMDFeComponent& component);

private:
    std::chrono::milliseconds DefaultPause(int) const override { return std::chrono::seconds(1); }
};

} // namespace emissor::mdfe
