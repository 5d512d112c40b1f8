/*
 * Finds service addresses, formats access keys, and validates and signs manifests and events.
 * DocumentKind recognises a text by searching for its tags, and its number selects the row of
 * kKinds that gives ValidateDocument a schema and SignXml a closing tag. ValidateXml runs
 * ValidateDocument and then ValidateDetailGroup, which judges the modal or event group cut out as
 * a document of its own. The functions share constant tables and keep no state between calls.
 */
#include "mdfe/mdfe_util.h"

#include "core/digits.h"
#include "core/states.h"
#include "core/xml/xml_text.h"
#include "mdfe/exception.h"
#include "mdfe/proc_mdfe.h"
#include "platform/text.h"
#include "sefaz/signing.h"
#include "sefaz/validation.h"

#include <fmt/format.h>

#include <array>

namespace emissor::mdfe {
namespace {

constexpr auto npos = std::string_view::npos;
constexpr std::string_view kNoAddress = "URL não disponível para o Estado solicitado.";

struct KindFacts {
    std::string_view closingTag; ///< the signature goes before it
    std::string_view schemaName;
};

/// By the kind that DocumentKind gives, from 1.
constexpr auto kKinds = std::to_array<KindFacts>({
    {"</MDFe>", "mdfe_v"},
    {"</eventoMDFe>", "eventoMDFe_v"},
    {"</eventoMDFe>", "eventoMDFe_v"},
    {"</eventoMDFe>", "eventoMDFe_v"},
    {"", ""},
});

// The name is used twice: as the tag sought in the text and as the root element of the document
// built from that group.
struct DetailGroup {
    std::string_view name;
    std::string_view schemaName;
};

/// In the order in which they are sought: the first that the text holds is the one judged.
constexpr DetailGroup kDetailGroups[] = {
    {"aereo", "mdfeModalAereo_v"},     {"aquav", "mdfeModalAquaviario_v"},
    {"duto", "mdfeModalDutoviario_v"}, {"ferrov", "mdfeModalFerroviario_v"},
    {"rodo", "mdfeModalRodoviario_v"}, {"evEncMDFe", "evEncMDFe_v"},
    {"evCancMDFe", "evCancMDFe_v"},    {"evIncCondutorMDFe", "evIncCondutorMDFe_v"},
};

// Indexed by the numeric value of TMDFeServiceKind, so the order has to follow that enumeration.
// ServiceURL refuses a kind beyond the last row.
constexpr std::string_view kServicePaths[] = {
    "/ws/MDFerecepcao/MDFeRecepcao.asmx",
    "/ws/MDFeRetRecepcao/MDFeRetRecepcao.asmx",
    "/ws/MDFeConsulta/MDFeConsulta.asmx",
    "/ws/MDFeStatusServico/MDFeStatusServico.asmx",
    "/ws/MDFeRecepcaoEvento/MDFeRecepcaoEvento.asmx",
    "/ws/MDFeConsNaoEnc/MDFeConsNaoEnc.asmx",
};

// Joins name, layout and extension: with layout 1.00, mdfe_v gives mdfe_v1.00.xsd. An empty name
// gives an empty result instead of a bare layout number.
std::string SchemaFile(std::string_view name) {
    return name.empty() ? std::string() : fmt::format("{}{}.xsd", name, kMDFeLayout);
}

bool HasEmissionFormAddresses(int code) {
    return code == 1 || code == 2 || code == 4 || code == 5;
}

} // namespace

// The manifest's group is sought first, so a text that holds both groups counts as a manifest.
// When asked for, position receives the offset of the group found, or 0 when there is neither.
int MDFeUtil::DocumentKind(std::string_view xml, std::size_t* position) {
    const auto at = [position](std::size_t found) {
        if (position)
            *position = found;
    };
    if (const auto found = xml.find("<infMDFe"); found != npos) {
        at(found);
        return 1;
    }
    const auto event = xml.find("<infEvento");
    if (event == npos) {
        at(0);
        return 1;
    }
    at(event);
    const std::string type = platform::Trim(core::TextBetween(xml, "<tpEvento>", "</tpEvento>"));
    return type == "110111" ? 2 : type == "110112" ? 3 : type == "110114" ? 4 : 5;
}

std::string MDFeUtil::ServiceURL(const sefaz::InstallationSettings& installation, int stateCode, int environmentCode,
                                 int emissionFormCode, TMDFeServiceKind kind, const sefaz::LogSink& log) {
    // The cast is unsigned, so a negative kind turns into a huge index and fails the same bound
    // check as one that is too large.
    const auto index = static_cast<std::size_t>(kind);
    if (!HasEmissionFormAddresses(emissionFormCode) || !core::IsValidUFCode(stateCode) ||
        index >= std::size(kServicePaths))
        throw std::runtime_error(std::string(kNoAddress));
    // Only environment 1 selects MDFE-P; every other value, 0 included, goes to MDFE-H.
    const std::string url = installation.URLOf(environmentCode == 1 ? "MDFE-P" : "MDFE-H", kServicePaths[index], log);
    if (url.empty())
        throw std::runtime_error(std::string(kNoAddress));
    return url;
}

// Works on the digits alone and takes no more than 44 of them. A shorter key is not refused: its
// missing parts come out empty while the separators remain.
std::string MDFeUtil::FormatAccessKey(std::string_view key, bool punctuated) {
    const std::string digits = core::KeepDigits(key);
    const auto part = [&digits](std::size_t from, std::size_t size) {
        // Without this test, substr would throw std::out_of_range as soon as a part began beyond
        // the end of a short key.
        return from < digits.size() ? digits.substr(from, size) : std::string();
    };
    if (!punctuated) {
        std::string groups;
        // Always makes eleven groups with ten spaces between them: 123456 becomes "1234 56"
        // followed by nine spaces.
        for (std::size_t from = 0; from < 44; from += 4)
            groups += (from ? " " : "") + part(from, 4);
        return groups;
    }
    // The 18 sizes add up to 44, and the 17 separators stand between the parts, so both tables
    // must change together. A key that begins 35240112345678 prints as 35-24/01-12.345.678/ and so
    // on.
    static constexpr std::size_t kSizes[] = {2, 2, 2, 2, 3, 3, 4, 2, 2, 3, 3, 3, 3, 1, 2, 3, 3, 1};
    static constexpr std::string_view kSeparators[] = {"-", "/", "-", ".", ".", "/", "-", "-", "-",
                                                       "-", ".", ".", "-", "-", ".", ".", "-"};
    std::string text;
    std::size_t from = 0;
    // The offset grows by the size of the part just written before i moves on. The other order
    // would skip the first size and read past the table at the end.
    for (std::size_t i = 0; i < std::size(kSizes); from += kSizes[i], ++i)
        text += part(from, kSizes[i]) + (i < std::size(kSeparators) ? std::string(kSeparators[i]) : "");
    return text;
}

int MDFeUtil::StateCodeOfUF(std::string_view sigla) {
    for (const core::State& state : core::kStates)
        if (state.sigla == sigla)
            return state.code;
    return -1;
}

bool MDFeUtil::ValidateXml(std::string_view xml, std::string& message, std::string_view schemaFolder) {
    message.clear();
    if (!ValidateDocument(xml, message, schemaFolder))
        return false;
    // Drops anything the first check left, so that the message belongs to the second check alone.
    message.clear();
    return ValidateDetailGroup(xml, message, schemaFolder);
}

bool MDFeUtil::ValidateDocument(std::string_view xml, std::string& message, std::string_view schemaFolder) {
    // Kinds count from 1 and the table from 0.
    const KindFacts& kind = kKinds.at(DocumentKind(xml) - 1);
    return sefaz::ValidateAgainstSchema(xml, message, schemaFolder, SchemaFile(kind.schemaName),
                                        sefaz::Raise<std::runtime_error>);
}

bool MDFeUtil::ValidateDetailGroup(std::string_view xml, std::string& message, std::string_view schemaFolder) {
    for (const DetailGroup& group : kDetailGroups) {
        // Matches the tag without attributes only. A group whose closing tag does not follow is
        // passed over, and the next name is tried.
        const std::string start = fmt::format("<{}>", group.name);
        const std::string end = fmt::format("</{}>", group.name);
        const auto from = xml.find(start);
        const auto to = from == npos ? npos : xml.find(end, from);
        if (to == npos)
            continue;
        // Once cut out, the group no longer inherits the namespace declared on an outer element,
        // so its start tag is rebuilt with the namespace and a declaration is put before it. Its
        // content is copied unchanged.
        const std::string alone =
            fmt::format(R"(<?xml version="1.0" encoding="UTF-8" ?><{} xmlns="{}">{}{})", group.name, kMDFeNamespace,
                        xml.substr(from + start.size(), to - from - start.size()), end);
        return sefaz::ValidateAgainstSchema(alone, message, schemaFolder, SchemaFile(group.schemaName),
                                            sefaz::Raise<std::runtime_error>);
    }
    throw std::runtime_error("Modal não encontrado no XML.");
}

std::string MDFeUtil::SignXml(std::string_view xml, const platform::Certificate& certificate) {
    return sefaz::SignDocument(xml, kKinds.at(DocumentKind(xml) - 1).closingTag, certificate,
                               sefaz::Raise<EMDFeException>, "Falha ao setar assinatura.");
}

} // namespace emissor::mdfe
