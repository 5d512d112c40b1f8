// Posts a message that the caller built to the address and action that the caller chose, and hands back the answer.
#pragma once

#include "sefaz/nfe/services/service_base.h"

namespace emissor::sefaz {

/// Neither signs, nor saves, nor judges: ResultXml is the content of the answer's SOAP body.
class TNFeEnvioWebService : public TWebServicesBase {
public:
    /// An element whose root carries versao.
    std::string SendXml;
    std::string SendURL;
    /// SendXml's versao, which the header gives as versaoDados.
    std::string versaoDados;

    explicit TNFeEnvioWebService(TNFeComponent& component);

private:
    void SelectURL() override { URL = SendURL; }
    void SelectServiceAndAction() override { Servico = SoapAction; }
    std::string DataVersionText() override;
    void BuildRequest() override;
    bool ParseResponse() override;
    std::string BuildErrorText(const std::exception& failure) override;
};

} // namespace emissor::sefaz
