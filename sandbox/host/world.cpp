/*
 * Builds the complete surroundings in which the desk runs for one day, inside a single folder. The
 * constructor clears what an earlier day left, then makes the certificates, the schemas and the
 * two databases, and after them the servers: two authorities, mail, web and taxpayer registry.
 * Last it writes the desk's ini file, which is how the desk learns the servers' addresses and the
 * folders. The order is binding, since the ini file is found through an environment variable set
 * first and is filled with values that the finished servers supply.
 */
#include "sandbox/host/world.h"

#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "sandbox/database/databases.h"
#include "sandbox/project_files.h"

#include <openssl/rand.h>

#include <cstdlib>
#include <filesystem>

namespace emissor::sandbox {
namespace {

namespace fs = std::filesystem;

// Made up at each start, like every other secret of the sandbox.
std::string FreshPassword() {
    unsigned char bytes[9];
    // RAND_bytes reports success with 1 and nothing else. Any other answer must stop here, as the
    // array would otherwise be used without having been filled.
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        throw std::runtime_error("No random bytes for the database's password.");
    static constexpr char kLetters[] = "abcdefghjkmnpqrstuvwxyz23456789";
    std::string password;
    // The size counts the closing zero of the literal, so one is taken off and 31 characters
    // remain. A byte of 200 gives 200 % 31 = 14, the letter r. Nine bytes make a password of nine
    // characters.
    for (const unsigned char byte : bytes)
        password += kLetters[byte % (sizeof kLetters - 1)];
    return password;
}

// The roles under which the authorities of the sandbox firm's state are reached, in homologation and in production.
constexpr const char* kRoles[] = {"AN-H", "SVRS-H", "SVCAN-H", "RN-CAD-H", "MDFE-H"};
// The names serve as keys in the ini section SefazHosts: those of the first list lead to
// authority_, these to production_. A role in neither list gets no host from WriteIni.
constexpr const char* kProductionRoles[] = {"AN-P", "AN-P1", "SVRS-P", "SVCAN-P", "SVRS-CAD-P", "MDFE-P"};

// Drive C: is the folder "drive_c" here.
platform::IniFile HostIni() {
    // The path resolves into the sandbox only once EMISSOR_HOST_FOLDER is set, so nothing may call
    // this before the constructor has done that.
    return platform::IniFile("C:\\KVT\\Bin\\KVT.ini");
}

/// A company that is no emitter of the desk's, whose certificate lies in the normal firm's folder.
constexpr Emitter kOtherCompany = {"TRANSPORTES POTIGUAR LTDA", "24031587000164", 0, 0};

// The file is named by the CNPJ alone, as in 24031587000164.pfx, so two certificates of one firm
// would share a name. The normal firm's second one gets "-2" for that reason.
std::string CertificateFileName(const Emitter& emitter) {
    return std::string(emitter.cnpj) + ".pfx";
}

} // namespace

World::World(const WorldOptions& options)
    : folder_(platform::WithTrailingSeparator(fs::absolute(options.folder).lexically_normal().native())),
      databasePassword_(FreshPassword()) {
    // What the desk reads of the host is found through its folder, which is this one.
    setenv("EMISSOR_HOST_FOLDER", folder_.c_str(), 1);
    setenv("EMISSOR_PRINT_FOLDER", Path("printed").c_str(), 1);
    // What an earlier day left would be taken for today's.
    for (const char* made : {"main.fdb", "support.fdb", "ca.pem", "Schemas", "Report", "TempData", "drive_c",
                             "KVTError.log", "NFE.selist", "screen.json"})
        fs::remove_all(Path(made));
    // Unlike the names above, which are made anew further down or by the desk, these folders must
    // exist and be empty from the start. Removing a folder that is not there is no error, so a
    // first run passes too.
    for (const char* folder :
         {"documents", "authority", "authority-production", "mail", "printed", "screens", "Certificados"}) {
        fs::remove_all(Path(folder));
        platform::CreateFolders(Path(folder));
    }

    platform::WriteFileWhole(RootFile(), issuer_.RootPem());
    schemas_ = InstallSchemas(Path("Schemas"));
    fs::copy(ProjectFile("reports"), Path("Report"), fs::copy_options::recursive);

    CreateMainDatabase(DatabaseLocation());
    CreateSupportDatabase(Path("support.fdb"));
    for (const Emitter& emitter : {kNormalEmitter, kSimplesEmitter}) {
        // The firm's identity is kept under its CNPJ, and the serial number written to the
        // database comes from that same identity. File, password and row thus belong together.
        const Identity& firm = firms_[emitter.cnpj] = issuer_.IssueFirm(emitter.legalName, emitter.cnpj);
        const std::string password = FreshPassword();
        const std::string file = Path("Certificados/") + CertificateFileName(emitter);
        platform::WriteFileWhole(file, firm.Pkcs12(password));
        SetEmitterFiles(DatabaseLocation(), emitter,
                        {.certificateSerial = firm.SerialNumber(),
                         .certificateFile = file,
                         .certificatePassword = password,
                         .saveFolder = Path("documents")});
        // The normal firm's folder holds three certificates: its own, a second one for the same
        // CNPJ and one of another company. All three files take the same password, while the
        // firm's row names just the first. The other two are there to be found through the
        // certificate folder.
        if (std::string_view(emitter.cnpj) == kNormalEmitter.cnpj) {
            second_ = issuer_.IssueFirm(emitter.legalName, emitter.cnpj);
            platform::WriteFileWhole(Path("Certificados/") + emitter.cnpj + "-2.pfx", second_.Pkcs12(password));
            otherCompany_ = issuer_.IssueFirm(kOtherCompany.legalName, kOtherCompany.cnpj);
            platform::WriteFileWhole(Path("Certificados/") + CertificateFileName(kOtherCompany),
                                     otherCompany_.Pkcs12(password));
        }
    }
    WriteHostLists(folder_, DatabaseLocation());

    // Both authorities share issuer and schemas but not the request folder, so what is sent to
    // homologation and to production can be told apart. They are separate objects with separate
    // counts.
    authority_ = std::make_unique<Authority>(
        issuer_, AuthorityOptions{.schemaFolder = schemas_, .requestFolder = Path("authority")});
    production_ = std::make_unique<Authority>(
        issuer_, AuthorityOptions{.schemaFolder = schemas_, .requestFolder = Path("authority-production")});
    mail_ = std::make_unique<MailServer>(issuer_.IssueServer(), Path("mail"));
    web_ = std::make_unique<WebExtension>(issuer_.IssueServer(), std::vector{DatabaseLocation(), Path("support.fdb")},
                                          DatabaseUser(), databasePassword_);
    registry_ = std::make_unique<TaxpayerRegistry>(issuer_.IssueServer());
    WriteIni();
    UseHttpRoad(options.httpRoad);
}

World::~World() = default;

std::string World::DatabaseUser() const {
    return kDatabaseUser;
}

std::size_t World::WebRequests() const {
    return web_->Requests().size();
}

// Changes nothing in the object, only the ini file, so the road can be switched again after the
// start.
void World::UseHttpRoad(bool http) const {
    HostIni().WriteString("General", "WebServerActive", http ? "1" : "0");
}

// Asks the web, registry, mail and authority servers for their addresses, so it may run only after
// the constructor has made them all.
void World::WriteIni() const {
    const platform::IniFile ini = HostIni();
    ini.WriteString("General", "DBSuporte", Path("support.fdb"));
    ini.WriteString("General", "StoreDefault", "TESSALY");
    ini.WriteString("General", "URLBase", web_->URL());
    ini.WriteString("General", "TaxpayerRegistry", registry_->URL());
    ini.WriteString("General", "Archiver", EMISSOR_ARCHIVER_FILE);
    ini.WriteString("Sefaz", "TrustedRoots", RootFile());
    ini.WriteString("Sefaz", "CertificateFolder", Path("Certificados"));
    for (const char* role : kRoles)
        ini.WriteString("SefazHosts", role, authority_->Host());
    for (const char* role : kProductionRoles)
        ini.WriteString("SefazHosts", role, production_->Host());
    // Both of the desk's mail accounts reach the sandbox's mail server; the password stays out of the ini file.
    constexpr const char* kMailPassword = "EMISSOR_SANDBOX_MAIL_PASSWORD";
    ::setenv(kMailPassword, mail_->Password().c_str(), 1);
    // Both accounts name the same environment variable, set just above, as one server with one
    // password serves them.
    for (const char* account : {"DocumentMailAccount", "ArchiveMailAccount"}) {
        ini.WriteString(account, "Host", "127.0.0.1");
        ini.WriteString(account, "Port", std::to_string(mail_->Port()));
        ini.WriteString(account, "User", MailServer::kUser);
        ini.WriteString(account, "PasswordVariable", kMailPassword);
        ini.WriteString(account, "SenderAddress", "nfe@atlantico.example");
        ini.WriteString(account, "SenderName", kNormalEmitter.legalName);
    }
}

} // namespace emissor::sandbox
