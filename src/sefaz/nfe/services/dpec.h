// The DPEC contingency of the national environment, over SOAP 1.1: declaring the notes, and asking for a declaration.
#pragma once

#include "sefaz/nfe/messages/dpec.h"
#include "sefaz/nfe/services/service_base.h"

namespace emissor::sefaz {

/// Declares every loaded note in one signed message.
class TNFeEnvDPEC : public TWebServicesBase {
public:
    // The last answer.
    std::string Id;
    std::string verAplic;
    int cStat = 0;
    std::string versao;
    core::TTipoAmbiente tpAmb{};
    std::string xMotivo;
    core::TDateTime dhRegDPEC;
    std::string nRegDPEC;
    std::string chNFe;
    /// The declaration joined with its registration, after a 124.
    std::string ProcDPECXml;

    explicit TNFeEnvDPEC(TNFeComponent& component);

private:
    void SelectServiceAndAction() override;
    void BuildRequest() override;
    void BuildEnvelope() override { SoapEnvelope = BuildSceEnvelope(); }
    void SaveRequest() override;
    bool ParseResponse() override;
    void SaveResponse() override;
    std::string BuildLogText() override;
};

class TNFeConsultaDPEC : public TWebServicesBase {
public:
    std::string verAplic;
    int cStat = 0;
    std::string versao;
    core::TTipoAmbiente tpAmb{};
    std::string xMotivo;
    /// What to ask for, and then what the answer says.
    std::string nRegDPEC;
    std::string chNFe;
    core::TDateTime dhRegDPEC;
    TRetDPEC RetDPEC;

    explicit TNFeConsultaDPEC(TNFeComponent& component);

    /// Asks by this key, and forgets the registration number asked before.
    void SetAccessKey(std::string_view key);

private:
    void SelectServiceAndAction() override;
    void BuildRequest() override;
    void BuildEnvelope() override { SoapEnvelope = BuildSceEnvelope(); }
    bool ParseResponse() override;
    std::string BuildLogText() override;
};

} // namespace emissor::sefaz
