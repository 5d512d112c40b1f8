#include "sefaz/certificate_holder.h"

#include "core/dfe_util.h"

namespace emissor::sefaz {
namespace {

/// The ICP-Brasil other name of a company's certificate: its CNPJ.
constexpr char kCompanyName[] = "2.16.76.1.3.3";
/// Of a person's certificate: the date of birth in eight digits, the CPF in eleven, then other registrations.
constexpr char kPersonName[] = "2.16.76.1.3.1";

std::string NameOf(const platform::CertificateInfo& info, const char* identifier) {
    const auto found = info.otherNames.find(identifier);
    return found == info.otherNames.end() ? std::string() : found->second;
}

} // namespace

std::string HolderTaxId(const platform::CertificateInfo& certificate) {
    if (const std::string cnpj = core::DFeUtil::DigitsOnly(NameOf(certificate, kCompanyName)); cnpj.size() == 14)
        return cnpj;
    const std::string person = NameOf(certificate, kPersonName);
    const std::string cpf = person.size() >= 19 ? person.substr(8, 11) : "";
    return core::DFeUtil::DigitsOnly(cpf).size() == 11 ? cpf : "";
}

bool SignsFor(const platform::CertificateInfo& certificate, std::string_view taxId) {
    const std::string holder = HolderTaxId(certificate);
    if (taxId.size() == 14 && holder.size() == 14)
        return holder.compare(0, 8, taxId, 0, 8) == 0;
    return taxId.size() == 11 && holder == taxId;
}

std::string HolderText(std::string_view taxId) {
    if (taxId.size() == 14)
        return "o CNPJ " + std::string(taxId);
    if (taxId.size() == 11)
        return "o CPF " + std::string(taxId);
    return "nenhum CNPJ nem CPF";
}

} // namespace emissor::sefaz
