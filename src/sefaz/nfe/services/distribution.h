// Asks the national environment for the documents and events that concern a CNPJ or CPF.
#pragma once

#include "sefaz/nfe/messages/distribution.h"
#include "sefaz/nfe/services/service_base.h"

namespace emissor::sefaz {

/// One Run asks for one batch: a caller that wants them all asks again from the answer's ultNSU up to its maxNSU.
class TDistribuicaoDFe : public TWebServicesBase {
public:
    int cUFAutor = 0;
    std::string CNPJCPF;
    std::string ultNSU;
    std::string NSU;
    TRetDistDFeInt RetDistDFeInt;

    explicit TDistribuicaoDFe(TNFeComponent& component);

private:
    void SelectServiceAndAction() override;
    void BuildRequest() override;
    /// This service's envelope has no header.
    void BuildEnvelope() override;
    bool ParseResponse() override;
    std::string BuildLogText() override;
    std::string BuildErrorText(const std::exception& failure) override;
};

} // namespace emissor::sefaz
