// The row that an issued note leaves in the host's table NFE.
#pragma once

#include "desk/data/database.h"

#include <optional>
#include <set>

namespace emissor::core {
struct TNFe;
}

namespace emissor::desk {

/// The authority's registration of a note's cancellation event.
struct RegisteredCancellation {
    std::string reason;
    std::string protocol;
    core::TDateTime registered;
};

/// The note's state as the authority answered when it was asked: what the row's protocol columns then hold.
struct AuthorityAnswer {
    std::string reason;
    std::string protocol;
    core::TDateTime moment;
    std::string status;
};

struct NFeRecordOptions {
    std::string legalName;
    /// Follows the authority's reason in MENSAGEM, and tells where the row came from.
    std::string messageSuffix = "KVT.Net";
    /// Whether a row with the same key is replaced.
    bool deleteFirst = true;
    /// Told of each item examined, and of 0 at the end.
    std::function<void(int done, int total)> progress;
    /// When the note was cancelled: its row is then what recording the cancellation leaves, whatever its file says.
    std::optional<RegisteredCancellation> cancellation;
    /// When the authority was asked: the row's reason, protocol, its moment and status are its answer's alone.
    std::optional<AuthorityAnswer> answered;
};

/// Writes the row on a short-lived second connection; the delete and the insert commit together. A caller that wants
/// the authority's present word on the note asks for it first.
void RecordIssuedNFe(const TQorIBDatabase& database, const core::TNFe& nfe, const NFeRecordOptions& options);

struct NFeCancellation {
    std::string reason;
    std::string protocol;
    int number = 0;
    core::TDateTime registered;
    /// The recipient's CNPJ or CPF, as the order holds it.
    std::string recipient;
    std::string key;
};

/// On a short-lived second connection, and all in one transaction: the NFE row becomes "CANCELADA" with the event's
/// protocol and registration, and the open orders of the note's number and recipient are free for a new note.
void RecordNFeCancellation(const TQorIBDatabase& database, const NFeCancellation& cancellation);

/// The keys of the firm's rows issued on the days from first to last; a row without a key gives an empty one.
std::vector<std::string> IssuedNFeKeys(TQorIBDatabase& database, const std::string& legalName, core::TDateTime first,
                                       core::TDateTime last);
/// Removes the firm's rows of those keys issued on those days, all together; an empty key names the rows without one.
void DeleteIssuedNFe(TQorIBDatabase& database, const std::string& legalName, core::TDateTime first,
                     core::TDateTime last, const std::set<std::string>& keys);

/// The CNPJ or CPF of the recipient of the firm's note of that number; empty when there is no such row.
std::string NFeRecipientDocument(TQorIBDatabase& database, const std::string& legalName, std::int64_t number);

} // namespace emissor::desk
