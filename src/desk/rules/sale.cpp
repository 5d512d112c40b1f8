/*
 * Answers the questions about emitter and recipient on which the tax rules and the choice of item
 * columns depend.
 */
#include "desk/rules/sale.h"

#include "desk/rules/text.h"
#include "platform/text.h"

namespace emissor::desk {

bool Parties::InState() const {
    return platform::EqualsNoCase(EmitterUF(), RecipientUF());
}

bool Parties::CompanyRecipient() const {
    // Fourteen digits once punctuation is gone make a company; eleven digits, or an empty field,
    // count as a person.
    return DigitsOnly(order.AsString("CPF_CNPJ")).size() == 14;
}

bool Parties::SimplesEmitter() const {
    // The match is exact: "Sim" would not count.
    return emitter.AsString("SIMPLES") == "SIM";
}

std::string_view Parties::CfopColumn() const {
    return InState() ? "CFOP_DENTRO_UF" : "CFOP_FORA_UF";
}

std::string_view Parties::IcmsRateColumn() const {
    if (InState())
        return CompanyRecipient() ? "ICMS_DUF_CNPJ" : "ICMS_DUF_CPF";
    return CompanyRecipient() ? "ICMS_FUF_CNPJ" : "ICMS_FUF_CPF";
}

} // namespace emissor::desk
