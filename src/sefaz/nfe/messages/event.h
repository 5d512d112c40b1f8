// An event of a note (correction letter, cancellation, manifestation, EPEC), and the authority's result for it.
#pragma once

#include "core/codes.h"
#include "core/collection.h"
#include "core/currency.h"
#include "core/date_time.h"
#include "sefaz/messages/event_fields.h"

#include <stdexcept>
#include <string>

namespace emissor::sefaz {

struct EventoException : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct TDestinatario {
    /// "EX" for a recipient abroad.
    std::string UF;
    std::string CNPJCPF;
    std::string idEstrangeiro;
    std::string IE;
};

class TDetEvento {
public:
    /// As read; writing takes the description from the event's type.
    std::string descEvento;
    std::string xCorrecao;
    /// Of the note that is being cancelled.
    std::string nProt;
    std::string xJust;

    // The EPEC's summary of its note.
    int cOrgaoAutor = 0;
    core::TEventAuthorType tpAutor{};
    std::string verAplic;
    core::TDateTime dhEmi;
    core::TTipoNFe tpNF{};
    std::string IE;
    TDestinatario dest;
    core::Currency vNF;
    core::Currency vICMS;
    core::Currency vST;

    const std::string& xCondUso() const { return xCondUso_; }
    /// The empty text stands for the conditions that the law prescribes.
    void SetxCondUso(std::string value);

private:
    std::string xCondUso_;
};

struct TInfEvento : SentEventFields {
    std::string chNFe;
    /// The authorities register events of their own on a note, which have a code but no type here.
    std::string CodeAsRead;
    TDetEvento detEvento;

    /// Raises EventoException when neither cOrgao nor the key gives one.
    int OrgaoCode() const;
    /// For a type that cannot be sent from here, these two give what was read, or raise EventoException.
    std::string EventCode() const;
    std::string EventDescription() const;
    static std::string EventVersion() { return "1.00"; }
    static std::string EventCaption(core::TTpEvento type);
};

struct TRetchNFePendCollectionItem {
    std::string ChavePend;
};
using TRetchNFePendCollection = core::Collection<TRetchNFePendCollectionItem>;

/// XML is the whole procEventoNFe after a successful sending.
struct TRetInfEvento : EventResultFields {
    std::string chNFe;
    std::string CodeAsRead;
    /// The recipient's CNPJ or CPF.
    std::string CNPJDest;
    std::string emailDest;
    int cOrgaoAutor = 0;
    TRetchNFePendCollection chNFePend;
};

} // namespace emissor::sefaz
