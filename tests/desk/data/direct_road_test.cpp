/*
 * Runs the direct road against a real Firebird server over TCP and against a file named by a
 * Windows path. The server is a child process on a loopback port with its own users database; the
 * host creates the main database, and the server merely puts its address in front of that file's
 * name. One test kills and restarts the server under a live database object to see which calls
 * raise and which reconnect.
 */
#include "desk/data/emitters.h"
#include "desk/data/host.h"
#include "platform/process.h"
#include "platform/time.h"
#include "sandbox/database/engine.h"
#include "sandbox/project_files.h"
#include "support/raised.h"
#include "support/sockets.h"

#include <fmt/format.h>

#include <csignal>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace emissor::desk {
namespace {

using testing::HasSubstr;

constexpr const char* kPassword = "s3nha-de-teste";

std::string ServerProgram() {
    return sandbox::ProjectFile("build/firebird-server/usr/sbin/firebird");
}

/// Firebird's own server on a free port of 127.0.0.1, with a list of users of its own.
class FirebirdServer {
public:
    // The configuration and the users database must be in place before Start(). isql-fb gets the
    // same FIREBIRD folder as the server, so SYSDBA is created in the file that SecurityDatabase
    // names.
    FirebirdServer() {
        const std::string users = folder_.Path("users.fdb");
        sandbox::MakeFirebirdRoot(folder_.Path(), fmt::format("RemoteBindAddress = 127.0.0.1\nRemoteServicePort = {}\n"
                                                              "SecurityDatabase = {}\n",
                                                              port_, users));
        platform::WriteFileWhole(
            folder_.Path("users.sql"),
            fmt::format("CREATE DATABASE '{}'; CREATE USER SYSDBA PASSWORD '{}';\n", users, kPassword));
        const auto made = platform::RunProgram(
            {"env", root_, locks_, "isql-fb", "-quiet", "-bail", "-user", "SYSDBA", "-i", folder_.Path("users.sql")});
        EXPECT_EQ(made.exitStatus, 0) << made.errors;
        Start();
    }
    ~FirebirdServer() { Kill(); }

    std::string Location(const std::string& file) const { return fmt::format("127.0.0.1/{}:{}", port_, file); }

    void Start() {
        const std::string program = ServerProgram();
        const char* environment[] = {root_.c_str(), locks_.c_str(), nullptr};
        // The child asks to be killed when its parent dies, so an aborted test run leaves no
        // server behind; 127 is reached if the program can't be executed.
        process_ = ::fork();
        ASSERT_GE(process_, 0);
        if (process_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::execle(program.c_str(), program.c_str(), nullptr, environment);
            ::_exit(127);
        }
        for (int attempt = 0; attempt < 300 && !Listens(); ++attempt)
            platform::Sleep(std::chrono::milliseconds(100));
    }

    // Zeroing process_ lets the destructor run after a test has already killed the server. waitpid
    // reaps the child before Start() takes the same port again.
    void Kill() {
        if (process_ > 0 && ::kill(process_, SIGKILL) == 0)
            ::waitpid(process_, nullptr, 0);
        process_ = 0;
    }

private:
    // The attempt may well fail on the file "none"; a failure that isn't a network request error
    // shows that a server answered.
    bool Listens() const {
        const auto failure = test::Raised([&] { platform::FirebirdConnection(Location("none"), "SYSDBA", kPassword); });
        return failure.find("network request") == failure.npos;
    }

    // Declared first, because root_ and locks_ are initialised from its path.
    platform::TemporaryFolder folder_;
    std::string root_ = "FIREBIRD=" + folder_.Path();
    std::string locks_ = "FIREBIRD_LOCK=" + folder_.Path();
    int port_ = test::LoopbackPort(false).Number();
    pid_t process_ = 0;
};

TEST(DirectRoad, OverTcpChecksThePasswordAndOutlivesTheServer) {
    if (!platform::FileExists(ServerProgram()))
        GTEST_SKIP() << "scripts/test has not unpacked Firebird's server";
    Host host(Road::Direct);
    FirebirdServer server;
    TQorIBDatabase& database = host.database;
    database.DatabaseName = server.Location(host.file);

    database.SetLogin("SYSDBA", "errada");
    EXPECT_THAT(test::Raised([&] { database.OpenConnection(); }), HasSubstr("user name and password are not defined"));
    database.SetLogin("SYSDBA", kPassword);
    EXPECT_EQ(QueryEmitters(database).Current().AsString("SIMPLES"), "NÃO");

    // The statement that meets the dead server raises and marks the object disconnected; the next
    // one reconnects by itself.
    server.Kill();
    EXPECT_THROW(QueryEmitters(database), platform::EFirebirdError);
    EXPECT_FALSE(database.IsConnected());
    server.Start();
    EXPECT_EQ(QueryEmitters(database).RecordCount(), 2);

    server.Kill();
    server.Start();
    EXPECT_NO_THROW(StoreIssuedNumber(database, sandbox::kNormalEmitter.legalName, 4871, std::nullopt))
        << "a restart while the desk was idle goes unnoticed";
}

TEST(DirectRoad, FindsAFileByItsDriveLetterAndNamesOneThatIsMissing) {
    Host host(Road::Direct);
    host.database.DatabaseName = "C:\\KVT\\GESTAO.FDB";
    EXPECT_THAT(test::Raised([&] { host.database.OpenConnection(); }), HasSubstr("GESTAO.FDB"));
    // The file's name is now in lower case while DatabaseName keeps capitals, so the lookup must
    // ignore case.
    platform::RenameFile(host.file, "C:\\KVT\\gestao.fdb");
    EXPECT_EQ(QueryEmitters(host.database).RecordCount(), 2);
}

} // namespace
} // namespace emissor::desk
