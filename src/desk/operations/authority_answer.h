// The authority's present word on a note imported from a file, asked when the clerk wants it: it, and not the file,
// then says what the note's row holds.
#pragma once

#include "desk/data/nfe_record.h"
#include "sefaz/nfe/component.h"

namespace emissor::desk {

/// Asks the authority about the component's first note, which came from a file, and gives the row's protocol columns
/// from the answer alone: an authorisation or a denial by its protocol, a cancellation by its registration. Raises
/// ENFeException naming the note and the authority's code and reason, or why it gave none, unless the answer is of
/// the note's key and environment, tells one of those states with the protocol of the note's own signing and, for a
/// cancellation, its registration. The chosen file is never written. The query brings the save folder's copy of the
/// note up to the answer only when the answer carries the protocol of this very signing.
AuthorityAnswer ConfirmAtTheAuthority(sefaz::TNFeComponent& component);

} // namespace emissor::desk
