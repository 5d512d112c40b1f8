// Kills the sandbox host with SIGKILL at random moments while its clerk issues notes, cancels them and sends
// manifests by the desk's own widgets, and after each kill asks what a firm would ask: is every stored file whole, is
// everything that the authority authorised on disk as the signed text it authorised, and does importing each file
// through the desk's "Importar", with the authority's confirmation, bring back its row and its protocol.
//
//   soak_kills --folder DIR [--kills N] [--seed S] [--longest MS]   prints "kills N" and "kills_lost N"
//   soak_kills --host DIR    the host that is killed, with its clerk; the database's password comes on standard input
#include "soak/clerk.h"
#include "soak/desk_process.h"
#include "soak/stored_files.h"

#include "sandbox/authority/call.h"
#include "sandbox/database/databases.h"
#include "sandbox/database/firm.h"
#include "sandbox/host/host_window.h"
#include "sandbox/host/world.h"

#include <QApplication>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <map>
#include <random>
#include <thread>

namespace emissor::soak {
namespace {

using sandbox::kNormalEmitter;

// The orders that each host may issue, more than it can before it is killed.
constexpr int kOrdersPerHost = 150;
constexpr int kFirstOrder = 100'000;

struct Options {
    std::string folder;
    int kills = 200;
    unsigned seed = 1;
    /// The longest wait before a kill: a few rounds of the clerk's work, so that a kill lands anywhere in a note's
    /// way, in a cancellation or in a manifest.
    int longest = 4000;
};

std::string ReadSecret() {
    std::string line;
    char byte = 0;
    while (::read(STDIN_FILENO, &byte, 1) == 1 && byte != '\n')
        line += byte;
    return line;
}

int RunHost(const std::string& folder, int count, char** values) {
    const std::string password = ReadSecret();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(count, values);
    const sandbox::Plugin plugin(EMISSOR_PLUGIN_FILE);
    sandbox::HostWindow window(plugin, {folder + "main.fdb", sandbox::kDatabaseUser, password});
    window.show();
    const Clerk clerk(window, folder);
    return application.exec();
}

/// Copies of the one-item sale, each an order of its own, so that no host issues an order twice.
void AddOrders(const sandbox::World& world, int count) {
    const std::string copy = "EXECUTE BLOCK AS DECLARE n INTEGER = 0; BEGIN WHILE (n < " + std::to_string(count) +
                             ") DO BEGIN "
                             "INSERT INTO PEDIDOS_MESTRE SELECT " +
                             std::to_string(kFirstOrder) +
                             " + :n, DATA, COD_CLIENTE, ID, COD_VENDEDOR, ORDEM_ENTREGA, BAIXADO, 0 FROM "
                             "PEDIDOS_MESTRE WHERE PEDIDO = " +
                             std::to_string(sandbox::orders::kSmallInState) + "; INSERT INTO PEDIDOS_PRODUTOS SELECT " +
                             std::to_string(kFirstOrder) +
                             " + :n, SEQUENCIA, CODIGO, CODIGO_REFERENCIA, QUANTIDADE, VALOR_UNITARIO, CAT FROM "
                             "PEDIDOS_PRODUTOS WHERE COD_PEDIDO = " +
                             std::to_string(sandbox::orders::kSmallInState) + "; n = n + 1; END END";
    sandbox::ExecuteOn(world.DatabaseLocation(), copy);
}

/// The desk counts a number as used once the note's row is written, so a host killed between the authority's
/// answer and that row leaves the emitter's counter behind the authority. The firm's administrator sets it to the
/// last number that the authority authorised, as after any crash, or the next note would be refused as a duplicate.
void CatchUpCounters(sandbox::World& world) {
    int note = 0;
    int manifest = 0;
    for (const sandbox::DocumentRecord& document : world.TheAuthority().Documents())
        if (sandbox::IssuerOfKey(document.key) == kNormalEmitter.cnpj) {
            const int number = std::stoi(document.key.substr(25, 9));
            int& last = document.key.substr(20, 2) == "58" ? manifest : note;
            last = std::max(last, number);
        }
    for (const auto& [column, last] : {std::pair{"NUMERO_NFE", note}, std::pair{"NUMERO_MDFE", manifest}})
        sandbox::ExecuteOn(world.DatabaseLocation(),
                           std::string("UPDATE EMITENTE_NFE SET ") + column + " = ? WHERE CNPJ = ? AND " + column +
                               " < ?",
                           {{.value = std::to_string(last)},
                            {.value = std::string(kNormalEmitter.cnpj)},
                            {.value = std::to_string(last)}});
}

int RunKills(const Options& options) {
    // A host that died is told nothing more, but a line to it must not end this run.
    std::signal(SIGPIPE, SIG_IGN);
    sandbox::World world({.folder = options.folder});
    AddOrders(world, (options.kills + 1) * kOrdersPerHost);

    std::unique_ptr<DeskProcess> host;
    Auditor auditor({.saveFolder = world.Path("documents/"),
                     .database = world.DatabaseLocation(),
                     .firms = {sandbox::kNormalEmitter.cnpj, sandbox::kSimplesEmitter.cnpj},
                     .import =
                         [&host](const std::string& file, bool manifest) {
                             host->Tell(std::string("import ") + (manifest ? "mdfe " : "nfe ") + file);
                             std::string answer = host->ReadLine();
                             while (answer.starts_with("doing "))
                                 answer = host->ReadLine();
                             return answer == "imported" ? std::string() : answer;
                         },
                     .manifestRows = true});

    std::mt19937 random(options.seed);
    std::uniform_int_distribution<int> delay(0, options.longest);
    std::map<std::string, int> landed;
    int kills = 0;
    int lost = 0;
    std::vector<std::string> failures;
    // Each host first brings back what the one before it left, and is then killed at its work; one more host,
    // after the last kill, only brings back.
    for (int round = 0; round <= options.kills; ++round) {
        CatchUpCounters(world);
        host = std::make_unique<DeskProcess>(std::vector<std::string>{"--host", world.Path()}, world.DatabasePassword(),
                                             world.Path("host.log"));
        try {
            host->WaitUntilReady();
            for (std::string& failure : auditor.Audit(world.TheAuthority().Documents()))
                failures.push_back(std::move(failure));
        } catch (const std::exception& error) {
            failures.push_back(std::string("The host that brings back failed: ") + error.what());
        }
        if (!failures.empty()) {
            ++lost;
            std::fprintf(stderr, "After kill %d:\n", round);
            for (const std::string& failure : failures)
                std::fprintf(stderr, "  %s\n", failure.c_str());
            failures.clear();
        }
        if (round == options.kills)
            break;

        // Every other host sends its manifest before it cancels, so that kills land in both.
        host->Tell("work " + std::to_string(kFirstOrder + round * kOrdersPerHost) +
                   (round % 2 == 1 ? " manifest-first" : ""));
        std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
        if (host->Kill())
            ++kills;
        else
            failures.push_back("The host ended before it was killed: " + host->Errors());
        std::string last = "begin its work";
        for (const std::string& line : host->UnreadLines())
            if (line.starts_with("doing "))
                last = line.substr(6);
        ++landed[last];
    }
    host.reset();
    for (const auto& [operation, count] : landed)
        std::fprintf(stderr, "%d kills came while the clerk was to %s.\n", count, operation.c_str());
    std::fprintf(stderr,
                 "%d authorised documents lacked their protocol on disk or their row until their file was imported.\n",
                 auditor.BroughtBack());
    std::printf("kills %d\nkills_lost %d\n", kills, lost);
    // Before the libraries and the sanitizers have their say at exit.
    std::fflush(stdout);
    return 0;
}

Options Read(int count, char** values) {
    Options options;
    for (int at = 1; at + 1 < count; at += 2) {
        const std::string_view name = values[at];
        const std::string value = values[at + 1];
        if (name == "--folder")
            options.folder = value;
        else if (name == "--kills")
            options.kills = std::stoi(value);
        else if (name == "--seed")
            options.seed = static_cast<unsigned>(std::stoul(value));
        else if (name == "--longest")
            options.longest = std::stoi(value);
        else
            throw std::invalid_argument("Unknown argument " + std::string(name));
    }
    if (options.folder.empty() || count % 2 == 0)
        throw std::invalid_argument("Usage: soak_kills --folder DIR [--kills N] [--seed S] [--longest MS]");
    return options;
}

} // namespace
} // namespace emissor::soak

int main(int count, char** values) {
    using namespace emissor::soak;
    try {
        if (count == 3 && std::string_view(values[1]) == "--host")
            return RunHost(values[2], count, values);
        return RunKills(Read(count, values));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
}
