// A batch of events: writes the envEvento message, and takes stored events back in.
#pragma once

#include "core/xml/gerador.h"
#include "sefaz/nfe/messages/event.h"

#include <cstdint>

namespace emissor::sefaz {

using TInfEventoCollectionItem = EventItem<TInfEvento, TRetInfEvento>;
using TInfEventoCollection = core::Collection<TInfEventoCollectionItem>;

class TEventoNFe {
public:
    core::TGerador Gerador;
    std::int64_t idLote = 0;
    TInfEventoCollection Evento;
    std::string Versao;

    /// Sets each event's Id. Bad data becomes alerts, and the result says whether there is none; an event without a
    /// receiving body or of a type that cannot be sent raises EventoException.
    bool BuildXml();

    /// Both append one item from a procEventoNFe, and are false when it holds no result.
    bool LoadEventFile(const std::string& fileName);
    bool LoadEventText(const std::string& text);

    /// The events as they are printed: each that the authority registered read back from its procEventoNFe, as it is
    /// stored and as it is printed from the stored file later; any other as it stands.
    TEventoNFe AsRegistered() const;
};

/// Holds a batch of correction letters for a caller. They are sent as TEventoNFe.
struct TCCeNFe {
    core::TGerador Gerador;
    std::int64_t idLote = 0;
    TInfEventoCollection Evento;
    std::string Versao;
};

} // namespace emissor::sefaz
