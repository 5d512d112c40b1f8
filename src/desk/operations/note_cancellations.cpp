#include "desk/operations/note_cancellations.h"

#include "core/access_key.h"
#include "core/errors.h"
#include "core/nfe/proc_nfe.h"
#include "core/xml/xml_group.h"
#include "desk/operations/print_event.h"
#include "desk/rules/text.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/security/plain_xml.h"
#include "platform/text.h"
#include "sefaz/exceptions.h"
#include "sefaz/nfe/component.h"
#include "sefaz/storage/document_store.h"

#include <fmt/format.h>

namespace emissor::desk {
namespace {

constexpr std::size_t kKeyLength = 44;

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
        if (found)
            return {};
        found = child;
    }
    return found;
}

/// The root element of a plain text, when it has that name.
core::XmlGroup Root(const core::XmlGroup& plain, std::string_view name) {
    return plain.Name() == name ? plain : core::XmlGroup();
}

std::optional<core::TTipoAmbiente> Environment(const core::XmlGroup& answer) {
    const std::string code = answer.ReadText("tpAmb");
    if (code == "1")
        return core::taProducao;
    if (code == "2")
        return core::taHomologacao;
    return std::nullopt;
}

core::TDateTime MomentOf(const core::XmlGroup& answer, std::string_view tag) {
    try {
        return answer.ReadDateTime(tag);
    } catch (const core::EConvertError&) {
        // The registration stands even when its time cannot be read.
        return {};
    }
}

/// The registration an answer of the authority holds: its status among the given ones, a protocol and a key.
std::optional<CancellationFile> Registration(const core::XmlGroup& answer, std::initializer_list<int> registered,
                                             std::string_view moment) {
    const int status = answer.ReadInteger("cStat");
    CancellationFile file{.key = answer.ReadText("chNFe"),
                          .registration = {.reason = answer.ReadText("xMotivo"),
                                           .protocol = answer.ReadText("nProt"),
                                           .registered = MomentOf(answer, moment)}};
    const auto environment = Environment(answer);
    if (std::ranges::find(registered, status) == registered.end() || file.registration.protocol.empty() ||
        !IsAccessKey(file.key) || !environment)
        return std::nullopt;
    file.environment = *environment;
    return file;
}

/// The request's own environment, when it names one, is the answer's.
bool SameEnvironment(const core::XmlGroup& asked, const core::XmlGroup& answer) {
    const std::string own = asked.ReadText("tpAmb");
    return own.empty() || own == answer.ReadText("tpAmb");
}

std::optional<CancellationFile> ReadEvent(const core::XmlGroup& text) {
    const core::XmlGroup proc = Root(text, "procEventoNFe");
    const core::XmlGroup asked = OnlyChild(OnlyChild(proc, "evento"), "infEvento");
    const core::XmlGroup answer = OnlyChild(OnlyChild(proc, "retEvento"), "infEvento");
    if (!asked || !answer || asked.ReadText("tpEvento") != "110111" || answer.ReadText("tpEvento") != "110111")
        return std::nullopt;
    auto file = Registration(answer, {135, 155}, "dhRegEvento");
    if (!file || asked.ReadText("chNFe") != file->key || !SameEnvironment(asked, answer))
        return std::nullopt;
    return file;
}

std::optional<CancellationFile> ReadOldService(const core::XmlGroup& text) {
    core::XmlGroup answer;
    core::XmlGroup asked;
    if (const core::XmlGroup proc = Root(text, "procCancNFe")) {
        asked = OnlyChild(OnlyChild(proc, "cancNFe"), "infCanc");
        answer = OnlyChild(OnlyChild(proc, "retCancNFe"), "infCanc");
        if (!asked)
            return std::nullopt;
    } else {
        answer = OnlyChild(Root(text, "retCancNFe"), "infCanc");
    }
    if (!answer)
        return std::nullopt;
    auto file = Registration(answer, {101, 151}, "dhRecbto");
    if (!file || (asked && (asked.ReadText("chNFe") != file->key || !SameEnvironment(asked, answer))))
        return std::nullopt;
    file->service = CancellationFile::Service::Old;
    return file;
}

bool HasProcedure(const CancellationFile& cancellation) {
    return cancellation.text.find("procCancNFe") != std::string::npos;
}

} // namespace

std::optional<CancellationFile> ReadCancellation(std::string_view text) {
    // Read as the parser reads it, as a note is: namespaces resolved, fields at their places, names with their case.
    std::string plain;
    try {
        const std::string_view namespaces[] = {core::kNFeNamespace, "http://www.w3.org/2000/09/xmldsig#"};
        plain = platform::PlainText(platform::XmlDocument(text), namespaces);
    } catch (const platform::EXmlError&) {
        return std::nullopt;
    }
    const core::XmlGroup root(plain, core::XmlGroup::Reading::Plain);
    auto file = ReadEvent(root);
    if (!file)
        file = ReadOldService(root);
    if (file)
        file->text = std::string(text);
    return file;
}

std::map<std::string, CancellationFile> CancellationsIn(const std::string& folder,
                                                        bool (*passes)(const std::string& name)) {
    std::map<std::string, CancellationFile> found;
    for (const std::string& name : platform::ListFiles(folder)) {
        if (!platform::ToLower(name).ends_with(".xml") || !passes(name))
            continue;
        std::string text;
        try {
            text = sefaz::ReadStoredText(platform::JoinPath(folder, name));
        } catch (const std::exception&) {
            continue;
        }
        if (auto cancellation = ReadCancellation(text))
            found.try_emplace(cancellation->key, std::move(*cancellation));
    }
    return found;
}

std::string StoredCancellationFile(const sefaz::TNFeComponent& component, const CancellationFile& cancellation) {
    const std::string folder = component.Configuracoes.Geral.GetPathSalvar();
    if (cancellation.service == CancellationFile::Service::Event)
        return StoredEventFiles(component, cancellation.key, "110111 NS:1").back();
    return platform::JoinPath(folder,
                              cancellation.key + (HasProcedure(cancellation) ? "-procCancNFe.xml" : "-retCancNFe.xml"));
}

void StoreCancellation(const sefaz::TNFeComponent& component, const CancellationFile& cancellation) {
    const sefaz::StoredKind& kind = cancellation.service == CancellationFile::Service::Event ? sefaz::kStoredNFeEvent
                                    : HasProcedure(cancellation) ? sefaz::kStoredCancellation
                                                                 : sefaz::kStoredCancellationAnswer;
    const sefaz::DocumentStore store(kind, sefaz::Raise<sefaz::ENFeException>);
    const std::string path = StoredCancellationFile(component, cancellation);
    if (!store.Save(path, cancellation.text))
        throw sefaz::ENFeException(fmt::format(
            "A pasta de documentos já guarda outro cancelamento da NF-e {}, que fica como está.", cancellation.key));
}

std::optional<CancellationFile> StoredCancellation(const sefaz::TNFeComponent& component, const std::string& key,
                                                   core::TTipoAmbiente environment,
                                                   const std::function<bool(const std::string& path)>& saved) {
    if (!IsAccessKey(key))
        return std::nullopt;
    const std::string folder = component.Configuracoes.Geral.GetPathSalvar();
    std::vector<std::string> candidates = StoredEventFiles(component, key, "110111 NS:1");
    for (const char* ending : {"-procCancNFe.xml", "-retCancNFe.xml"})
        candidates.push_back(platform::JoinPath(folder, key + ending));
    for (const std::string& candidate : candidates) {
        if (!saved(candidate) || !platform::FileExists(candidate))
            continue;
        auto cancellation = ReadCancellation(sefaz::ReadStoredText(candidate));
        if (cancellation && cancellation->key == key && cancellation->environment == environment)
            return cancellation;
    }
    return std::nullopt;
}

} // namespace emissor::desk
