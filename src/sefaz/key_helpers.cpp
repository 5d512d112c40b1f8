/*
 * Takes facts out of access keys, groups long codes for print and builds the address of a state's
 * NFC-e consultation page. The address joins two sources: the table here gives scheme and path,
 * and the installation's settings give the host. Input that does not fit yields an empty string,
 * -1 or false.
 */
#include "sefaz/key_helpers.h"

#include "core/access_key.h"
#include "core/dfe_util.h"
#include "core/states.h"
#include "platform/text.h"

#include <fmt/core.h>

#include <algorithm>

namespace emissor::sefaz::NotaUtil {
namespace {

struct ConsultationPage {
    std::string_view sigla;
    std::string_view scheme;
    std::string_view path;
    // SameHost makes homologation use the host set for production, OwnHost makes it use the "-H"
    // entry, and NoPage leaves homologation without an address.
    enum { SameHost, OwnHost, NoPage } homologation;
};

constexpr ConsultationPage kConsultationPages[] = {
    {"RO", "http", "/consultanfce/consulta.jsp", ConsultationPage::SameHost},
    {"AC", "http", "/nfce/", ConsultationPage::OwnHost},
    {"AM", "http", "/nfceweb/formConsulta.do", ConsultationPage::OwnHost},
    {"MA", "http", "/portal/consultaNFe.do", ConsultationPage::OwnHost},
    {"RN", "http", "/portalDFE/NFCe/ConsultaNFCe.aspx", ConsultationPage::NoPage},
    {"RJ", "https", "/NFE/NFE-COM.aspx", ConsultationPage::SameHost},
    {"PR", "http", "/", ConsultationPage::SameHost},
    {"RS", "https", "/NFE/NFE-NFC.aspx", ConsultationPage::SameHost},
    {"MT", "http", "/nfce/consultanfce", ConsultationPage::OwnHost},
};

// Punctuation is dropped before the cut, so a text that is already grouped comes out the same. The
// caller's count fixes the length: 11 groups cover 44 digits and 9 cover 36.
std::string GroupsOfFour(std::string_view text, std::size_t count) {
    const std::string digits = core::DFeUtil::DigitsOnly(text);
    std::vector<std::string> groups;
    for (std::size_t group = 0; group < count; ++group)
        groups.push_back(platform::SubChars(digits, group * 4, 4));
    return platform::Join(groups, " ");
}

} // namespace

std::string ModelFromKey(std::string_view key) {
    const std::string digits = core::DFeUtil::DigitsOnly(key);
    // The model follows the state (2 digits), year and month (4) and CNPJ (14), hence offset 20.
    // Validity is tested first because substr throws when the text is shorter than the offset.
    return core::IsValidAccessKey(digits) ? digits.substr(20, 2) : "";
}

std::string FormatAccessKey(std::string_view key) {
    return GroupsOfFour(key, 11);
}

std::string FormatContingencyCode(std::string_view code) {
    return GroupsOfFour(code, 9);
}

int StateCodeOfUF(std::string_view sigla) {
    const int code = core::UFSiglaToCode(sigla);
    return code == 0 ? -1 : code;
}

std::string NFCeConsultationURL(const InstallationSettings& installation, int stateCode,
                                core::TTipoAmbiente environment) {
    const auto* page = std::ranges::find(kConsultationPages, core::UFCodeToSigla(stateCode), &ConsultationPage::sigla);
    const bool production = environment == core::taProducao;
    if (page == std::end(kConsultationPages) || (!production && page->homologation == ConsultationPage::NoPage))
        return {};
    // The flag picks the settings key, not the environment of the note: RO in homologation passes
    // true and reads "RO-P", while AM in homologation passes false and reads "AM-H".
    const std::string host =
        installation.ConsultationHost(page->sigla, production || page->homologation == ConsultationPage::SameHost);
    return host.empty() ? "" : fmt::format("{}://{}{}", page->scheme, host, page->path);
}

bool IsAuthorizedStatus(int status) {
    // An exact list, not a range: 101 or 303 gives false.
    return status == 100 || status == 110 || status == 150 || status == 301 || status == 302;
}

std::string HostFolder() {
    return core::DFeUtil::HostFolder();
}

} // namespace emissor::sefaz::NotaUtil
