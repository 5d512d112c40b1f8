// Sends the component's notes as one batch, which the authority answers with a receipt or, on request, with a verdict.
#pragma once

#include "sefaz/frame/batch_service.h"
#include "sefaz/nfe/messages/batch.h"
#include "sefaz/nfe/services/service_base.h"

#include <optional>

namespace emissor::sefaz {

/// After a verdict, cStat and xMotivo are the protocol's.
class TNFeRecepcao : public BatchService<TWebServicesBase, TretEnvNFe> {
public:
    bool Synchronous = false;

    explicit TNFeRecepcao(TNFeComponent& component);

private:
    void SelectURL() override;
    void SelectServiceAndAction() override;
    std::string Indicators() const override;
    void BuildRequest() override;
    void FindResult() override;
    bool ParseResponse() override;
    std::string BuildLogText() override;
    std::string FilePrefix() override;

    bool CanDecideAtOnce() const;
    bool ReadVerdict();

    /// The key of the last answer, when that was read as a verdict.
    std::optional<std::string> verdictKey_;
};

} // namespace emissor::sefaz
