// Asks an authoriser whether its services are working.
#pragma once

#include "sefaz/frame/log_text.h"
#include "sefaz/messages/status_answer.h"

#include <algorithm>
#include <utility>

namespace emissor::sefaz {

/// `Frame` is a family's TWebServicesBase and `Reader` its TRetConsStatServ. The deriving class names the service,
/// builds the request and finds the result.
template <typename Frame, typename Reader>
class StatusService : public Frame, public StatusFields {
protected:
    template <typename... Arguments>
    explicit StatusService(Arguments&&... arguments) : Frame(std::forward<Arguments>(arguments)...) {
        this->RequestFileTag = "ped-sta";
        this->ResponseFileTag = "sta";
    }

    /// Calls TakeResult with the service's element names.
    virtual void FindResult() = 0;

    bool ParseResponse() override {
        FindResult();
        static_cast<StatusFields&>(*this) = ReadAnswer<Reader>(this->ResultXml);
        this->ResultMessage = xMotivo + "\r\n" + xObs;

        // The layout gives the average time four digits.
        if (auto& settings = this->Settings().WebServices; settings.AjustaAguardaConsultaRet)
            settings.AguardarConsultaRet = std::clamp(tMed, 0, 9999) * 1000;
        return cStat == kServiceRunning;
    }

    std::string BuildLogText() override {
        return LogText()
            .Header(*this)
            .Line("Recebimento", dhRecbto)
            .Line("Tempo Médio", tMed)
            .Line("Retorno", dhRetorno)
            .Line("Observação", xObs)
            .Text();
    }

    std::string BuildErrorText(const std::exception& failure) override {
        return this->InactiveServiceText("WebService Consulta Status serviço:", failure);
    }
};

} // namespace emissor::sefaz
