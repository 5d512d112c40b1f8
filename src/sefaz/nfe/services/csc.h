// Queries, creates and revokes the firm's NFC-e security codes, at the address that the installation gives.
#pragma once

#include "sefaz/nfe/messages/csc.h"
#include "sefaz/nfe/services/service_base.h"

namespace emissor::sefaz {

/// The codes are secrets: neither the exchange nor the log keeps them.
class TAdministrarCSCNFCe : public TWebServicesBase {
public:
    std::string raizCNPJ;
    core::TIndOperacao indOP{};
    int idCsc = 0;
    std::string codigoCsc;
    TRetAdmCSCNFCe RetAdmCSCNFCe;

    explicit TAdministrarCSCNFCe(TNFeComponent& component);

private:
    void SelectURL() override;
    void SelectServiceAndAction() override;
    void BuildRequest() override;
    void SaveRequest() override {}
    bool ParseResponse() override;
    void SaveResponse() override {}
    std::string BuildLogText() override;
    std::string BuildErrorText(const std::exception& failure) override;
};

} // namespace emissor::sefaz
