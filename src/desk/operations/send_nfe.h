// The send of a note made from an order, and the bookkeeping once the authority has authorised it.
#pragma once

#include "desk/data/database.h"
#include "desk/rules/sale.h"
#include "sefaz/nfe/component.h"

#include <optional>

class QWidget;

namespace emissor::desk {

struct OrderNote {
    /// Its current row is the order, with the recipient's columns.
    const DataSet& order;
    const DataSet& items;
    /// The rows of EMITENTE_NFE, of which the one with the legal name issues the note.
    const DataSet& emitters;
    std::string legalName;
    IssueChoices choices;
};

/// Makes the note in the component, in place of any other, and sends it as batch 0 without printing it. False, once
/// the user has been told, when no emitter has that legal name. A note that is not authorised raises, and so does
/// every other failure of the send; the note then stays in the component.
bool BuildNFeFromOrder(sefaz::TNFeComponent& component, const OrderNote& note, QWidget* parent);

struct AuthorisedNFe {
    TQorIBDatabase& database;
    std::string legalName;
    /// The order that the note invoices; a complementary note has none.
    std::optional<std::int64_t> order;
};

/// For the component's authorised note: records its row, makes its number the firm's last and the order's, and prints
/// it. Each step is tried even when the one before failed, since the note exists at the authority whatever happens
/// here; every failure is told to the user, with the note's key, and none is raised. True when all went well.
bool FinishAuthorisedNFe(sefaz::TNFeComponent& component, const AuthorisedNFe& note, QWidget* parent);

/// The whole issue: BuildNFeFromOrder while `window` takes no input, then FinishAuthorisedNFe when the authority
/// authorised the note, even if the send failed afterwards, as when its stored document could not be written; that
/// failure then goes to the desk's exception handler. True when the note was authorised. Leaves the component empty.
/// A failure before the authorisation raises; a missing emitter is told as "Erro no envio da NF-e".
bool IssueOrderNFe(sefaz::TNFeComponent& component, const OrderNote& note, const AuthorisedNFe& bookkeeping,
                   QWidget* window, QWidget* parent);

} // namespace emissor::desk
