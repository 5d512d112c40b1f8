#include "sefaz/signing.h"

#include "platform/security/xml_signature.h"
#include "platform/text.h"
#include "sefaz/document_kind.h"

#include <fmt/core.h>

namespace emissor::sefaz {
namespace {

constexpr auto npos = std::string_view::npos;

std::string_view FirstId(std::string_view xml, Raiser raise) {
    const auto attribute = xml.find("Id=", 5);
    if (attribute == npos)
        raise("Não encontrei inicio do URI: Id=");
    const auto opening = xml.find('"', attribute);
    if (opening == npos)
        raise("Não encontrei inicio do URI: aspas inicial");
    const auto closing = xml.find('"', opening + 1);
    if (closing == npos)
        raise("Não encontrei inicio do URI: aspas final");
    return xml.substr(opening + 1, closing - opening - 1);
}

std::string WithTemplate(std::string_view xml, std::string_view closingTag, Raiser raise) {
    if (platform::Contains(xml, "<Signature"))
        return std::string(xml);
    const auto id = FirstId(xml, raise);
    if (closingTag.empty())
        return {};
    return fmt::format("{}{}{}", xml.substr(0, xml.find(closingTag)), platform::SignatureTemplate(id), closingTag);
}

platform::XmlDocument Load(const std::string& xml, Raiser raise) {
    try {
        return platform::XmlDocument(xml);
    } catch (const platform::EXmlError&) {
        raise("Não foi possível carregar o arquivo: " + xml);
    }
}

/// Of a text that is known to be well formed.
std::string DeclarationOf(std::string_view xml) {
    const bool declared = xml.starts_with("<?xml") && platform::TrimmedView(xml.substr(5, 1)).empty();
    return declared ? platform::Join(platform::SplitLines(xml.substr(0, xml.find("?>") + 2)), " ") : "";
}

} // namespace

std::string SignDocument(std::string_view xml, std::string_view closingTag, const platform::Certificate& certificate,
                         Raiser raise, std::string_view noTemplate) {
    auto document = Load(WithTemplate(xml, closingTag, raise), raise);
    if (!platform::HasSignatureElement(document))
        raise(std::string(noTemplate));
    // Before signing: afterwards it would change what was signed.
    document.RemoveLineBreaks();
    try {
        platform::SignEnveloped(document, certificate);
    } catch (const platform::ENoPrivateKey& error) {
        raise(fmt::format("Erro ao criar a chave do CSP.\r\n{}", error.what()));
    } catch (const platform::ESigningFailed& error) {
        raise(fmt::format("Assinatura Falhou.\r\n{}", error.what()));
    }
    return DeclarationOf(xml) + document.Text();
}

std::string NotaUtil::SignXml(std::string_view xml, const platform::Certificate& certificate) {
    return SignDocument(xml, FactsOfKind(DocumentKind(xml)).closingTag, certificate, Raise<ENFeException>);
}

} // namespace emissor::sefaz
