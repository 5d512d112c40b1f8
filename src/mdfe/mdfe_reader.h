// Reads a manifest, bare or inside its mdfeProc, into the model.
#pragma once

#include "core/xml/leitor.h"
#include "mdfe/mdfe.h"

namespace emissor::mdfe {

class TMDFeR {
public:
    /// The caller puts the text in.
    core::TLeitor Leitor;
    TMDFe& MDFe;

    explicit TMDFeR(TMDFe& document) : MDFe(document) {}

    /// Missing groups and fields leave the model's values as they were, and unknown codes give the first value of
    /// their table. Raises "Não encontrei o atributo: Id" when the text has no key, and core::EConvertError when cMDF
    /// or a paper note's number is no integer. Give it a fresh model: lists are appended to.
    bool ParseXml();
};

} // namespace emissor::mdfe
