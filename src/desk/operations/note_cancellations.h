// The files in which the authority's registration of a note's cancellation comes: the event's, and the answer of the
// cancellation service that notes of the older layout had. Each counts only with the request that the note's emitter
// signed, and is judged before it is taken for the note's.
#pragma once

#include "core/codes/document_codes.h"
#include "desk/data/nfe_record.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace emissor::core {
struct TNFe;
}

namespace emissor::sefaz {
class TNFeComponent;
class TNFeConsulta;
} // namespace emissor::sefaz

namespace emissor::desk {

struct CancellationFile {
    enum class Service { Event, Old };

    Service service = Service::Event;
    /// The note's key, as the signed request names it: 44 digits whose last is their check digit.
    std::string key;
    /// The signed request's, which the answer's agrees with.
    core::TTipoAmbiente environment = core::taHomologacao;
    RegisteredCancellation registration;
    /// The file's text, as it is stored beside the note.
    std::string text;
    /// Where it was read, to name it to the clerk.
    std::string path;
    /// In DER: the certificate whose key the request's signature holds by.
    std::string signer;
    /// When the certificate must have been valid: the request's time, or the answer's for the older service, whose
    /// request tells none.
    core::TDateTime requested;
};

/// The cancellation that the text registers: a procEventoNFe of event 110111 answered 135 or 155, or a procCancNFe
/// answered 101 or 151, each with a protocol, of one key and environment, and holding the request (evento/infEvento,
/// cancNFe/infCanc) over which its signature holds. Nothing for a text that registers no cancellation, a refused or
/// damaged one among them. Raises ENFeException, naming the key and "não traz o pedido assinado pelo emitente", for
/// a text that registers one without such a request: a bare retCancNFe or retEvento, or a request that is unsigned or
/// whose signature holds for something else.
std::optional<CancellationFile> ReadCancellation(std::string_view text);

/// Raises ENFeException unless the request's certificate led to TrustedRoots when it was made and names the note's
/// emitter, as a note's own signature is judged.
void CheckCancellationSigner(const CancellationFile& cancellation, const std::string& emitter,
                             const std::string& trustedRoots);

/// What a folder holds of the notes' cancellations.
struct FolderCancellations {
    /// By key, each file that registers one, in the order of their names: a key may have one in each environment.
    std::map<std::string, std::vector<CancellationFile>> byKey;
    /// The files that register one that cannot count, with the reason.
    std::vector<std::pair<std::string, std::string>> refused;
};

/// The cancellations of the folder's files whose names the filter lets pass. A file that registers none is passed
/// over: a folder holds many kinds of files.
FolderCancellations CancellationsIn(const std::string& folder, bool (*passes)(const std::string& name));

/// Where the save folder keeps the cancellation: the event service's own name for an event.
std::string StoredCancellationFile(const sefaz::TNFeComponent& component, const CancellationFile& cancellation);

/// Tells the clerk of a file that was passed over, and why.
using TellRefusal = std::function<void(const std::string& file, const std::string& reason)>;
/// Tells whether the save folder holds a file, from its names read once for a whole import.
using SavedFilter = std::function<bool(const std::string& path)>;

/// The note's cancellation kept in the save folder, by the event or by the older service, of the note's environment
/// and signed by its emitter. A stored file that registers one that cannot count is told and left where it is.
std::optional<CancellationFile> StoredCancellation(const sefaz::TNFeComponent& component, const core::TNFe& nfe,
                                                   const SavedFilter& saved, const TellRefusal& tell);

/// Stores the file, of the note's environment and signed by its emitter, in the save folder. Raises ENFeException with
/// "já guarda outro cancelamento" when the folder keeps a cancellation of the note with another protocol, which stays
/// as it is, as does the stored file.
void StoreCancellation(const sefaz::TNFeComponent& component, const core::TNFe& nfe,
                       const CancellationFile& cancellation);

/// The note's cancellation that the situation query's answer registers under that protocol, as the event service
/// keeps it: the request that the note's emitter signed, with the authority's registration. It is judged as a file
/// beside the note would be. Raises ENFeException, naming the key and "não traz o pedido assinado pelo emitente", when
/// the answer carries no such request of the note's emitter, as the older service's answer never does.
CancellationFile AnsweredCancellation(const sefaz::TNFeConsulta& query, const core::TNFe& nfe,
                                      const std::string& protocol, const std::string& trustedRoots);

} // namespace emissor::desk
