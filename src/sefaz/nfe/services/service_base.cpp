/*
 * Ties the general call frame to the NF-e component, which supplies the address, the message
 * version, the busy status and the signature. The configuration is held by reference, so a change
 * made between calls, or by a service's own SelectURL, shows in the next lookup.
 */
#include "sefaz/nfe/services/service_base.h"

#include "sefaz/addresses.h"
#include "sefaz/nfe/component.h"
#include "sefaz/signing.h"

namespace emissor::sefaz {

TWebServicesBase::TWebServicesBase(TNFeComponent& component, std::string className, TNFeProcessStatus status,
                                   core::TNFeServiceKind kind)
    : ServiceCall(component, std::move(className)), StatusValue(status), ServiceKind(kind), NFeComponent(component),
      Configuracoes(component.Configuracoes) {}

bool TWebServicesBase::UsesAuthorizationServices() const {
    constexpr int kAmazonas = 13;
    const TGeralConf& general = Configuracoes.Geral;
    // Layout 3.10 is not enough in Amazonas, where a model other than moNFe stays with the older
    // reception. With ve310 and moNFCe, state 29 gives true and state 13 gives false; with moNFe
    // both give true.
    return general.VersaoDF() == core::ve310 &&
           (general.ModeloDF() == core::moNFe || Configuracoes.WebServices.UFCodigo() != kAmazonas);
}

void TWebServicesBase::SelectURL() {
    URL = URLForState(Configuracoes.WebServices.UFCodigo());
}

std::string TWebServicesBase::URLForState(int stateCode) const {
    // Only the state comes from the caller. The rest is read at this moment, so a service that
    // changes the model or ServiceKind must do so first.
    const ServiceQuery query{.stateCode = stateCode,
                             .environmentCode = Configuracoes.WebServices.AmbienteCodigo(),
                             .emissionFormCode = Configuracoes.Geral.FormaEmissaoCodigo(),
                             .kind = ServiceKind,
                             .model = Configuracoes.Geral.ModeloDF(),
                             .version = Configuracoes.Geral.VersaoDF()};
    return NotaUtil::ServiceURL(NFeComponent.World().installation, query, NFeComponent.OnGerarLog);
}

void TWebServicesBase::ShowBusy(bool busy) {
    NFeComponent.ChangeStatus(busy ? StatusValue : nsIdle);
}

std::string TWebServicesBase::MessageVersion() const {
    return Configuracoes.Geral.MessageVersion(ServiceKind);
}

std::string TWebServicesBase::SignText(std::string_view xml, const platform::Certificate& certificate) const {
    return NotaUtil::SignXml(xml, certificate);
}

} // namespace emissor::sefaz
