/*
 * Reads, checks, finds and stores the documents that prove a note's cancellation, both those of
 * the event service and those of the older cancellation service. A text is parsed once, and its
 * fields and its signature are judged on that same reading; it counts only when the authority's
 * registration and the emitter's signed request agree. ReadCancellation does this without asking
 * whose certificate signed, so the paths that accept a cancellation for a given note call
 * CheckCancellationSigner afterwards. What is no cancellation gives nothing, while a cancellation
 * that lacks its proof raises through Refuse.
 */
#include "desk/operations/note_cancellations.h"

#include "core/access_key.h"
#include "core/errors.h"
#include "core/nfe/nfe.h"
#include "core/nfe/proc_nfe.h"
#include "core/proc_dfe.h"
#include "core/xml/xml_group.h"
#include "desk/operations/print_event.h"
#include "desk/rules/text.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/security/plain_xml.h"
#include "platform/security/xml_signature.h"
#include "platform/text.h"
#include "sefaz/documents/signer_check.h"
#include "sefaz/exceptions.h"
#include "sefaz/nfe/component.h"
#include "sefaz/nfe/services/situation.h"
#include "sefaz/storage/document_store.h"
#include "sefaz/xml_cut.h"

#include <fmt/format.h>

namespace emissor::desk {
namespace {

constexpr std::size_t kKeyLength = 44;
constexpr std::string_view kSignatureNamespace = "http://www.w3.org/2000/09/xmldsig#";
constexpr std::string_view kCancellationEvent = "110111";

// DigitsOnly drops other characters, so comparing its result with the key proves that there were
// none. Length and digits are settled before core::IsValidAccessKey is asked.
bool IsAccessKey(std::string_view key) {
    return key.size() == kKeyLength && DigitsOnly(key) == key && core::IsValidAccessKey(key);
}

/// The one element of that name directly inside the parent; none when it has none or several, which no answer of the
/// authority has.
core::XmlGroup OnlyChild(const core::XmlGroup& parent, std::string_view name) {
    core::XmlGroup found;
    for (const core::XmlGroup& child : parent.Children()) {
        if (child.Name() != name)
            continue;
        // A second child of the same name makes the choice ambiguous, so neither is taken; callers
        // see the same empty group as for a missing one.
        if (found)
            return {};
        found = child;
    }
    return found;
}

/// Whether the element holds exactly those children, in that order, as its layout gives them.
bool HoldsInOrder(const core::XmlGroup& parent, std::initializer_list<std::string_view> names) {
    const std::vector<core::XmlGroup> children = parent.Children();
    return std::ranges::equal(children, names,
                              [](const core::XmlGroup& child, std::string_view name) { return child.Name() == name; });
}

/// The root element of a plain text, when it has that name.
core::XmlGroup Root(const core::XmlGroup& plain, std::string_view name) {
    return plain.Name() == name ? plain : core::XmlGroup();
}

std::optional<core::TTipoAmbiente> Environment(const core::XmlGroup& group) {
    const std::string code = group.ReadText("tpAmb");
    if (code == "1")
        return core::taProducao;
    if (code == "2")
        return core::taHomologacao;
    // Any other code, or none, gives no environment instead of a default, so that a test document
    // cannot pass for a production one.
    return std::nullopt;
}

// A moment that cannot be read becomes the zero moment. It does not fail the registration here;
// ReadOldService, which depends on it, tests for zero itself.
core::TDateTime MomentOf(const core::XmlGroup& group, std::string_view tag) {
    try {
        return group.ReadDateTime(tag);
    } catch (const core::EConvertError&) {
        return {};
    }
}

// Used once a registration was recognised and its key is known, so that the message can name the
// note. It never returns, which lets the checks that call it go on without an else.
[[noreturn]] void Refuse(std::string_view key, std::string_view why) {
    throw sefaz::ENFeException(fmt::format(
        "O cancelamento da NF-e {} não conta: o arquivo não traz o pedido assinado pelo emitente ({}).", key, why));
}

/// The registration an answer of the authority holds: its status among the given ones, a protocol, a key and an
/// environment.
std::optional<CancellationFile> Registration(const core::XmlGroup& answer, std::initializer_list<int> registered,
                                             std::string_view moment) {
    const int status = core::ReadStatus(answer);
    CancellationFile file{.key = answer.ReadText("chNFe"),
                          .registration = {.reason = answer.ReadText("xMotivo"),
                                           .protocol = answer.ReadText("nProt"),
                                           .registered = MomentOf(answer, moment)}};
    const auto environment = Environment(answer);
    // A registration's number is fifteen digits, as the layout gives it; anything else registers nothing.
    const std::string& number = file.registration.protocol;
    // Failing here means "not a registered cancellation" and not an error: an answer with a status
    // outside the caller's list ends as nothing, without a refusal.
    if (std::ranges::find(registered, status) == registered.end() || number.size() != 15 ||
        DigitsOnly(number) != number || !IsAccessKey(file.key) || !environment)
        return std::nullopt;
    file.environment = *environment;
    return file;
}

/// The request that the emitter signed, in its wrapper as the layout gives it, of the answer's key and environment,
/// with the Id that its kind gives it; and the signature that holds over it. The signature is the document's first,
/// since the wrapper comes first and holds nothing before it, so that it is the one that any verifier judges.
void TakeSignedRequest(CancellationFile& file, const platform::XmlDocument& document, const core::XmlGroup& wrapper,
                       const core::XmlGroup& asked, const std::string& id) {
    const core::XmlGroup signature = OnlyChild(wrapper, "Signature");
    // The wrapper must hold the request and then its signature, with nothing else beside them, and
    // the request may carry no signature of its own. Otherwise the signature found here and the
    // one verified below could be different ones.
    if (!signature || !HoldsInOrder(wrapper, {asked.Name(), "Signature"}) ||
        signature.ReadAttribute("xmlns") != kSignatureNamespace || asked.Find("Signature"))
        Refuse(file.key, "o pedido não está assinado como o leiaute pede");
    // The answer is not covered by the emitter's signature, so key and environment are compared
    // across the two halves. Without this, a signed request for one note could be paired with the
    // registration of another.
    if (asked.ReadText("chNFe") != file.key)
        Refuse(file.key, fmt::format("o pedido é da chave {}", asked.ReadText("chNFe")));
    if (const auto own = Environment(asked); !own || *own != file.environment)
        Refuse(file.key, fmt::format("o pedido é do ambiente \"{}\", e a resposta, do ambiente {}",
                                     asked.ReadText("tpAmb"), core::TipoAmbienteToCode(file.environment)));
    if (asked.ReadAttribute("Id") != id)
        Refuse(file.key, fmt::format("o Id do pedido é \"{}\", e não {}", asked.ReadAttribute("Id"), id));
    try {
        const platform::SignedElement signedBy = platform::VerifyEnveloped(document);
        // A signature that holds proves only the element it refers to. Name and Id must therefore
        // be those of the request whose fields were read, or the fields would be unproven.
        if (signedBy.name != asked.Name() || signedBy.id != id)
            Refuse(file.key, fmt::format("a assinatura é do elemento {} de Id \"{}\"", signedBy.name, signedBy.id));
        // Set only after the signature held; CheckCancellationSigner later judges this certificate
        // against the emitter.
        file.signer = signedBy.signer;
    } catch (const platform::EXmlError& error) {
        Refuse(file.key, fmt::format("a assinatura digital não confere: {}", error.what()));
    }
}

/// An event's answer kept alone, without the request: named when it registers a cancellation.
void RefuseBareEventAnswer(const core::XmlGroup& root) {
    // Any other root becomes an empty group, whose event type does not match, so the function
    // returns quietly.
    const core::XmlGroup fields = OnlyChild(Root(root, "retEvento"), "infEvento");
    if (fields.ReadText("tpEvento") != kCancellationEvent)
        return;
    if (const auto file = Registration(fields, {135, 155}, "dhRegEvento"))
        Refuse(file->key, "só traz a resposta da Receita");
}

// Nothing is returned as long as the text does not prove to be a registered cancellation event.
// From the point where the registration is accepted, each further defect raises, so that the clerk
// learns why a file that looks right does not count.
std::optional<CancellationFile> ReadEvent(const core::XmlGroup& root, const platform::XmlDocument& document) {
    const core::XmlGroup proc = Root(root, "procEventoNFe");
    if (!proc) {
        RefuseBareEventAnswer(root);
        return std::nullopt;
    }
    const core::XmlGroup answer = OnlyChild(OnlyChild(proc, "retEvento"), "infEvento");
    if (!answer || answer.ReadText("tpEvento") != kCancellationEvent)
        return std::nullopt;
    // The answer is judged before the request, since its key is what the refusals below name and
    // what the request is compared with.
    auto file = Registration(answer, {135, 155}, "dhRegEvento");
    if (!file)
        return std::nullopt;
    const core::XmlGroup request = OnlyChild(proc, "evento");
    const core::XmlGroup asked = OnlyChild(request, "infEvento");
    if (!asked)
        Refuse(file->key, "só traz a resposta da Receita");
    // Checked on the whole document, because the signature is verified as the document's first:
    // the request has to stand before the answer.
    if (!HoldsInOrder(proc, {"evento", "retEvento"}))
        Refuse(file->key, "o pedido não vem antes da resposta, como o leiaute pede");
    if (asked.ReadText("tpEvento") != kCancellationEvent)
        Refuse(file->key, fmt::format("o pedido é do evento {}", asked.ReadText("tpEvento")));
    // One or two digits only, which keeps std::stoi below from failing and lets the Id be padded.
    // The emptiness test is needed because an empty text also equals its own digits. The answer's
    // sequence is compared as a number, so "01" answers a request of "1", and an answer without
    // one is accepted.
    const std::string sequence = asked.ReadText("nSeqEvento");
    if (sequence.empty() || sequence.size() > 2 || DigitsOnly(sequence) != sequence)
        Refuse(file->key, fmt::format("o número de sequência \"{}\" do pedido não é válido", sequence));
    // The authority answers a request by its key, type and sequence; an answer of another sequence is not this one's.
    if (const std::string answered = answer.ReadText("nSeqEvento");
        !answered.empty() &&
        (answered.size() > 2 || DigitsOnly(answered) != answered || std::stoi(answered) != std::stoi(sequence)))
        Refuse(file->key,
               fmt::format("a resposta é do número de sequência \"{}\", e o pedido, do {}", answered, sequence));
    // The sequence is padded to two digits: for sequence "1" the Id is "ID", "110111", the 44
    // digits of the key and "01", 54 characters in all. A sequence already written "01" gives the
    // same Id.
    const std::string id =
        fmt::format("ID{}{}{}", kCancellationEvent, file->key, sequence.size() == 1 ? "0" + sequence : sequence);
    TakeSignedRequest(*file, document, request, asked, id);
    try {
        // A conversion error leaves the moment at zero, so a missing and a malformed time are both
        // refused by the test that follows. The moment is needed later, as the one at which the
        // signer's certificate is judged.
        file->requested = asked.ReadDateTime("dhEvento");
    } catch (const core::EConvertError&) {
    }
    if (file->requested.IsZero())
        Refuse(file->key, "o pedido não diz quando foi feito");
    return file;
}

// Accepts the full document with request and answer, and also looks into a bare answer, which can
// only end in a refusal or in nothing.
std::optional<CancellationFile> ReadOldService(const core::XmlGroup& root, const platform::XmlDocument& document) {
    core::XmlGroup answer;
    core::XmlGroup request;
    const core::XmlGroup proc = Root(root, "procCancNFe");
    if (proc) {
        answer = OnlyChild(OnlyChild(proc, "retCancNFe"), "infCanc");
        request = OnlyChild(proc, "cancNFe");
    } else {
        // The request stays empty on this path, so a registered answer is refused below for
        // lacking it, instead of being passed over in silence.
        answer = OnlyChild(Root(root, "retCancNFe"), "infCanc");
    }
    if (!answer)
        return std::nullopt;
    auto file = Registration(answer, {101, 151}, "dhRecbto");
    if (!file)
        return std::nullopt;
    file->service = CancellationFile::Service::Old;
    const core::XmlGroup asked = OnlyChild(request, "infCanc");
    if (!asked)
        Refuse(file->key, "só traz a resposta da Receita");
    if (!HoldsInOrder(proc, {"cancNFe", "retCancNFe"}))
        Refuse(file->key, "o pedido não vem antes da resposta, como o leiaute pede");
    // In this service the Id is just "ID" and the key, 46 characters, with no event code or
    // sequence.
    TakeSignedRequest(*file, document, request, asked, "ID" + file->key);
    // The request of this service tells no time: its certificate is judged when the authority received it.
    file->requested = file->registration.registered;
    if (file->requested.IsZero())
        Refuse(file->key, "a resposta não diz quando o pedido foi recebido");
    return file;
}

// The order is the order of preference: the event service's files come first, then the two names
// of the older service. StoredCancellation takes the first that passes.
std::vector<std::string> StoredCandidates(const sefaz::TNFeComponent& component, const std::string& key) {
    const std::string folder = component.Configuracoes.Geral.GetPathSalvar();
    std::vector<std::string> candidates = StoredEventFiles(component, key, "110111 NS:1");
    for (const char* ending : {"-procCancNFe.xml", "-retCancNFe.xml"})
        candidates.push_back(platform::JoinPath(folder, key + ending));
    return candidates;
}

} // namespace

// There are three outcomes: nothing when the text is not XML or registers no cancellation, an
// ENFeException when the registration lacks a valid signed request, and otherwise the
// cancellation. The last still says nothing about whether the signer is the note's emitter; the
// caller has to check that.
std::optional<CancellationFile> ReadCancellation(std::string_view text) {
    // Read as the parser reads it, as a note is: namespaces resolved, fields at their places, names with their case;
    // and the signature judged on that same reading.
    std::optional<platform::XmlDocument> document;
    std::string plain;
    try {
        document.emplace(text);
        const std::string_view namespaces[] = {core::kNFeNamespace, kSignatureNamespace};
        plain = platform::PlainText(*document, namespaces);
    } catch (const platform::EXmlError&) {
        return std::nullopt;
    }
    const core::XmlGroup root(plain, core::XmlGroup::Reading::Plain);
    auto file = ReadEvent(root, *document);
    // The older layout is tried only when the event reading gave nothing; a refusal there has
    // already left by exception.
    if (!file)
        file = ReadOldService(root, *document);
    // The text is kept exactly as it came, not the plain reading, since StoreCancellation writes
    // it to disk and the signature must still hold there.
    if (file)
        file->text = std::string(text);
    return file;
}

void CheckCancellationSigner(const CancellationFile& cancellation, const std::string& emitter,
                             const std::string& trustedRoots) {
    try {
        // The certificate is judged at the moment of the request and not at today's date, so that
        // a stored cancellation does not stop counting once the certificate expires.
        sefaz::CheckSigner({.certificate = cancellation.signer, .emitter = emitter, .issued = cancellation.requested},
                           trustedRoots, cancellation.key, sefaz::Raise<sefaz::ENFeException>);
    } catch (const sefaz::ENFeException& error) {
        // Raised anew through Refuse, so that a signer problem reads like the other refusals and
        // names the note.
        Refuse(cancellation.key, error.what());
    }
}

// Sorts a folder's files into cancellations by key and refusals with their reason. One key may
// have several files, and all of them are kept. Signers are not checked here, as the notes and
// their emitters are not known yet.
FolderCancellations CancellationsIn(const std::string& folder, bool (*passes)(const std::string& name)) {
    FolderCancellations found;
    for (const std::string& name : platform::ListFiles(folder)) {
        if (!platform::ToLower(name).ends_with(".xml") || !passes(name))
            continue;
        const std::string path = platform::JoinPath(folder, name);
        std::string text;
        try {
            text = sefaz::ReadStoredText(path);
        } catch (const std::exception&) {
            // A file that cannot be read is skipped without being listed, so that one bad file
            // does not end the scan.
            continue;
        }
        try {
            if (auto cancellation = ReadCancellation(text)) {
                // Set before the move on the next line, which hands the whole cancellation over to
                // the map.
                cancellation->path = path;
                found.byKey[cancellation->key].push_back(std::move(*cancellation));
            }
        } catch (const sefaz::ENFeException& refusal) {
            found.refused.emplace_back(path, refusal.what());
        }
    }
    return found;
}

std::string StoredCancellationFile(const sefaz::TNFeComponent& component, const CancellationFile& cancellation) {
    const std::string folder = component.Configuracoes.Geral.GetPathSalvar();
    // Takes the last of the names that StoredEventFiles gives, and so relies on that list never
    // being empty.
    if (cancellation.service == CancellationFile::Service::Event)
        return StoredEventFiles(component, cancellation.key, "110111 NS:1").back();
    return platform::JoinPath(folder, cancellation.key + "-procCancNFe.xml");
}

std::optional<CancellationFile> StoredCancellation(const sefaz::TNFeComponent& component, const core::TNFe& nfe,
                                                   const SavedFilter& saved, const TellRefusal& tell) {
    // The note's Id carries letters before the key, and only its digits are compared. A note
    // without a valid key has no stored cancellation.
    const std::string key = DigitsOnly(nfe.infNFe.ID);
    if (!IsAccessKey(key))
        return std::nullopt;
    // The first file that passes wins. The filter is asked before the disk is, and a file of
    // another key or environment is passed over silently, while one that fails its proof is told
    // and the search goes on.
    for (const std::string& candidate : StoredCandidates(component, key)) {
        if (!saved(candidate) || !platform::FileExists(candidate))
            continue;
        try {
            auto cancellation = ReadCancellation(sefaz::ReadStoredText(candidate));
            if (!cancellation || cancellation->key != key || cancellation->environment != nfe.Ide.tpAmb)
                continue;
            CheckCancellationSigner(*cancellation, DigitsOnly(nfe.Emit.CNPJCPF),
                                    component.Configuracoes.Certificados.TrustedRoots);
            cancellation->path = candidate;
            return cancellation;
        } catch (const sefaz::ENFeException& refusal) {
            // Kept where it is: what the desk did not store may be the clerk's only copy.
            tell(candidate, refusal.what());
        }
    }
    return std::nullopt;
}

void StoreCancellation(const sefaz::TNFeComponent& component, const core::TNFe& nfe,
                       const CancellationFile& cancellation) {
    // The event service's store would take another answer to the same signed request in place of the one it keeps.
    const auto kept = StoredCancellation(
        component, nfe, [](const std::string& path) { return platform::FileExists(path); },
        [](const std::string&, const std::string&) {});
    // The same protocol makes the call a harmless repeat that writes nothing; a different one
    // raises. Refused files are not told here, as the lambda above ignores them, and they do not
    // count as kept.
    if (kept) {
        if (kept->registration.protocol != cancellation.registration.protocol)
            throw sefaz::ENFeException(fmt::format("A pasta de documentos já guarda outro cancelamento da NF-e {}, de "
                                                   "protocolo {}, que fica como está.",
                                                   cancellation.key, kept->registration.protocol));
        // The same registration, kept as it came before.
        return;
    }
    // Kind and file name both follow from the service, here and in StoredCancellationFile; change
    // the two together.
    const sefaz::StoredKind& kind =
        cancellation.service == CancellationFile::Service::Event ? sefaz::kStoredNFeEvent : sefaz::kStoredCancellation;
    const sefaz::DocumentStore store(kind, sefaz::Raise<sefaz::ENFeException>);
    // A false result means that the place is taken by another document, which stays, so the caller
    // must not believe its own was stored.
    if (!store.Save(StoredCancellationFile(component, cancellation), cancellation.text))
        throw sefaz::ENFeException(fmt::format(
            "A pasta de documentos já guarda outro cancelamento da NF-e {}, que fica como está.", cancellation.key));
}

// Looks through the events of a situation answer for the cancellation with the given protocol, and
// returns it as text ready to be stored. Each candidate is rebuilt as a document and goes through
// the same reading and signer check as a file would.
CancellationFile AnsweredCancellation(const sefaz::TNFeConsulta& query, const core::TNFe& nfe,
                                      const std::string& protocol, const std::string& trustedRoots) {
    const std::string key = DigitsOnly(nfe.infNFe.ID);
    std::optional<sefaz::ENFeException> refused;
    for (const auto& item : query.procEventoNFe) {
        // The answer's events take their namespace from the answer's root; stored alone, each is written as the event
        // service writes its own: the signed request as it came, then the registration.
        const std::string_view event = item.RetEventoNFe.XML;
        const auto request = sefaz::FindElement(event, "evento");
        const auto registration = sefaz::FindElement(event, "retEvento");
        // Without both halves there is nothing to prove, so the event is left out; if no other
        // fits, the last exception tells it.
        if (!request || !registration)
            continue;
        const std::string text =
            fmt::format("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<procEventoNFe versao=\"{}\" xmlns=\"{}\">\r\n"
                        "{}\r\n{}\r\n</procEventoNFe>\r\n",
                        sefaz::AttributeText(event, "versao"), core::kNFeNamespace, request->text, registration->text);
        try {
            auto cancellation = ReadCancellation(text);
            // Other events of the note, or another cancellation protocol, are no error here: the
            // search just moves on.
            if (!cancellation || cancellation->key != key || cancellation->environment != nfe.Ide.tpAmb ||
                cancellation->registration.protocol != protocol)
                continue;
            CheckCancellationSigner(*cancellation, DigitsOnly(nfe.Emit.CNPJCPF), trustedRoots);
            return std::move(*cancellation);
        } catch (const sefaz::ENFeException& refusal) {
            // Remembered instead of thrown, since a later event may still be the right one. When
            // none is, the latest refusal is raised, as it says more than the general message
            // below.
            refused = refusal;
        }
    }
    if (refused)
        throw *refused;
    throw sefaz::ENFeException(fmt::format("O cancelamento da NF-e {} que a Receita registrou não fica guardado: a "
                                           "resposta não traz o pedido assinado pelo emitente.",
                                           key));
}

} // namespace emissor::desk
