/*
 * Builds a throwaway firm on disk and gives a soak runner the helpers to work for it. The Firm
 * constructor writes the certificates, schemas and database under one folder, and the resulting
 * FirmPlace is what the later functions read their paths and credentials from. A component is
 * first constructed with the surroundings, then configured, and only then given a note or manifest
 * to send. The cancelling and closing helpers act on a component whose document has already been
 * authorised.
 */
#include "soak/firm.h"

#include "fixtures/sample_note.h"
#include "mdfe/fixture/sample_manifest.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "sandbox/database/databases.h"
#include "sandbox/project_files.h"

#include <openssl/rand.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

namespace emissor::soak {
namespace {

std::string FreshPassword() {
    unsigned char bytes[12];
    // RAND_bytes returns 1 only on success; with any other result the buffer must not be used, so
    // no password is made.
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        throw std::runtime_error("No random bytes for the firm's password.");
    // The array's size counts the terminating null, so one is taken off to leave 31 characters:
    // byte 200 gives 200 % 31 = 14, which is 'r'.
    static constexpr char kLetters[] = "abcdefghjkmnpqrstuvwxyz23456789";
    std::string password;
    for (const unsigned char byte : bytes)
        password += kLetters[byte % (sizeof kLetters - 1)];
    return password;
}

} // namespace

// Reads values[2] to values[4] unchecked, so the caller must have verified the argument count
// first.
FirmPlace ReadDeskPlace(char** values) {
    FirmPlace firm{.folder = values[2], .authorityHost = values[3], .certificateSerial = values[4]};
    std::getline(std::cin, firm.password);
    return firm;
}

Firm::Firm(const std::string& folder) {
    namespace fs = std::filesystem;
    // Path() joins by plain concatenation, so without the trailing separator "root.pem" would be
    // glued to the folder's own name.
    place.folder = platform::WithTrailingSeparator(fs::absolute(folder).lexically_normal().native());
    // Deletes everything already in the folder, so it must never point at data worth keeping.
    fs::remove_all(place.folder);
    platform::CreateFolders(place.SaveFolder());
    platform::CreateFolders(place.Path("certificados"));
    platform::WriteFileWhole(place.Path("root.pem"), issuer.RootPem());
    const sandbox::Identity firm = issuer.IssueFirm(kFirmName, kFirmCnpj);
    place.certificateSerial = firm.SerialNumber();
    // Must be set before the export below, which encrypts the .pfx with it. The authorityHost
    // stays empty here, for the caller to fill in once an authority is running.
    place.password = FreshPassword();
    platform::WriteFileWhole(place.Path("certificados/firma.pfx"), firm.Pkcs12(place.password));
    schemas = sandbox::InstallSchemas(place.Path("Schemas"));
    sandbox::CreateMainDatabase(place.Database());
}

sefaz::Surroundings FirmSurroundings(const FirmPlace& firm) {
    sefaz::Surroundings world;
    for (const std::string_view role : sefaz::kHostRoles)
        world.installation.hosts.emplace(role, firm.authorityHost);
    // The NFC-e security codes are administered at an address that the table of addresses does not know.
    world.installation.cscAddress = "https://" + firm.authorityHost + "/ws/CscNFCe.asmx";
    world.installation.cscServiceName = "CscNFCe";
    world.installation.extraRootsFile = firm.Path("root.pem");
    world.installation.certificates.folder = firm.Path("certificados");
    world.clock = [] { return core::TDateTime::From({2015, 3, 9, 14, 30, 5}); };
    // Caps each wait at 5 ms: a requested 2000 ms sleeps 5, a requested 3 ms sleeps 3.
    world.sleeper = [](std::chrono::milliseconds span) {
        std::this_thread::sleep_for(std::min(span, std::chrono::milliseconds(5)));
    };
    return world;
}

void ConfigureForFirm(sefaz::ComponentBase& component, const FirmPlace& firm) {
    const sefaz::SharedSettings settings = component.Settings();
    settings.Certificados.SetNumeroSerie(firm.certificateSerial);
    settings.Certificados.Senha = firm.password;
    settings.Geral.PathSchemas = firm.Path("Schemas");
    settings.Geral.PathSalvar = firm.SaveFolder();
    settings.Geral.Salvar = true;
}

desk::TQorIBDatabase FirmDatabase(const FirmPlace& firm) {
    desk::DatabaseSettings settings;
    settings.DatabaseName = firm.Database();
    // The embedded engine asks for no password.
    settings.SetLogin(sandbox::kDatabaseUser, "");
    settings.UseRegProps = false;
    return desk::TQorIBDatabase(std::move(settings));
}

sefaz::NotaFiscal& AddSampleNote(sefaz::TNFeComponent& component, int number) {
    component.NotasFiscais.clear();
    sefaz::NotaFiscal& note = component.NotasFiscais.NewItem();
    // The model and layout are read from the new item before it is overwritten, so the sample
    // keeps what the component gave it.
    note.NFe = test::SampleNote({.model = note.NFe.Ide.modelo,
                                 .layout = note.NFe.infNFe.Versao(),
                                 .items = 2,
                                 .number = number,
                                 .environment = component.Configuracoes.WebServices.Ambiente()});
    return note;
}

bool CancelCurrentNote(sefaz::TNFeComponent& component, int batch) {
    // Drops events from earlier calls, so the batch carries this cancellation alone.
    component.EventoNFe.Evento.clear();
    sefaz::TInfEvento& event = component.EventoNFe.Evento.NewItem().InfEvento;
    event.tpEvento = core::teCancelamento;
    event.CNPJ = kFirmCnpj;
    event.dhEvento = component.World().clock();
    event.detEvento.xJust = "Pedido cancelado pelo cliente antes da saida";
    return component.SendEvents(batch);
}

void AddSampleManifest(mdfe::TMDFeComponent& component, int number) {
    component.Manifestos.clear();
    component.Manifestos.NewItem().MDFe = test::SampleManifest({.number = number});
}

bool CloseCurrentManifest(mdfe::TMDFeComponent& component, int batch) {
    const mdfe::Manifesto& manifest = component.Manifestos.ItemAt(0);
    component.EventoMDFe.Evento.clear();
    mdfe::TInfEvento& event = component.EventoMDFe.Evento.NewItem().InfEvento;
    event.tpEvento = core::teEncerramento;
    event.dhEvento = component.World().clock();
    // The protocol number comes from the manifest's authorisation, so the manifest must have been
    // sent successfully first. The closing date reuses the event's own time, which keeps the two
    // equal.
    event.detEvento = {.nProt = manifest.MDFe.procMDFe.nProt, .dtEnc = event.dhEvento, .cUF = 31, .cMun = 3106200};
    return component.SendEvents(batch);
}

} // namespace emissor::soak
