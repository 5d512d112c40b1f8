/*
 * Sends a message that the caller has already completed: the text goes out untouched, and the
 * answer comes back without its status being read.
 */
#include "sefaz/nfe/services/generic_call.h"

#include "sefaz/nfe/component.h"
#include "sefaz/xml_cut.h"

#include <fmt/format.h>

namespace emissor::sefaz {

TNFeEnvioWebService::TNFeEnvioWebService(TNFeComponent& component)
    : TWebServicesBase(component, "TNFeEnvioWebService", nsEnvioWebService) {}

std::string TNFeEnvioWebService::DataVersionText() {
    return fmt::format("<versaoDados>{}</versaoDados>", versaoDados);
}

void TNFeEnvioWebService::BuildRequest() {
    // DataVersionText only formats this field, so it has to run after this step.
    versaoDados = AttributeValue(SendXml, "versao");
    RequestXml = SendXml;
}

bool TNFeEnvioWebService::ParseResponse() {
    // Authorities do not all use the prefix "soap".
    const auto body = FindElement(AnswerText, "Body", 0, NameMatch::Loose);
    // An answer without a Body leaves ResultXml empty, and the step still returns true.
    ResultXml = body ? std::string(body->content) : std::string();
    return true;
}

std::string TNFeEnvioWebService::BuildErrorText(const std::exception& failure) {
    return InactiveServiceText("WebService", failure);
}

} // namespace emissor::sefaz
