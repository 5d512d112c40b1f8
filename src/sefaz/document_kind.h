// Tells the kinds of NF-e document apart by their text, for signing and validation.
#pragma once

#include "core/codes/service_codes.h"

#include <string_view>

namespace emissor::sefaz {

struct DocumentKindFacts {
    std::string_view closingTag;   ///< the signature goes before it
    std::string_view schemaName;   ///< the version and ".xsd" follow it
    core::TNFeServiceKind service; ///< whose message version is the schema's
};

/// Raises std::out_of_range for a number that DocumentKind never gives.
const DocumentKindFacts& FactsOfKind(int kind);

namespace NotaUtil {

/// 1 note, 2 cancellation request, 3 voiding, 4 DPEC (and any text that is not recognised), 5 correction letter (and
/// any other event), 6 cancellation event, 7 to 10 the recipient's manifestations, 11 EPEC.
int DocumentKind(std::string_view xml);

} // namespace NotaUtil
} // namespace emissor::sefaz
