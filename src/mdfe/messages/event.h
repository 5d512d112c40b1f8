// An event of a manifest (cancellation, closing, driver inclusion), the one-event message that carries it, and the
// authority's answer to it.
#pragma once

#include "core/codes.h"
#include "core/collection.h"
#include "core/date_time.h"
#include "core/xml/gerador.h"
#include "core/xml/leitor.h"
#include "sefaz/messages/answer.h"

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

struct TInfEvento {
    /// Set by the writer.
    std::string Id;
    core::TTipoAmbiente tpAmb{};
    /// The author's CNPJ or CPF, with or without punctuation.
    std::string CNPJ;
    /// As read from an answer; the writer takes it from the key.
    int cOrgao = 0;
    std::string chMDFe;
    core::TDateTime dhEvento;
    core::TTpEvento tpEvento = core::teCancelamento;
    int nSeqEvento = 0;
    std::string versaoEvento;
    TDetEvento detEvento;

    /// The state of the key. Raises core::EConvertError when it does not begin with two digits.
    int OrgaoCode() const;
    /// Both raise EventoException for a type that a manifest cannot have.
    std::string EventCode() const;
    std::string EventDescription() const;
    static std::string EventVersion() { return "1.00"; }
    static std::string EventCaption(core::TTpEvento type);
};

struct TRetInfEvento {
    std::string Id;
    core::TTipoAmbiente tpAmb{};
    std::string verAplic;
    int cOrgao = 0;
    int cStat = 0;
    std::string xMotivo;
    std::string chMDFe;
    core::TTpEvento tpEvento{};
    std::string xEvento;
    int nSeqEvento = 0;
    core::TDateTime dhRegEvento;
    std::string nProt;
    /// Its infEvento element as received; after a successful sending, the whole procEventoMDFe.
    std::string XML;
};

struct TInfEventoCollectionItem {
    TInfEvento InfEvento;
    TRetInfEvento RetInfEvento;
};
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

struct TRetInfEventoCollectionItem {
    TRetInfEvento RetInfEvento;
};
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
