// Fills an NF-e document from the text of a bare note or of an nfeProc.
#pragma once

#include "core/nfe/nfe.h"
#include "core/xml/leitor.h"

namespace emissor::core {

class TNFeR {
public:
    TLeitor Leitor;
    TNFe& NFe;
    TSchema schema{};

    /// The document should be a fresh one: reading appends to its lists.
    explicit TNFeR(TNFe& document) : NFe(document) {}

    /// Reads Leitor.Arquivo. It validates nothing, and raises std::runtime_error when the text is not a whole note or
    /// a value cannot be converted.
    bool ParseXml();
};

} // namespace emissor::core
