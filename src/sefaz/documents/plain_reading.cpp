#include "sefaz/documents/plain_reading.h"

#include "core/dfe_util.h"
#include "core/xml/xml_group.h"
#include "platform/security/plain_xml.h"
#include "platform/text.h"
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

class Judge {
public:
    Judge(const DocumentFamily& family, std::string_view plain)
        : family_(family), plain_(plain), names_{.document = std::string(family.names.document),
                                                 .wrapper = std::string(family.names.proc),
                                                 .protocol = family.Element("prot"),
                                                 .signedElement = family.Element("inf")} {}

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
        const std::string signature(kSignature);
        for (const std::string* name : {&names_.document, &names_.wrapper, &names_.protocol, &names_.signedElement,
                                        &names_.protocolFields, &signature}) {
            int count = 0;
            for (std::size_t at = plain_.find("<" + *name); at != std::string_view::npos;
                 at = plain_.find("<" + *name, at + 1)) {
                const char next = at + 1 + name->size() < plain_.size() ? plain_[at + 1 + name->size()] : '\0';
                count += next == '>' || next == ' ' ? 1 : 0;
            }
            const auto accounted = accounted_.find(*name);
            if (count != (accounted == accounted_.end() ? 0 : accounted->second))
                Refuse(fmt::format("O arquivo traz um elemento {} fora do lugar que o leiaute lhe dá.", *name));
        }
        // The plain text declares a namespace where an element's differs from its parent's: at the root, and on each
        // signature. An element of the signature's namespace anywhere else would be read as the field of its name.
        int declarations = 0;
        for (std::size_t at = plain_.find(" xmlns=\""); at != std::string_view::npos;
             at = plain_.find(" xmlns=\"", at + 1))
            ++declarations;
        const auto signatures = accounted_.find(signature);
        if (declarations != 1 + (signatures == accounted_.end() ? 0 : signatures->second))
            Refuse("O arquivo traz um elemento de outro namespace fora da assinatura digital.");
    }

    const DocumentFamily& family_;
    std::string_view plain_;
    Names names_;
    std::map<std::string, int, std::less<>> accounted_;
};

} // namespace

std::string PlainDocumentText(std::string_view xml, const DocumentFamily& family) {
    const std::string_view namespaces[] = {family.names.xmlns, kSignatureNamespace};
    try {
        return platform::PlainText(platform::XmlDocument(xml), namespaces);
    } catch (const platform::EXmlError& error) {
        family.raise(fmt::format("O XML não pôde ser lido: {}", error.what()));
    }
}

std::vector<LoadedDocument> ReadDocumentFile(std::string_view file, const DocumentFamily& family) {
    const StoredKind kind = family.Kind();
    std::vector<LoadedDocument> documents;
    std::size_t previousEnd = 0;
    const auto checkOutside = [&](std::string_view between) {
        // Only the pieces are read; a document or a protocol between them would be the file's too for another reader.
        for (const std::string& name : {kind.document, kind.wrapper, kind.protocol, family.Element("inf")})
            if (FindElement(between, name, 0, NameMatch::Loose))
                family.raise(fmt::format("O arquivo traz um elemento {} fora dos seus documentos.", name));
    };
    for (const StoredDocument& written : SplitDocuments(file, kind)) {
        checkOutside(file.substr(previousEnd, written.begin - previousEnd));
        previousEnd = written.begin + written.text.size();

        // A document of a batch has its namespace from the batch; read alone, it is declared on it.
        std::string piece(written.text);
        const std::string_view startTag = std::string_view(piece).substr(0, piece.find('>') + 1);
        const std::string declaration = fmt::format(R"(xmlns="{}")", family.names.xmlns);
        if (startTag.find("xmlns=") == std::string_view::npos &&
            file.substr(0, written.begin).find(declaration) != std::string_view::npos) {
            const std::size_t nameEnd = piece.find_first_of(" \t\r\n/>");
            piece.insert(nameEnd, " " + declaration);
        }
        std::string plain = PlainDocumentText(piece, family);
        const XmlGroup root(plain, XmlGroup::Reading::Plain);
        Judge judge(family, plain);
        const std::vector<XmlGroup> read = judge.Documents(root);
        if (read.size() != 1)
            family.raise(fmt::format("O documento {} de chave {} não é lido pelo analisador de XML como um só.",
                                     family.names.document, written.Key()));
        const XmlGroup document =
            read.front().Name() == family.names.proc ? read.front().Find(family.names.document) : read.front();
        const std::string key = core::DFeUtil::DigitsOnly(document.Find(family.Element("inf")).ReadAttribute("Id"));
        if (key != written.Key())
            family.raise(fmt::format("O documento de chave {} é lido pelo analisador de XML com a chave {}.",
                                     written.Key(), key));
        documents.push_back({written, std::move(plain)});
    }
    checkOutside(file.substr(previousEnd));
    return documents;
}

} // namespace emissor::sefaz
