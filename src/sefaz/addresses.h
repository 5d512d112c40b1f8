// Where each NF-e and NFC-e web service is reached.
#pragma once

#include "core/codes/service_codes.h"
#include "sefaz/installation.h"

#include <optional>
#include <string>

namespace emissor::sefaz {

struct ServiceQuery {
    int stateCode = 0;
    int environmentCode = 2; ///< 1 is production, any other homologation
    int emissionFormCode = 1;
    core::TNFeServiceKind kind = core::skStatusServico;
    core::TModeloDF model = core::moNFe;
    core::TVersaoDF version = core::ve200;
};

struct ServiceAddress {
    std::string role; ///< one of kHostRoles
    std::string path;
};

/// Nothing when no authoriser offers that service.
std::optional<ServiceAddress> FindServiceAddress(const ServiceQuery& query);

namespace NotaUtil {

/// Never empty: raises ENFeException when no authoriser offers the service, or when its host is not set, and the log
/// then names the host's role.
std::string ServiceURL(const InstallationSettings& installation, const ServiceQuery& query, const LogSink& log = {});

} // namespace NotaUtil
} // namespace emissor::sefaz
