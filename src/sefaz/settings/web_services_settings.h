// The branch of a component's settings that says whom to call, and how patiently.
#pragma once

#include "core/codes.h"
#include "sefaz/exceptions.h"

#include <cstdint>
#include <string>

namespace emissor::sefaz {

class StoredForm;

class TWebServicesConf {
public:
    static constexpr int kDefaultTries = 5;

    /// Shows each exchange's log text to the user.
    bool Visualizar = false;
    std::string ProxyHost;
    std::string ProxyPort;
    std::string ProxyUser;
    std::string ProxyPass;
    /// Milliseconds before the first query of a receipt.
    std::uint32_t AguardarConsultaRet = 0;
    /// Lets the status query's average time set AguardarConsultaRet.
    bool AjustaAguardaConsultaRet = false;
    /// Saves the SOAP envelopes too.
    bool Salvar = false;

    explicit TWebServicesConf(Raiser raise) : raise_(raise) {}

    const std::string& UF() const { return uf_; }
    /// Raises "UF inválida" for anything but a state's two capital letters.
    void SetUF(const std::string& value);
    int UFCodigo() const;

    core::TTipoAmbiente Ambiente() const { return ambiente_; }
    void SetAmbiente(core::TTipoAmbiente value) { ambiente_ = value; }
    int AmbienteCodigo() const { return ambiente_ == core::taProducao ? 1 : 2; }

    /// How often the query of a receipt is repeated.
    int Tentativas() const { return tentativas_; }
    void SetTentativas(int value) { tentativas_ = value > 0 ? value : kDefaultTries; }

    /// Milliseconds between those queries: at least a second, or 0 for the service's own pauses.
    std::uint32_t IntervaloTentativas() const { return intervaloTentativas_; }
    void SetIntervaloTentativas(std::uint32_t value);

    void List(StoredForm& form);

private:
    Raiser raise_;
    std::string uf_ = "SP";
    core::TTipoAmbiente ambiente_ = core::taHomologacao;
    int tentativas_ = 0;
    std::uint32_t intervaloTentativas_ = 0;
};

} // namespace emissor::sefaz
