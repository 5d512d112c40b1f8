/*
 * Reads the installation's settings from an INI file and turns them into addresses. Read fills a
 * fresh object, and the other methods only look up the two host maps that it loaded. An address
 * without a host comes back as an empty string, not as an exception, so callers have to test for
 * it.
 */
#include "sefaz/installation.h"

#include "platform/paths.h"

#include <fmt/core.h>

#include <algorithm>

namespace emissor::sefaz {
namespace {

constexpr std::string_view kSection = "Sefaz";
constexpr std::string_view kHostsSection = "SefazHosts";
constexpr std::string_view kNFCeHostsSection = "NFCeHosts";

std::string ValueOrEmpty(const std::map<std::string, std::string>& values, const std::string& key) {
    const auto found = values.find(key);
    return found == values.end() ? "" : found->second;
}

} // namespace

InstallationSettings InstallationSettings::Read(const platform::IniFile& ini) {
    InstallationSettings settings;
    // Overwrites only with text that is not empty, so a default must be in place before its key is
    // read.
    const auto read = [&](std::string_view key, std::string& value) {
        if (auto written = ini.ReadString(kSection, key); !written.empty())
            value = std::move(written);
    };
    settings.hosts = ini.ReadSection(kHostsSection);
    settings.nfceHosts = ini.ReadSection(kNFCeHostsSection);
    settings.certificates.folder = platform::ExecutableFolder() + "Certificados";
    read("CertificateFolder", settings.certificates.folder);
    read("Pkcs11Module", settings.certificates.pkcs11Module);
    read("TrustedRoots", settings.extraRootsFile);
    read("CscAddress", settings.cscAddress);
    read("CscService", settings.cscServiceName);
    read("PortalHost", settings.portalHost);
    // In MiB, and below 2 GiB, the most that the XML library takes in one text.
    constexpr int kMostMiB = 2047;
    // Zero or a negative number keeps the default. 64 gives 64 << 20 = 67108864 bytes; 5000 is
    // first cut to 2047, which gives 2146435072.
    if (const int limit = ini.ReadInteger(kSection, "AnswerLimitMiB"); limit > 0)
        settings.answerLimit = static_cast<std::size_t>(std::min(limit, kMostMiB)) << 20;
    return settings;
}

// `path` must bring its own leading slash, since none is put between it and the host.
std::string InstallationSettings::URLOf(const std::string& role, std::string_view path, const LogSink& log) const {
    const std::string host = ValueOrEmpty(hosts, role);
    if (!host.empty())
        return fmt::format("https://{}{}", host, path);
    if (log)
        log(fmt::format("ERRO: o servidor {} não está configurado na seção [{}].", role, kHostsSection));
    return {};
}

std::string InstallationSettings::ConsultationHost(std::string_view uf, bool production) const {
    return ValueOrEmpty(nfceHosts, fmt::format("{}-{}", uf, production ? 'P' : 'H'));
}

// The suffix travels as part of the sigla: "AM" in production looks up "AM-QR-P", then "AM-P". The
// fallback never crosses to the other environment.
std::string InstallationSettings::QRCodeHost(std::string_view uf, bool production) const {
    const std::string own = ConsultationHost(fmt::format("{}-QR", uf), production);
    return own.empty() ? ConsultationHost(uf, production) : own;
}

} // namespace emissor::sefaz
