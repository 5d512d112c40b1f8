#include "sefaz/signing.h"

#include "core/dfe_util.h"
#include "platform/security/xml_signature.h"
#include "platform/text.h"
#include "sefaz/certificate_holder.h"
#include "sefaz/document_kind.h"
#include "sefaz/xml_cut.h"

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

/// Where each signed element names the party in whose name it is signed: in the group of that name, or in the element
/// itself when the group is empty. A cancellation request of a note names it by the note's key alone.
struct SignerPlace {
    std::string_view element;
    std::string_view group;
};

constexpr SignerPlace kSignerPlaces[] = {{"infNFe", "emit"}, {"infMDFe", "emit"},   {"infEvento", ""},
                                         {"infInut", ""},    {"infDPEC", "ideDec"}, {"infCanc", ""}};

/// The first CNPJ or CPF element in the text, whichever comes first: the party's own, before any other party that a
/// detail names.
std::string FirstTaxId(std::string_view text) {
    const auto cnpj = FindElement(text, "CNPJ");
    const auto cpf = FindElement(text, "CPF");
    if (cnpj && (!cpf || cnpj->begin < cpf->begin))
        return core::DFeUtil::DigitsOnly(cnpj->content);
    return cpf ? core::DFeUtil::DigitsOnly(cpf->content) : std::string();
}

/// The start tag of the element.
std::string_view StartTag(const CutElement& element) {
    return element.text.substr(0, element.text.find('>') + 1);
}

/// The digits of the CNPJ or the CPF that the element which the signature refers to names as its emitter or author;
/// empty when it names none, or is none of the elements that the authorities have signed.
std::string NamedSigner(std::string_view xml, std::string_view id) {
    for (const SignerPlace& place : kSignerPlaces)
        for (auto element = FindElement(xml, place.element); element;
             element = FindElement(xml, place.element, element->End())) {
            if (AttributeText(StartTag(*element), "Id") != id)
                continue;
            if (place.element == "infCanc") {
                const std::string key = core::DFeUtil::DigitsOnly(ElementValue(element->content, "chNFe"));
                return key.size() == 44 ? key.substr(6, 14) : std::string();
            }
            if (place.group.empty())
                return FirstTaxId(element->content);
            const auto group = FindElement(element->content, place.group);
            return group ? FirstTaxId(group->content) : std::string();
        }
    return {};
}

/// The authority refuses a document signed by another firm than the one it names; so does signing, before anything
/// is sent. Of a text just signed, whose one reference therefore names one element.
void CheckSignsFor(std::string_view xml, const platform::Certificate& certificate, Raiser raise) {
    const auto signature = FindElement(xml, "Signature");
    std::string_view id = signature ? AttributeValue(signature->text, "URI") : std::string_view();
    id = id.starts_with('#') ? id.substr(1) : std::string_view();
    const std::string signer = NamedSigner(xml, id);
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
    try {
        platform::SignEnveloped(document, certificate);
    } catch (const platform::ENoPrivateKey& error) {
        raise(fmt::format("Erro ao criar a chave do CSP.\r\n{}", error.what()));
    } catch (const platform::ESigningFailed& error) {
        raise(fmt::format("Assinatura Falhou.\r\n{}", error.what()));
    }
    std::string signedText = document.Text();
    CheckSignsFor(signedText, certificate, raise);
    return DeclarationOf(xml) + signedText;
}

std::string NotaUtil::SignXml(std::string_view xml, const platform::Certificate& certificate) {
    return SignDocument(xml, FactsOfKind(DocumentKind(xml)).closingTag, certificate, Raise<ENFeException>);
}

} // namespace emissor::sefaz
