// The settings that belong to the installation rather than to a firm. docs/settings.md lists them.
#pragma once

#include "platform/ini_file.h"
#include "platform/net/connection.h"
#include "platform/security/certificate_store.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace emissor::sefaz {

using LogSink = std::function<void(const std::string& text)>;

/// Every part that an authority's host can play. "H" is homologation and "P" production.
inline constexpr std::string_view kHostRoles[] = {
    "AN-H",      "AN-P",       "AN-P1",     "SCAN-P", "SVCAN-H", "SVCAN-P",   "SVAN-H",    "SVAN-P", "SVRS-H",
    "SVRS-P",    "SVRS-CAD-P", "RN-CAD-H",  "AM-H",   "AM-P",    "AM-NFCE-H", "AM-NFCE-P", "BA-H",   "BA-P",
    "CE-H",      "CE-P",       "ES-CAD",    "GO-H",   "GO-P",    "MG-H",      "MG-P",      "MS-H",   "MS-P",
    "MT-H",      "MT-P",       "MT-NFCE-P", "PE-H",   "PE-P",    "PR2-H",     "PR2-P",     "PR3-H",  "PR3-P",
    "PR-NFCE-H", "PR-NFCE-P",  "RS-H",      "RS-P",   "RS-CAD",  "SP-H",      "SP-P",      "MDFE-H", "MDFE-P"};

struct InstallationSettings {
    /// "host" or "host:port", by role.
    std::map<std::string, std::string> hosts;
    /// The hosts of the states' public NFC-e pages, under keys such as "AM-P", "AM-H" and "AM-QR-P".
    std::map<std::string, std::string> nfceHosts;
    /// A PEM file of roots that are trusted beside the system's.
    std::string extraRootsFile;
    /// The largest answer, in bytes, that is taken from any server, once inflated when it comes compressed.
    std::size_t answerLimit = platform::kDefaultAnswerLimit;
    platform::CertificateStore certificates;
    /// The whole address of the CSC administration service, which the address table does not know.
    std::string cscAddress;
    std::string cscServiceName = "MetodoNaoDefinido";
    /// The national NF-e portal, which the DANFE tells its reader to consult.
    std::string portalHost = "www.nfe.fazenda.gov.br";

    static InstallationSettings Read(const platform::IniFile& ini);

    /// The HTTPS address of a path on the host of that role. For a role without a host it is empty, and the log is
    /// told which setting is missing.
    std::string URLOf(const std::string& role, std::string_view path, const LogSink& log = {}) const;

    /// Of the state with that sigla; empty when it is not set.
    std::string ConsultationHost(std::string_view uf, bool production) const;
    /// The consultation host, unless the state's QR codes have been given one of their own.
    std::string QRCodeHost(std::string_view uf, bool production) const;
};

} // namespace emissor::sefaz
