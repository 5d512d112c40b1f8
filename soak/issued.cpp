// One desk issues a thousand notes in a row, recording each one's row as it goes, and tells how much its memory grew
// after the first hundred. The desk runs in a process of its own, so that what the authority remembers is not
// counted as the desk's.
//
//   soak_issued --folder DIR [--notes N]   prints "issued N" and "issued_growth_mb X"
//   soak_issued --desk DIR HOST SERIAL N     the desk; its password comes on standard input
#include "soak/desk_process.h"
#include "soak/firm.h"

#include "desk/data/nfe_record.h"
#include "sandbox/authority/authority.h"
#include "sandbox/database/engine.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>

namespace emissor::soak {
namespace {

constexpr int kSettled = 100;

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// Says "ready", then the resident size after the first hundred notes and after the last, and "issued N".
int RunDesk(const FirmPlace& firm, int notes) {
    sefaz::TNFeComponent component(FirmSurroundings(firm));
    ConfigureForFirm(component, firm);
    desk::TQorIBDatabase database = FirmDatabase(firm);
    std::puts("ready");
    double settled = ResidentMegabytes();
    int issued = 0;
    for (int number = 1; number <= notes; ++number) {
        sefaz::NotaFiscal& note = AddSampleNote(component, number);
        if (component.SendBatchNumber(number, false) && note.Confirmed) {
            desk::RecordIssuedNFe(database, note.NFe, {.legalName = kFirmName});
            ++issued;
        }
        if (number == std::min(kSettled, notes))
            settled = ResidentMegabytes();
    }
    // Adding zero turns a rounded -0.0 into 0.0.
    std::printf("growth %.1f\nissued %d\n", std::round((ResidentMegabytes() - settled) * 10) / 10 + 0.0, issued);
    std::fflush(stdout);
    return 0;
}

int RunIssued(const std::string& folder, int notes) {
    sandbox::PrepareFirebird();
    const Firm firm(folder);
    sandbox::Authority authority(firm.issuer, {.schemaFolder = firm.schemas});
    FirmPlace place = firm.place;
    place.authorityHost = authority.Host();

    DeskProcess desk(place, {std::to_string(notes)}, place.Path("desk.log"));
    desk.WaitUntilReady();
    const std::string growth = desk.ReadLine();
    const std::string issued = desk.ReadLine();
    if (!growth.starts_with("growth ") || !issued.starts_with("issued "))
        throw std::runtime_error("The desk said something unexpected: " + growth + " " + issued);
    std::printf("%s\nissued_growth_mb %s\n", issued.c_str(), growth.substr(7).c_str());
    // Before the libraries and the sanitizers have their say at exit.
    std::fflush(stdout);
    return 0;
}

} // namespace
} // namespace emissor::soak

int main(int count, char** values) {
    using namespace emissor::soak;
    try {
        if (count == 6 && std::string_view(values[1]) == "--desk")
            return RunDesk(ReadDeskPlace(values), std::stoi(values[5]));
        if ((count == 3 || count == 5) && std::string_view(values[1]) == "--folder" &&
            (count == 3 || std::string_view(values[3]) == "--notes"))
            return RunIssued(values[2], count == 5 ? std::stoi(values[4]) : 1000);
        throw std::invalid_argument("Usage: soak_issued --folder DIR [--notes N]");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
}
