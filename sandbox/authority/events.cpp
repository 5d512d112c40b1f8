// Registering the events of notes and manifests.
#include "sandbox/authority/services.h"

#include <fmt/core.h>

namespace emissor::sandbox {
namespace {

const std::string kCancellation = "110111";
const std::string kClosing = "110112";
const std::string kEpec = "110140";

// Holds a reference to the element, which must outlive it. The order of the members matters:
// keyField is built from ofManifest and key from keyField, and members are initialised in the
// order declared.
struct Event {
    explicit Event(const Xml& from)
        : xml(from), ofManifest(from.RootName() == "eventoMDFe"), keyField(ofManifest ? "chMDFe" : "chNFe"),
          key(from.Text(keyField)), type(from.Text("tpEvento")), sequence(from.Number("nSeqEvento")) {}

    bool IsManifestation() const { return type.starts_with("210"); }

    const Xml& xml;
    bool ofManifest;
    std::string keyField;
    std::string key;
    std::string type;
    int sequence;
};

// Lets callers treat known and unknown keys alike. For an unknown key operator[] creates the list,
// which Authorise takes over when the document is recorded.
std::vector<EventRecord>& EventsOf(Ledger& ledger, const std::string& key) {
    DocumentRecord* document = ledger.Find(key);
    return document ? document->events : ledger.unlinkedEvents[key];
}

Status Judge(const Call& call, const Event& event) {
    const std::string author = event.xml.TaxId("infEvento");
    const DocumentRecord* document = call.ledger.Find(event.key);

    if (const auto fault = call.ledger.SignatureFault(event.xml, author))
        return *fault;
    // With type 110111 and sequence 1 this is ID110111, then the key, then 01.
    if (event.xml.Attribute("infEvento", "Id") != fmt::format("ID{}{}{:02}", event.type, event.key, event.sequence))
        return Status::Of(572);
    // Type and sequence together identify an event, so a second one of the same type needs another
    // sequence. This comes before the state check, so the same cancellation sent twice gets 573
    // and not 218.
    for (const auto& earlier : EventsOf(call.ledger, event.key))
        if (earlier.type == event.type && earlier.sequence == event.sequence)
            return Status::Of(573);
    // All fourteen digits count here, while the signature check compares eight: a head office may
    // sign for a branch, but the event must name the branch as its author.
    if (!event.IsManifestation() && author != IssuerOfKey(event.key))
        return Status::Of(574);
    // Manifestations and EPEC may come before their note and are then kept under its key with 136.
    // Any other type needs the document, so after the next check the pointer is not null.
    if (!document && (event.IsManifestation() || event.type == kEpec))
        return call.verdict.value_or(Status{136, "Evento registrado, mas nao vinculado a NF-e"});
    if (!document)
        return Status::Of(494);
    if (event.IsManifestation() && author != document->recipient)
        return Status::Of(575);
    if (document->state != DocumentRecord::Authorised)
        return Status::Of(document->state == DocumentRecord::Cancelled ? 218
                          : document->state == DocumentRecord::Closed  ? 609
                                                                       : 580);
    if ((event.type == kCancellation || event.type == kClosing) &&
        event.xml.Text("detEvento/nProt") != document->protocolNumber)
        return Status::Of(222);
    return call.verdict.value_or(Status{135, event.ofManifest ? "Evento registrado e vinculado ao MDF-e"
                                                              : "Evento registrado e vinculado a NF-e"});
}

/// Registers the event unless the status refuses it, and gives its answer element.
std::string Register(const Call& call, const Event& event, const Status& status) {
    // 135, 136 and an injected 155 are kept. Any other status yields an answer without an Id and
    // leaves the ledger unchanged.
    const bool registered = status.cStat == 135 || status.cStat == 136 || status.cStat == 155;
    const std::string number = registered ? call.ledger.NextNumber(event.key) : "";
    const std::string details =
        Group(registered ? fmt::format(R"(infEvento Id="ID{}")", number) : "infEvento",
              call.Origin() + Field("cOrgao", event.xml.Text("cOrgao")) + status.Fields() +
                  Field(event.keyField, event.key) + Field("tpEvento", event.type) +
                  Field("xEvento", event.type == kEpec ? "EPEC autorizado" : event.xml.Text("descEvento")) +
                  Field("nSeqEvento", event.sequence) + Field("cOrgaoAutor", event.xml.Text("cOrgaoAutor")) +
                  Field("dhRegEvento", Now() + (event.ofManifest ? "" : kOffset)) + Field("nProt", number));
    const std::string answer =
        event.ofManifest ? call.Answer("retEventoMDFe", details) : Group(R"(retEvento versao="1.00")", details);
    if (registered) {
        EventsOf(call.ledger, event.key).push_back({event.type, event.sequence, number, event.xml.Source(), answer});
        // Judge passes a cancellation or closing only when the document is in the ledger, and the
        // dereference relies on that. The new state makes Judge refuse later events and takes a
        // manifest off the list of open ones.
        if (DocumentRecord* document = call.ledger.Find(event.key); event.type == kCancellation)
            document->state = DocumentRecord::Cancelled;
        else if (event.type == kClosing)
            document->state = DocumentRecord::Closed;
    }
    return answer;
}

const char* SchemaOf(const Event& event) {
    return event.IsManifestation()       ? "envConfRecebto_v1.00.xsd"
           : event.type == kCancellation ? "envEventoCancNFe_v1.00.xsd"
           : event.type == kEpec         ? "envEPEC_v1.00.xsd"
                                         : "envCCe_v1.00.xsd";
}

} // namespace

std::string AnswerNoteEvents(const Call& call) {
    std::string answers;
    // A refused message has none of its events looked at, and the answer carries the refusal
    // alone.
    for (const Xml& xml : call.refusal ? std::vector<Xml>() : call.message.Cut("evento")) {
        const Event event(xml);
        // Each type of event has a schema of its own, for a batch of that type alone.
        const Xml alone(call.Answer("envEvento", Field("idLote", 1) + xml.Source()));
        const bool valid = call.ledger.schemas.Accepts(alone, SchemaOf(event));
        // Each event is registered before the next is judged, so a batch that cancels a note twice
        // under one sequence gets 573 the second time. The batch as a whole is still answered with
        // 128.
        answers += Register(call, event, valid ? Judge(call, event) : Status::Of(215));
    }
    return call.Answer("retEnvEvento", Field("idLote", call.message.Text("idLote")) + call.Origin() +
                                           Field("cOrgao", call.message.Text("cOrgao")) +
                                           call.refusal.value_or(Status::Of(128)).Fields() + answers);
}

std::string AnswerManifestEvent(const Call& call) {
    const Event event(call.message);
    // The message is itself the event, so the refusal goes into the event's own answer, there
    // being no batch status to carry it.
    if (call.refusal)
        return Register(call, event, *call.refusal);
    return Register(call, event,
                    GroupPassesItsSchema(call.ledger, call.message) ? Judge(call, event) : Status::Of(215));
}

} // namespace emissor::sandbox
