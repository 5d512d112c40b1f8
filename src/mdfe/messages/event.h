// An event of a manifest (cancellation, closing, driver inclusion), the one-event message that carries it, and the
// authority's answer to it.
#pragma once

#include "core/codes.h"
#include "core/collection.h"
#include "core/date_time.h"
#include "core/xml/gerador.h"
#include "core/xml/leitor.h"
#include "sefaz/messages/answer.h"
#include "sefaz/messages/event_fields.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace emissor::mdfe {

struct EventoException : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct TDetEvento {
    std::string descEvento;
    /// The manifest's protocol, for a cancellation or a closing.
    std::string nProt;
    core::TDateTime dtEnc;
    /// Where the trip ended.
    int cUF = 0;
    int cMun = 0;
    std::string xJust;
    /// The driver who joins the trip.
    std::string xNome;
    std::string CPF;
};

/// The writer takes cOrgao from the key, whatever was read.
struct TInfEvento : sefaz::SentEventFields {
    std::string chMDFe;
    TDetEvento detEvento;

    TInfEvento() { tpEvento = core::teCancelamento; }

    /// The state of the key. Raises core::EConvertError when it does not begin with two digits.
    int OrgaoCode() const;
    /// Both raise EventoException for a type that a manifest cannot have.
    std::string EventCode() const;
    std::string EventDescription() const;
    static std::string EventVersion() { return "1.00"; }
    static std::string EventCaption(core::TTpEvento type);
};

/// XML is the whole procEventoMDFe after a successful sending.
struct TRetInfEvento : sefaz::EventResultFields {
    std::string chMDFe;
};

using TInfEventoCollectionItem = sefaz::EventItem<TInfEvento, TRetInfEvento>;
using TInfEventoCollection = core::Collection<TInfEventoCollectionItem>;

/// The manifest's layout has no batch: the message is one eventoMDFe.
class TEventoMDFe {
public:
    core::TGerador Gerador;
    /// Names the sending, and is never written into the event.
    std::int64_t idLote = 0;
    TInfEventoCollection Evento;

    /// Writes the first event, and sets its Id. Bad data becomes alerts, and the result says whether there is none.
    /// Raises std::out_of_range without an event, and EventoException for a type that a manifest cannot have.
    bool BuildXml();
};

using TRetInfEventoCollectionItem = sefaz::EventResultItem<TRetInfEvento>;
using TRetInfEventoCollection = core::Collection<TRetInfEventoCollectionItem>;

/// Reads a retEventoMDFe, or a procEventoMDFe with the event as it was sent.
class TRetEventoMDFe : public sefaz::AnswerHeader {
public:
    core::TLeitor Leitor;
    std::int64_t idLote = 0;
    int cOrgao = 0;
    /// The event as sent, when the text holds it.
    TInfEvento InfEvento;
    /// Holds one empty item when the answer has no result, so that the first can always be read.
    TRetInfEventoCollection retEvento;
    std::string XML;

    /// False when the text holds no answer, or reading raises. What was read stays.
    bool ParseXml();
};

} // namespace emissor::mdfe
