/*
 * Builds a private Firebird root in a temporary folder and points the engine to it through
 * environment variables, which child processes inherit.
 */
#include "sandbox/database/engine.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <cstdlib>
#include <filesystem>

namespace emissor::sandbox {

void MakeFirebirdRoot(const std::string& folder, std::string_view configuration) {
    namespace fs = std::filesystem;
    platform::CreateFolders(folder);
    platform::WriteFileWhole(platform::JoinPath(folder, "firebird.conf"), configuration);
    // Real copies: through a link, the engine does not find its character sets.
    for (const char* name : {"intl", "firebird.msg"})
        fs::copy(fs::path(FIREBIRD_HOME) / name, fs::path(folder) / name, fs::copy_options::recursive);
}

void PrepareFirebird() {
    // Doubles as the mark of a finished set-up, by this process or a parent, and so is set last.
    if (std::getenv("FIREBIRD_LOCK"))
        return;
    // Static, so the folder outlives this call and stays until the process exits.
    static const platform::TemporaryFolder folder;
    MakeFirebirdRoot(folder.Path("root"), "ServerMode = Classic\nProviders = Remote,Engine12\n");
    platform::CreateFolders(folder.Path("locks"));
    setenv("FIREBIRD", folder.Path("root").c_str(), 1);
    setenv("FIREBIRD_LOCK", folder.Path("locks").c_str(), 1);
}

} // namespace emissor::sandbox
