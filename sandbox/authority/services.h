// The authority's services. Each takes a request and gives the content of its result element.
#pragma once

#include "sandbox/authority/authority.h"
#include "sandbox/authority/call.h"

namespace emissor::sandbox {

// For notes and manifests alike.
std::string AnswerStatus(const Call& call);
std::string AnswerBatch(const Call& call);
std::string AnswerReceipt(const Call& call);
std::string AnswerSituation(const Call& call);
/// Judges a signed NFe or MDFe, records it unless it is rejected, and gives its protocol element.
std::string Authorise(const Call& call, const Xml& document);

/// Whether a manifest's modal group, or a manifest event's detail, passes the schema of its own.
bool GroupPassesItsSchema(Ledger& ledger, const Xml& document);

std::string AnswerNoteEvents(const Call& call);
std::string AnswerManifestEvent(const Call& call);
std::string AnswerNotClosed(const Call& call);

std::string AnswerVoiding(const Call& call);
std::string AnswerRegister(const Call& call);
std::string AnswerCsc(const Call& call);
std::string AnswerDpecSend(const Call& call);
std::string AnswerDpecQuery(const Call& call);

std::string AnswerAddressed(const Call& call);
std::string AnswerDownload(const Call& call);
std::string AnswerDistribution(const Call& call);
/// Gives the key of the note.
std::string IssueSupplierNote(Ledger& ledger, const SupplierNote& note);

/// The digit that ends a key, from the 43 before it.
char CheckDigit(const std::string& digits);

} // namespace emissor::sandbox
