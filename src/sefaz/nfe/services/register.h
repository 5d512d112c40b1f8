// Asks a state for a taxpayer's entry in its register, by state registration, CNPJ or CPF.
#pragma once

#include "sefaz/nfe/messages/register.h"
#include "sefaz/nfe/services/service_base.h"

namespace emissor::sefaz {

class TNFeConsultaCadastro : public TWebServicesBase {
public:
    // The last answer.
    std::string versao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    // The query: the taxpayer's state, which is asked, and the first given of the other three.
    std::string UF;
    std::string IE;
    std::string CNPJ;
    std::string CPF;
    int cUF = 0;
    core::TDateTime dhCons;
    TRetConsCad RetConsCad;

    explicit TNFeConsultaCadastro(TNFeComponent& component);

private:
    void SelectURL() override;
    void SelectServiceAndAction() override;
    std::string StateCodeText() override;
    void BuildRequest() override;
    bool ParseResponse() override;
    std::string BuildLogText() override;
};

} // namespace emissor::sefaz
