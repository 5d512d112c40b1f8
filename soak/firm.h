// The firm that a soak runner works for: its certificate, schemas, save folder and database in one folder, and the
// NF-e and MDF-e components set up for it against an authority on 127.0.0.1.
#pragma once

#include "desk/data/database.h"
#include "mdfe/component.h"
#include "sandbox/certificates.h"
#include "sefaz/nfe/component.h"

#include <string>

namespace emissor::soak {

/// What a desk process needs to be told to work for the firm. The password does not travel with the rest.
struct FirmPlace {
    std::string folder; ///< with a trailing separator
    std::string authorityHost;
    std::string certificateSerial;
    std::string password;

    std::string Path(std::string_view name = {}) const { return folder + std::string(name); }
    std::string SaveFolder() const { return Path("documentos/"); }
    std::string Database() const { return Path("main.fdb"); }
};

inline constexpr char kFirmCnpj[] = "11222333000181";
inline constexpr char kFirmName[] = "Confecções Sul";

/// What a desk process is told: its folder, authority and certificate as "--desk DIR HOST SERIAL", and the password
/// as the first line of its standard input.
FirmPlace ReadDeskPlace(char** values);

/// Sets the firm up in the folder, made anew: a certification authority of its own, the firm's certificate under a
/// fresh password, the schemas, an empty save folder and the host's main database.
struct Firm {
    explicit Firm(const std::string& folder);

    sandbox::CertificateAuthority issuer;
    FirmPlace place;
    std::string schemas;
};

/// The authority for every role and for the CSC administration, a fixed clock, as the sample documents are dated,
/// and a sleeper that waits a little for real, since the authority is another thread or process.
sefaz::Surroundings FirmSurroundings(const FirmPlace& firm);
/// The certificate, schemas and save folder, with every request and answer saved, as a desk keeps them.
void ConfigureForFirm(sefaz::ComponentBase& component, const FirmPlace& firm);

/// The host's main database, on the direct road.
desk::TQorIBDatabase FirmDatabase(const FirmPlace& firm);

/// The sample sale of that number as the component's only note, ready to be sent.
sefaz::NotaFiscal& AddSampleNote(sefaz::TNFeComponent& component, int number);
/// Cancels the component's authorised note, as event batch `batch`.
bool CancelCurrentNote(sefaz::TNFeComponent& component, int batch);
/// The sample road manifest of that number, carrying the firm's notes, as the component's only manifest.
void AddSampleManifest(mdfe::TMDFeComponent& component, int number);
/// Closes the component's authorised manifest, as event batch `batch`.
bool CloseCurrentManifest(mdfe::TMDFeComponent& component, int batch);

} // namespace emissor::soak
