#include "mdfe/services/service_base.h"

#include "mdfe/component.h"
#include "mdfe/mdfe_util.h"

namespace emissor::mdfe {

TWebServicesBase::TWebServicesBase(TMDFeComponent& component, std::string className, TMDFeProcessStatus status,
                                   TMDFeServiceKind kind)
    : ServiceCall(component, std::move(className)), StatusValue(status), ServiceKind(kind), MDFeComponent(component),
      Configuracoes(component.Configuracoes) {}

void TWebServicesBase::SelectURL() {
    URL = MDFeUtil::ServiceURL(MDFeComponent.World().installation, Configuracoes.WebServices.UFCodigo(),
                               Configuracoes.WebServices.AmbienteCodigo(), Configuracoes.Geral.FormaEmissaoCodigo(),
                               ServiceKind, MDFeComponent.OnGerarLog);
}

void TWebServicesBase::ShowBusy(bool busy) {
    MDFeComponent.ChangeStatus(busy ? StatusValue : msIdle);
}

std::string TWebServicesBase::MessageVersion() const {
    return MDFeServiceMessageVersion(Configuracoes.Geral.VersaoDF, ServiceKind);
}

std::string TWebServicesBase::SignText(std::string_view xml, const platform::Certificate& certificate) const {
    return MDFeUtil::SignXml(xml, certificate);
}

} // namespace emissor::mdfe
