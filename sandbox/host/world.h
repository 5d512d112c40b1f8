// Everything outside the plug-in that a working day needs, set up in the host's folder: the firm's certificates, its
// databases and cached lists, the host's ini file, the authority, the mail server, the taxpayer registry and the web
// road.
#pragma once

#include "sandbox/authority/authority.h"
#include "sandbox/database/web_extension.h"
#include "sandbox/mail/mail_server.h"
#include "sandbox/registry/registry.h"

#include <map>
#include <memory>
#include <string>

namespace emissor::sandbox {

struct WorldOptions {
    /// The host's folder. It is made when it is missing, and what the sandbox keeps there is made anew.
    std::string folder;
    /// Whether the desk first reaches its databases through the host's web server.
    bool httpRoad = false;
};

class World {
public:
    explicit World(const WorldOptions& options);
    ~World();

    /// A path in the host's folder.
    std::string Path(std::string_view name = {}) const { return folder_ + std::string(name); }

    /// What the host hands the desk for its main database.
    std::string DatabaseLocation() const { return Path("main.fdb"); }
    std::string DatabaseUser() const;
    const std::string& DatabasePassword() const { return databasePassword_; }

    /// The firm's root certificate, which the walkthrough's judges trust.
    std::string RootFile() const { return Path("ca.pem"); }
    /// The certificate of the emitter of that CNPJ, with its key, as its file in "Certificados" holds it.
    const Identity& FirmIdentity(const std::string& cnpj) const { return firms_.at(cnpj); }
    std::string SchemaFolder() const { return schemas_; }
    Authority& TheAuthority() { return *authority_; }
    /// The same authorities in production, at an address of their own, for a firm whose settings say production.
    Authority& TheProductionAuthority() { return *production_; }
    const TaxpayerRegistry& TheRegistry() const { return *registry_; }

    /// The normal firm's second certificate, in the same folder and under the same password as its first, which the
    /// day moves to in the firm's settings.
    const Identity& SecondCertificate() const { return second_; }
    /// A certificate of another company, in the same folder and under the normal firm's password, as an office that
    /// keeps its clients' files together leaves it: the firm's settings must refuse it, and nothing may be signed with
    /// it in the firm's name.
    const Identity& OtherCompanyCertificate() const { return otherCompany_; }

    /// Sends the desk's next connections through the host's web server, or straight to the database files.
    void UseHttpRoad(bool http) const;
    /// How many requests the host's web server has answered.
    std::size_t WebRequests() const;

private:
    void WriteIni() const;

    std::string folder_;
    std::string databasePassword_;
    std::string schemas_;
    CertificateAuthority issuer_;
    Identity second_;
    Identity otherCompany_;
    std::map<std::string, Identity> firms_;
    std::unique_ptr<Authority> authority_;
    std::unique_ptr<Authority> production_;
    std::unique_ptr<MailServer> mail_;
    std::unique_ptr<WebExtension> web_;
    std::unique_ptr<TaxpayerRegistry> registry_;
};

} // namespace emissor::sandbox
