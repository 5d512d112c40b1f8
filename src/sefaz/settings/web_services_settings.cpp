#include "sefaz/settings/web_services_settings.h"

#include "core/states.h"
#include "sefaz/settings/stored_form.h"

#include <algorithm>

namespace emissor::sefaz {

void TWebServicesConf::SetUF(const std::string& value) {
    if (value.empty() || core::UFCodeToSigla(core::UFSiglaToCode(value)) != value)
        raise_("UF inválida");
    uf_ = value;
}

int TWebServicesConf::UFCodigo() const {
    return core::UFSiglaToCode(uf_);
}

void TWebServicesConf::SetIntervaloTentativas(std::uint32_t value) {
    intervaloTentativas_ = value == 0 ? 0 : std::max<std::uint32_t>(value, 1000);
}

void TWebServicesConf::List(StoredForm& form) {
    form.Field("WebServices.Visualizar", Visualizar, false);
    form.Property("WebServices.UF", uf_, [this](const std::string& value) { SetUF(value); });
    form.Field("WebServices.Ambiente", ambiente_, core::taHomologacao);
    form.Field("WebServices.ProxyHost", ProxyHost);
    form.Field("WebServices.ProxyPort", ProxyPort);
    form.Field("WebServices.ProxyUser", ProxyUser);
    form.Field("WebServices.AguardarConsultaRet", AguardarConsultaRet);
    form.Property(
        "WebServices.Tentativas", tentativas_, [this](int value) { SetTentativas(value); }, kDefaultTries);
    form.Property("WebServices.IntervaloTentativas", intervaloTentativas_,
                  [this](std::uint32_t value) { SetIntervaloTentativas(value); });
    form.Field("WebServices.AjustaAguardaConsultaRet", AjustaAguardaConsultaRet);
    form.Field("WebServices.Salvar", Salvar, false);
}

} // namespace emissor::sefaz
