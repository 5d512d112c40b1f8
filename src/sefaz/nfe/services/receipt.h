// Asks what became of a batch of notes.
#pragma once

#include "sefaz/frame/receipt_services.h"
#include "sefaz/nfe/messages/batch.h"
#include "sefaz/nfe/services/service_base.h"

namespace emissor::sefaz {

/// One query, which changes no note.
class TNFeRecibo : public ReceiptQuery<TWebServicesBase, TConsReciNFe, TRetConsReciNFe> {
public:
    int cMsg = 0;
    std::string xMsg;

    explicit TNFeRecibo(TNFeComponent& component) : TNFeRecibo(component, "TNFeRecibo", nsRecibo) {}

protected:
    TNFeRecibo(TNFeComponent& component, std::string className, TNFeProcessStatus status);

    void SelectURL() override;
    void SelectServiceAndAction() override;
    void FindResult() override;
    bool ParseResponse() override;
};

/// Repeats the query while the batch is in process, then gives each note its protocol.
class TNFeRetRecepcao : public ReceiptPolling<TNFeRecibo> {
public:
    explicit TNFeRetRecepcao(TNFeComponent& component);

private:
    std::chrono::milliseconds DefaultPause(int repeat) const override { return std::chrono::seconds(repeat); }
    std::string BuildLogText() override;
};

} // namespace emissor::sefaz
