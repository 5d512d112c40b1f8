/*
 * Sets up the folder, ini file, main database and optional web server that the data tests share.
 * The base constructor sets the host folder's variable before Host writes a setting, and the
 * direct road stops once the login is set.
 */
#include "desk/data/host.h"

#include "desk/data/host_settings.h"

#include <cstdlib>

namespace emissor::desk {

EmptyHost::EmptyHost() {
    setenv("EMISSOR_HOST_FOLDER", folder.Path().c_str(), 1);
    platform::CreateFolders("C:\\KVT\\Bin");
}

EmptyHost::~EmptyHost() {
    unsetenv("EMISSOR_HOST_FOLDER");
}

void EmptyHost::SetIni(std::string_view key, std::string_view value) const {
    HostIni().WriteString("General", key, value);
}

Host::Host(Road road) {
    // The ñ, the blanks and the ampersand would spoil a form field sent without escaping.
    const std::string password = "señha & cia";
    sandbox::CreateMainDatabase(file);
    database.DatabaseName = file;
    database.SetLogin(sandbox::kDatabaseUser, password);
    if (road == Road::Direct)
        return;

    // The server's root certificate goes into the ini as trusted; without it the client would
    // refuse the connection.
    const sandbox::CertificateAuthority authority;
    server.emplace(authority.IssueServer(), std::vector{file}, sandbox::kDatabaseUser, password);
    platform::WriteFileWhole(folder.Path("ca.pem"), authority.RootPem());
    HostIni().WriteString("Sefaz", "TrustedRoots", folder.Path("ca.pem"));
    SetIni("WebServerActive", "1");
    SetIni("URLBase", server->URL());
}

std::vector<std::string> Host::Committed(const std::string& sql) const {
    std::vector<std::string> values;
    for (const auto rows = sandbox::SelectFrom(file, sql); const auto row : rows)
        values.push_back(row.AsString(0));
    return values;
}

// This one instantiation serves the TEST_P bodies of several test files.
INSTANTIATE_TEST_SUITE_P(, OnBothRoads, testing::Values(Road::Direct, Road::Http),
                         [](const auto& test) { return test.param == Road::Direct ? "Direct" : "Http"; });

} // namespace emissor::desk
