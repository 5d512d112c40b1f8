#include "sefaz/documents/plain_reading.h"

#include "core/dfe_util.h"
#include "core/xml/xml_group.h"
#include "platform/files.h"
#include "platform/security/plain_xml.h"
#include "platform/security/xml_encoding.h"
#include "platform/text.h"
#include "sefaz/storage/stored_document.h"
#include "sefaz/xml_cut.h"

#include <fmt/format.h>

#include <map>
#include <set>

namespace emissor::sefaz {
namespace {

using core::XmlGroup;

constexpr std::string_view kSignatureNamespace = "http://www.w3.org/2000/09/xmldsig#";
constexpr std::string_view kSignature = "Signature";

/// The names whose every occurrence must be one that the file's structure accounts for.
struct Names {
    std::string document;
    std::string wrapper;
    std::string protocol;
    std::string signedElement;
    std::string protocolFields = "infProt";
};

/// How many elements of each name the reading holds, and how many declare a namespace: where an element's differs
/// from its parent's (platform::PlainText).
struct Census {
    std::vector<std::pair<std::string, int>> names;
    int declarations = 0;
};

/// Counted on the tags that the plain text's writer told: the text of a value is never taken for an element.
Census CensusOf(const platform::PlainDocument& plain, const Names& names) {
    Census census;
    for (const std::string* name :
         {&names.document, &names.wrapper, &names.protocol, &names.signedElement, &names.protocolFields})
        census.names.emplace_back(*name, 0);
    census.names.emplace_back(kSignature, 0);
    const std::string_view text = plain.text;
    for (std::size_t tag = 0; tag < plain.tags.size(); ++tag) {
        if (plain.partners[tag] < tag)
            continue;
        const std::string_view rest = text.substr(plain.tags[tag] + 1);
        const std::string_view name = rest.substr(0, rest.find_first_of(" >"));
        for (auto& [counted, count] : census.names)
            count += counted == name ? 1 : 0;
        census.declarations += rest.substr(name.size()).starts_with(" xmlns=\"") ? 1 : 0;
    }
    return census;
}

Names NamesOf(const DocumentFamily& family) {
    return {.document = std::string(family.names.document),
            .wrapper = std::string(family.names.proc),
            .protocol = family.Element("prot"),
            .signedElement = family.Element("inf")};
}

class Judge {
public:
    Judge(const DocumentFamily& family, Census census)
        : family_(family), census_(std::move(census)), names_(NamesOf(family)) {}

    /// The documents of the root, each with its wrapper when it has one.
    std::vector<XmlGroup> Documents(const XmlGroup& root) {
        std::vector<XmlGroup> found;
        const auto take = [&](const XmlGroup& element) {
            if (element.Name() == names_.document)
                found.push_back(Document(element));
            else if (element.Name() == names_.wrapper)
                found.push_back(Wrapper(element));
        };
        if (root.Name() == names_.document || root.Name() == names_.wrapper)
            take(root);
        else
            for (const XmlGroup& child : root.Children())
                take(child);
        CheckCounts();
        return found;
    }

private:
    [[noreturn]] void Refuse(const std::string& reason) const { family_.raise(reason); }

    XmlGroup Wrapper(const XmlGroup& wrapper) {
        int documents = 0, protocols = 0;
        for (const XmlGroup& child : wrapper.Children()) {
            if (child.Name() == names_.document && protocols == 0) {
                Document(child);
                ++documents;
            } else if (child.Name() == names_.protocol && documents == 1 && protocols == 0) {
                Protocol(child);
                ++protocols;
            } else if (child.Name() == names_.protocol) {
                Refuse(fmt::format("O elemento {} traz mais de um protocolo, ou um protocolo fora do lugar.",
                                   names_.wrapper));
            } else {
                Refuse(fmt::format("O elemento {} traz o elemento {}, que não é do leiaute.", names_.wrapper,
                                   child.Name()));
            }
        }
        if (documents != 1)
            Refuse(fmt::format("O elemento {} deve trazer um só documento {}.", names_.wrapper, names_.document));
        accounted_[names_.wrapper]++;
        return wrapper;
    }

    XmlGroup Document(const XmlGroup& document) {
        int signedElements = 0, signatures = 0;
        for (const XmlGroup& child : document.Children()) {
            if (child.Name() == names_.signedElement && signatures == 0)
                ++signedElements;
            else if (IsSignature(child))
                ++signatures;
            else
                Refuse(fmt::format("O documento {} traz o elemento {}, que não é do leiaute.", names_.document,
                                   child.Name()));
        }
        if (signedElements != 1 || signatures > 1)
            Refuse(fmt::format("O documento {} deve trazer um só elemento {} e no máximo uma assinatura.",
                               names_.document, names_.signedElement));
        accounted_[names_.document]++;
        accounted_[names_.signedElement]++;
        return document;
    }

    void Protocol(const XmlGroup& protocol) {
        const auto malformed = [&](std::string_view why) {
            Refuse(fmt::format("O protocolo {} do documento está malformado: {}.", names_.protocol, why));
        };
        int fieldGroups = 0, signatures = 0;
        for (const XmlGroup& child : protocol.Children()) {
            if (child.Name() == names_.protocolFields && signatures == 0)
                ++fieldGroups;
            else if (IsSignature(child))
                ++signatures;
            else
                malformed(fmt::format("traz o elemento {}", child.Name()));
        }
        if (fieldGroups != 1 || signatures > 1)
            malformed(fmt::format("deve trazer um só elemento {}", names_.protocolFields));
        std::set<std::string, std::less<>> fields;
        for (const XmlGroup& field : protocol.Find(names_.protocolFields).Children()) {
            if (!fields.emplace(field.Name()).second)
                malformed(fmt::format("o campo {} aparece mais de uma vez", field.Name()));
            if (!field.Children().empty())
                malformed(fmt::format("o campo {} traz outros elementos", field.Name()));
        }
        accounted_[names_.protocol]++;
        accounted_[names_.protocolFields]++;
    }

    bool IsSignature(const XmlGroup& element) {
        const bool is = element.Name() == kSignature && element.ReadAttribute("xmlns") == kSignatureNamespace;
        accounted_[std::string(kSignature)] += is ? 1 : 0;
        return is;
    }

    /// A document, protocol or signed element that the structure does not account for stands somewhere else, where
    /// some other reader could take it for the real one.
    void CheckCounts() const {
        for (const auto& [name, count] : census_.names) {
            const auto accounted = accounted_.find(name);
            if (count != (accounted == accounted_.end() ? 0 : accounted->second))
                Refuse(fmt::format("O arquivo traz um elemento {} fora do lugar que o leiaute lhe dá.", name));
        }
        // The plain text declares a namespace where an element's differs from its parent's: at the root, and on each
        // signature. An element of the signature's namespace anywhere else would be read as the field of its name.
        const auto signatures = accounted_.find(std::string(kSignature));
        if (census_.declarations != 1 + (signatures == accounted_.end() ? 0 : signatures->second))
            Refuse("O arquivo traz um elemento de outro namespace fora da assinatura digital.");
    }

    const DocumentFamily& family_;
    Census census_;
    Names names_;
    std::map<std::string, int, std::less<>> accounted_;
};

/// The placed element whose start tag begins there in the plain text.
const platform::PlainDocument::Placed*
PlacedAt(const std::vector<std::pair<std::size_t, platform::PlainDocument::Placed>>& placed, std::size_t offset) {
    for (const auto& [at, element] : placed)
        if (at == offset)
            return &element;
    return nullptr;
}

/// A document of a batch that has its namespace from the batch names it itself, so that it reads the same alone.
/// Naming it changes nothing that is signed: the namespace was in force there already.
void DeclareNamespace(std::string& element, std::string_view name, std::string_view xmlns) {
    element.insert(1 + name.size(), fmt::format(R"( xmlns="{}")", xmlns));
}

} // namespace

core::XmlGroup PlainReading(std::string_view xml, const DocumentFamily& family) {
    const std::string_view namespaces[] = {family.names.xmlns, kSignatureNamespace};
    try {
        platform::PlainDocument plain = platform::WritePlainly(platform::XmlDocument(xml), namespaces);
        return XmlGroup(std::move(plain.text), std::move(plain.tags), std::move(plain.partners));
    } catch (const platform::EXmlError& error) {
        family.raise(fmt::format("O XML não pôde ser lido: {}", error.what()));
    }
}

std::string PlainDocumentText(std::string_view xml, const DocumentFamily& family) {
    return std::string(PlainReading(xml, family).Text());
}

std::vector<LoadedDocument> ReadDocumentFile(std::string_view file, const DocumentFamily& family) {
    // A batch, a wrapper in it, and the wrapper's document: where the bytes of each document are taken from.
    constexpr int kPlacedLevels = 3;
    const std::string_view namespaces[] = {family.names.xmlns, kSignatureNamespace};
    platform::PlainDocument plain;
    try {
        plain = platform::WritePlainly(platform::XmlDocument(file, kPlacedLevels), namespaces);
    } catch (const platform::EXmlError& error) {
        family.raise(fmt::format("O XML não pôde ser lido: {}", error.what()));
    }
    std::vector<std::pair<std::size_t, platform::PlainDocument::Placed>> placed;
    for (const platform::PlainDocument::Placed& element : plain.placed)
        placed.emplace_back(plain.tags[element.tag], element);
    Judge judge(family, CensusOf(plain, NamesOf(family)));
    const XmlGroup root(std::move(plain.text), std::move(plain.tags), std::move(plain.partners));

    // The root is of the family's namespace as the parser places it; no declaration elsewhere makes it so.
    if (root.ReadAttribute("xmlns") != family.names.xmlns)
        family.raise(
            fmt::format("O elemento raiz {} do arquivo não é do namespace {}.", root.Name(), family.names.xmlns));
    const platform::PlainDocument::Placed& rootPlace = *PlacedAt(placed, 0);
    const std::vector<XmlGroup> read = judge.Documents(root);

    std::vector<LoadedDocument> documents;
    for (const XmlGroup& found : read) {
        const XmlGroup document = found.Name() == family.names.proc ? found.Find(family.names.document) : found;
        const auto* outer = PlacedAt(placed, found.Text().data() - root.Text().data());
        const auto* inner = PlacedAt(placed, document.Text().data() - root.Text().data());
        if (!outer || !inner)
            family.raise(fmt::format("O documento {} não foi encontrado no texto do arquivo.", found.Name()));
        // The stored documents are found by their names as the layout writes them.
        for (const auto* element : {outer, inner})
            if (element->prefixed)
                family.raise(fmt::format("O elemento {} está escrito com um prefixo de namespace, que o leiaute não "
                                         "usa.",
                                         element == outer ? found.Name() : document.Name()));
        LoadedDocument loaded{
            .text = std::string(file.substr(outer->bytes.begin, outer->bytes.end - outer->bytes.begin)),
            .element = std::string(file.substr(inner->bytes.begin, inner->bytes.end - inner->bytes.begin)),
            .reading = found};
        if (outer == &rootPlace) {
            const std::string_view before = file.substr(0, outer->bytes.begin);
            if (WithoutDeclaration(before).empty())
                loaded.declaration = platform::TrimmedView(before);
        } else {
            // Alone, it would lose what the batch declares.
            if (rootPlace.declaresPrefixes)
                family.raise(fmt::format("O lote {} declara prefixos de namespace, dos quais seus documentos não "
                                         "podem depender.",
                                         root.Name()));
            if (!outer->declaresDefault) {
                DeclareNamespace(loaded.text, found.Name(), family.names.xmlns);
                if (outer == inner)
                    loaded.element = loaded.text;
            }
        }
        // The key that names its files and its row is taken from the bytes; it must be the one that is read.
        const std::string key = core::DFeUtil::DigitsOnly(document.Find(family.Element("inf")).ReadAttribute("Id"));
        const std::string written = core::DFeUtil::DigitsOnly(AttributeText(loaded.element, "Id"));
        if (key != written)
            family.raise(
                fmt::format("O documento de chave {} é lido pelo analisador de XML com a chave {}.", written, key));
        documents.push_back(std::move(loaded));
    }
    return documents;
}

std::string ReadDocumentText(const std::string& path, const DocumentFamily& family) {
    try {
        return platform::DecodeXmlFile(platform::ReadFile(path));
    } catch (const platform::EXmlError& error) {
        family.raise(fmt::format("O arquivo {} não pôde ser lido: {}", path, error.what()));
    }
}

} // namespace emissor::sefaz
