// Lists, a page at a time, the notes that other firms addressed to this one.
#pragma once

#include "sefaz/nfe/messages/addressed.h"
#include "sefaz/nfe/services/service_base.h"

namespace emissor::sefaz {

/// One Run asks for one page: a caller that wants them all asks again from the answer's ultNSU while indCont says so.
class TNFeConsNFeDest : public TWebServicesBase {
public:
    std::string CNPJ;
    core::TIndicadorEmissor indEmi{};
    core::TIndicadorNFe indNFe{};
    std::string ultNSU;
    TRetConsNFeDest RetConsNFeDest;

    explicit TNFeConsNFeDest(TNFeComponent& component);

private:
    void SelectServiceAndAction() override;
    void BuildRequest() override;
    bool ParseResponse() override;
    std::string BuildLogText() override;
    std::string BuildErrorText(const std::exception& failure) override;
};

} // namespace emissor::sefaz
