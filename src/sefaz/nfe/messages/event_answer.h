// Reads the answer to a batch of events, or one registered event as it is stored.
#pragma once

#include "sefaz/messages/answer.h"
#include "sefaz/nfe/messages/event.h"

#include <cstdint>

namespace emissor::sefaz {

using TRetInfEventoCollectionItem = EventResultItem<TRetInfEvento>;
using TRetInfEventoCollection = core::Collection<TRetInfEventoCollectionItem>;

class TRetEventoNFe : public AnswerHeader {
public:
    core::TLeitor Leitor;
    std::int64_t idLote = 0;
    int cOrgao = 0;
    /// One item for each event that was answered.
    TRetInfEventoCollection retEvento;
    /// The event itself, when the text carries it.
    TInfEvento InfEvento;
    /// The procEventoNFe element, when it came in a situation answer.
    std::string XML;

    /// False when the text has neither retEnvEvento nor retEvento, or cannot be read.
    bool ParseXml();
};

} // namespace emissor::sefaz
