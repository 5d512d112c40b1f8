// The files in which the authority's registration of a note's cancellation comes: the event's, and the answer of the
// cancellation service that notes of the older layout had. Each is judged before it is taken for the note's.
#pragma once

#include "core/codes/document_codes.h"
#include "desk/data/nfe_record.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace emissor::sefaz {
class TNFeComponent;
}

namespace emissor::desk {

struct CancellationFile {
    enum class Service { Event, Old };

    Service service = Service::Event;
    /// The note's key: 44 digits whose last is their check digit.
    std::string key;
    core::TTipoAmbiente environment = core::taHomologacao;
    RegisteredCancellation registration;
    /// The file's text, as it is stored beside the note.
    std::string text;
};

/// The cancellation that the text registers: a procEventoNFe of event 110111 answered 135 or 155, or a procCancNFe
/// or a bare retCancNFe answered 101 or 151, each with a protocol and of one key. Nothing for any other text, a
/// refused or damaged one among them.
std::optional<CancellationFile> ReadCancellation(std::string_view text);

/// The cancellations of the folder's files whose names the filter lets pass, by key. A file that registers none is
/// passed over: a folder holds many kinds of files.
std::map<std::string, CancellationFile> CancellationsIn(const std::string& folder,
                                                        bool (*passes)(const std::string& name));

/// Where the save folder keeps the cancellation: the event service's own name for an event.
std::string StoredCancellationFile(const sefaz::TNFeComponent& component, const CancellationFile& cancellation);

/// Stores the file in the save folder, which never gives up a proof for less; raises when the folder keeps another.
void StoreCancellation(const sefaz::TNFeComponent& component, const CancellationFile& cancellation);

/// The note's cancellation kept in the save folder, by the event or by the older service, of the note's environment.
/// `saved` tells whether the save folder holds a file, from its names read once for a whole import.
std::optional<CancellationFile> StoredCancellation(const sefaz::TNFeComponent& component, const std::string& key,
                                                   core::TTipoAmbiente environment,
                                                   const std::function<bool(const std::string& path)>& saved);

} // namespace emissor::desk
