// Sends the one event of the component's batch, and lists the manifests of a firm that are not yet closed.
#pragma once

#include "mdfe/messages/service_messages.h"
#include "mdfe/services/service_base.h"

#include <cstdint>

namespace emissor::mdfe {

/// Run is true for 128, 135, 136 and 155; the events then hold their answers and their processed text.
class TMDFeEnvEvento : public TWebServicesBase {
public:
    std::int64_t idLote = 0;
    int cStat = 0;
    std::string xMotivo;
    core::TTipoAmbiente tpAmb{};
    /// The last answer.
    TRetEventoMDFe EventAnswer;

    TMDFeEnvEvento(TMDFeComponent& component, TEventoMDFe& events);

private:
    void SelectServiceAndAction() override;
    void BuildRequest() override;
    void SaveRequest() override;
    bool ParseResponse() override;
    void SaveResponse() override;
    std::string BuildLogText() override;
    std::string FilePrefix() override { return std::to_string(idLote); }

    /// The event folder of the first event's type.
    std::string EventFolder() const;
    void Store(TInfEventoCollectionItem& event, const TRetInfEvento& answer);

    TEventoMDFe& events_;
};

class TMDFeConsultaMDFeNaoEnc : public TWebServicesBase, public sefaz::AnswerHeader {
public:
    std::string CNPJ;
    /// Of the last answer alone.
    TRetInfMDFeCollection InfMDFe;

    explicit TMDFeConsultaMDFeNaoEnc(TMDFeComponent& component);

private:
    void SelectServiceAndAction() override;
    void BuildRequest() override;
    bool ParseResponse() override;
    std::string BuildLogText() override;
    std::string BuildErrorText(const std::exception& failure) override;
};

/// Posts a caller's message to a caller's address, and saves nothing.
class TMDFeEnvioWebService : public TWebServicesBase {
public:
    std::string SendXml;
    std::string SendURL;
    /// Taken from the message's versao.
    std::string versaoDados;

    explicit TMDFeEnvioWebService(TMDFeComponent& component);

private:
    void SelectURL() override { URL = SendURL; }
    void SelectServiceAndAction() override { Servico = SoapAction; }
    void BuildRequest() override;
    bool ParseResponse() override;
    std::string DataVersionText() override;
    std::string BuildErrorText(const std::exception& failure) override;
};

} // namespace emissor::mdfe
