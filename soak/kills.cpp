// Kills a desk with SIGKILL at random moments while it issues notes, cancels some of them and sends manifests, and
// after each kill asks what a firm would ask: is every stored file whole, is everything that the authority authorised
// on disk as the signed text it authorised, and does importing a note's file with the authority's confirmation bring
// back its row and its nfeProc.
//
//   soak_kills --folder DIR [--kills N] [--seed S]   prints "kills N" and "kills_lost N"
//   soak_kills --desk DIR HOST SERIAL FIRST           the desk that is killed; its password comes on standard input
#include "soak/desk_process.h"
#include "soak/firm.h"
#include "soak/stored_files.h"

#include "desk/data/nfe_record.h"
#include "mdfe/component.h"
#include "sandbox/authority/authority.h"
#include "sandbox/database/databases.h"
#include "sandbox/database/engine.h"
#include "sefaz/nfe/component.h"

#include <fmt/core.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

namespace emissor::soak {
namespace {

// Enough work that no kill comes after the desk ran out of it.
constexpr int kMostPerDesk = 60;

struct Options {
    std::string folder;
    int kills = 200;
    unsigned seed = 1;
};

/// Issues note after note, records each one's row as the desk does once it is authorised, cancels every third and
/// sends a manifest after every fourth, until it is killed.
int RunDesk(const FirmPlace& firm, int first) {
    sefaz::TNFeComponent notes(FirmSurroundings(firm));
    ConfigureForFirm(notes, firm);
    mdfe::TMDFeComponent manifests(FirmSurroundings(firm));
    ConfigureForFirm(manifests, firm);
    desk::TQorIBDatabase database = FirmDatabase(firm);
    std::puts("ready");
    std::fflush(stdout);

    for (int at = 0; at < kMostPerDesk; ++at) {
        const int number = first + at;
        sefaz::NotaFiscal& note = AddSampleNote(notes, number);
        notes.SendBatchNumber(number, false);
        desk::RecordIssuedNFe(database, note.NFe, {.legalName = kFirmName});
        if (at % 3 == 2)
            CancelCurrentNote(notes, number);
        if (at % 4 == 3) {
            AddSampleManifest(manifests, number);
            manifests.SendBatchNumber(number, false);
        }
    }
    std::fputs("The desk ran out of work before it was killed.\n", stderr);
    return 3;
}

int RunKills(const Options& options) {
    sandbox::PrepareFirebird();
    const Firm firm(options.folder);
    sandbox::Authority authority(firm.issuer, {.schemaFolder = firm.schemas});
    FirmPlace place = firm.place;
    place.authorityHost = authority.Host();

    std::mt19937 random(options.seed);
    // About the time of three notes, so that a kill lands anywhere in a note's way and, now and then, in a
    // cancellation or a manifest.
    std::uniform_int_distribution<int> delay(0, 1500);
    Auditor auditor(place);
    int kills = 0;
    int lost = 0;
    for (int round = 0; round < options.kills; ++round) {
        DeskProcess desk(place, {std::to_string(round * 1000 + 1)}, place.Path("desk.log"));
        desk.WaitUntilReady();
        std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
        std::vector<std::string> failures;
        if (desk.Kill())
            ++kills;
        else
            failures.push_back("The desk ended before it was killed: " + desk.Errors());
        for (std::string& failure : auditor.Audit(authority.Documents()))
            failures.push_back(std::move(failure));
        if (!failures.empty()) {
            ++lost;
            std::fprintf(stderr, "After kill %d:\n", round + 1);
            for (const std::string& failure : failures)
                std::fprintf(stderr, "  %s\n", failure.c_str());
        }
    }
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
        else
            throw std::invalid_argument("Unknown argument " + std::string(name));
    }
    if (options.folder.empty() || count % 2 == 0)
        throw std::invalid_argument("Usage: soak_kills --folder DIR [--kills N] [--seed S]");
    return options;
}

} // namespace
} // namespace emissor::soak

int main(int count, char** values) {
    using namespace emissor::soak;
    try {
        if (count == 6 && std::string_view(values[1]) == "--desk") {
            return RunDesk(ReadDeskPlace(values), std::stoi(values[5]));
        }
        return RunKills(Read(count, values));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
}
