#include "sefaz/certificate_holder.h"

#include "core/dfe_util.h"

#include <set>

namespace emissor::sefaz {
namespace {

/// The ICP-Brasil other name of a company's certificate: its CNPJ.
constexpr char kCompanyName[] = "2.16.76.1.3.3";
/// Of a person's certificate: the date of birth in eight digits, the CPF in eleven, then other registrations.
constexpr char kPersonName[] = "2.16.76.1.3.1";

/// Every value of that other name, its digits alone, without repeats.
std::set<std::string> DigitsOfEach(const platform::CertificateInfo& info, const char* identifier) {
    std::set<std::string> values;
    const auto [first, last] = info.otherNames.equal_range(identifier);
    for (auto name = first; name != last; ++name)
        values.insert(core::DFeUtil::DigitsOnly(name->second));
    return values;
}

} // namespace

std::string HolderTaxId(const platform::CertificateInfo& certificate) {
    // A certificate that names two holders, two CNPJs or a CNPJ and a person's CPF, names none that may sign: the
    // one read first would be as good a guess as the other.
    const std::set<std::string> cnpjs = DigitsOfEach(certificate, kCompanyName);
    // The person's other name: the date of birth in eight digits, then the CPF in eleven.
    std::set<std::string> cpfs;
    const auto [first, last] = certificate.otherNames.equal_range(kPersonName);
    for (auto name = first; name != last; ++name)
        cpfs.insert(name->second.size() >= 19 ? core::DFeUtil::DigitsOnly(name->second.substr(8, 11)) : "");
    if (cnpjs.size() + cpfs.size() != 1)
        return {};
    if (cnpjs.size() == 1)
        return cnpjs.begin()->size() == 14 ? *cnpjs.begin() : "";
    return cpfs.begin()->size() == 11 ? *cpfs.begin() : "";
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
