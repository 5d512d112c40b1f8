#include "sefaz/signing.h"

#include "core/dfe_util.h"
#include "core/xml/xml_group.h"
#include "platform/security/plain_xml.h"
#include "platform/security/xml_signature.h"
#include "platform/text.h"
#include "sefaz/certificate_holder.h"
#include "sefaz/document_kind.h"

#include <fmt/core.h>

#include <algorithm>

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

/// Where each signed element names the party in whose name it is signed: in its own field CNPJ or CPF, or in that
/// field of its group of that name. A cancellation request of a note names it by the note's key alone.
struct SignerPlace {
    std::string_view element;
    std::string_view group;
};

constexpr SignerPlace kSignerPlaces[] = {{"infNFe", "emit"}, {"infMDFe", "emit"},   {"infEvento", ""},
                                         {"infInut", ""},    {"infDPEC", "ideDec"}, {"infCanc", ""}};

/// The group's own element of that name, as the layout places it; nothing when it has none, or more than one.
core::XmlGroup ChildOf(const core::XmlGroup& group, std::string_view name) {
    core::XmlGroup found;
    for (const core::XmlGroup& child : group.Children())
        if (child.Name() == name) {
            if (found)
                return {};
            found = child;
        }
    return found;
}

/// The party's own CNPJ or CPF, which the layout gives as one field or the other: a party named by both, or by one of
/// them twice, names nobody.
std::string TaxIdOf(const core::XmlGroup& party) {
    const core::XmlGroup cnpj = ChildOf(party, "CNPJ");
    const core::XmlGroup cpf = ChildOf(party, "CPF");
    if (cnpj && !cpf)
        return party.ReadDigits("CNPJ");
    if (cpf && !cnpj)
        return party.ReadDigits("CPF");
    return {};
}

/// The element of that name and Id at any depth, this one included; nothing when there is none.
core::XmlGroup ElementWithId(const core::XmlGroup& group, std::string_view name, std::string_view id) {
    if (group.Name() == name && group.ReadAttribute("Id") == id)
        return group;
    for (const core::XmlGroup& child : group.Children())
        if (core::XmlGroup found = ElementWithId(child, name, id))
            return found;
    return {};
}

/// The digits of the CNPJ or the CPF that the signed element names as its emitter or author, read as the parser reads
/// it; empty when it names none, or is none of the elements that the authorities have signed.
std::string NamedSigner(const core::XmlGroup& document, const platform::SignedElement& signedElement) {
    const auto place = std::ranges::find(kSignerPlaces, signedElement.name, &SignerPlace::element);
    if (place == std::end(kSignerPlaces))
        return {};
    const core::XmlGroup element = ElementWithId(document, place->element, signedElement.id);
    if (!element)
        return {};
    if (place->element == "infCanc") {
        const std::string key = ChildOf(element, "chNFe") ? element.ReadDigits("chNFe") : std::string();
        return key.size() == 44 ? key.substr(6, 14) : std::string();
    }
    return TaxIdOf(place->group.empty() ? element : ChildOf(element, place->group));
}

/// The authority refuses a document signed by another firm than the one it names; so does signing, before anything
/// is sent. The element is the one that the signature just made holds for, and it is read as the parser read it:
/// neither a prefix, a comment, an attribute of another namespace nor an element of its name elsewhere in the text
/// makes it name another party.
void CheckSignsFor(const platform::XmlDocument& signedDocument, const platform::SignedElement& signedElement,
                   const platform::Certificate& certificate, Raiser raise) {
    platform::PlainDocument plain = platform::WritePlainlyAnyNamespace(signedDocument);
    const core::XmlGroup document(std::move(plain.text), std::move(plain.tags), std::move(plain.partners));
    const std::string signer = NamedSigner(document, signedElement);
    const platform::CertificateInfo& info = certificate.Info();
    if (SignsFor(info, signer))
        return;
    raise(fmt::format("CNPJ-Base do Emitente difere do CNPJ-Base do Certificado Digital\r\n"
                      "O certificado {} traz {}, e o documento nomeia como emitente {}.",
                      info.serialNumber, HolderText(HolderTaxId(info)), HolderText(signer)));
}

} // namespace

std::string SignDocument(std::string_view xml, std::string_view closingTag, const platform::Certificate& certificate,
                         Raiser raise, std::string_view noTemplate) {
    auto document = Load(WithTemplate(xml, closingTag, raise), raise);
    if (!platform::HasSignatureElement(document))
        raise(std::string(noTemplate));
    // Before signing: afterwards it would change what was signed.
    document.RemoveLineBreaks();
    platform::SignedElement signedElement;
    try {
        signedElement = platform::SignEnveloped(document, certificate);
    } catch (const platform::ENoPrivateKey& error) {
        raise(fmt::format("Erro ao criar a chave do CSP.\r\n{}", error.what()));
    } catch (const platform::ESigningFailed& error) {
        raise(fmt::format("Assinatura Falhou.\r\n{}", error.what()));
    }
    CheckSignsFor(document, signedElement, certificate, raise);
    return DeclarationOf(xml) + document.Text();
}

std::string NotaUtil::SignXml(std::string_view xml, const platform::Certificate& certificate) {
    return SignDocument(xml, FactsOfKind(DocumentKind(xml)).closingTag, certificate, Raise<ENFeException>);
}

} // namespace emissor::sefaz
