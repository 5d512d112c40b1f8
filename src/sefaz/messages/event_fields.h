// What an event says the same way in every document's layout: the event as it was sent, and the authority's result
// for it. Each document's event derives from these and adds its key, its own fields and its details.
#pragma once

#include "core/codes.h"
#include "core/collection.h"
#include "core/date_time.h"
#include "core/xml/leitor.h"

#include <string>
#include <string_view>

namespace emissor::sefaz {

struct SentEventFields {
    /// Set by the writer.
    std::string Id;
    core::TTipoAmbiente tpAmb{};
    /// The author's CNPJ or CPF, with or without punctuation.
    std::string CNPJ;
    /// The receiving body; 0 stands for the state of the document's key.
    int cOrgao = 0;
    core::TDateTime dhEvento;
    core::TTpEvento tpEvento{};
    int nSeqEvento = 0;
    std::string versaoEvento;

    /// All but the type, the version and the details. `keyTag` names the document's key element, before which the
    /// author's CNPJ or CPF stands.
    void ReadFields(const core::XmlGroup& infEvento, std::string_view keyTag);
};

struct EventResultFields {
    std::string Id;
    core::TTipoAmbiente tpAmb{};
    std::string verAplic;
    int cOrgao = 0;
    int cStat = 0;
    std::string xMotivo;
    core::TTpEvento tpEvento{};
    std::string xEvento;
    int nSeqEvento = 0;
    core::TDateTime dhRegEvento;
    std::string nProt;
    /// Its infEvento element as received; after a successful sending, the whole processed event.
    std::string XML;

    /// All but the key and the type; the element's text is kept as it was received.
    void ReadFields(const core::XmlGroup& infEvento);
};

/// Whether the result speaks of that very event: an answer names its event by the document's key, the event's type and
/// its sequence, and its place in the answer proves nothing. The keys are compared by their digits.
bool AnswersEvent(const EventResultFields& answer, std::string_view answerKey, const SentEventFields& sent,
                  std::string_view sentKey);

/// Why a result that gives its event as registered is no proof of it, in the clerk's words; empty when it is one, or
/// when it registers nothing. A registration is the authority's protocol, fifteen digits, of the environment that the
/// event was sent to: one without it, or of the other environment, would be recorded and kept as a proof it is not.
std::string RegistrationFlaw(const EventResultFields& answer, core::TTipoAmbiente environment);

/// An event of a batch, and the authority's result for it once it was sent.
template <typename Event, typename Result>
struct EventItem {
    Event InfEvento;
    Result RetInfEvento;
};

/// One of the results that an answer holds.
template <typename Result>
struct EventResultItem {
    Result RetInfEvento;
};

} // namespace emissor::sefaz
