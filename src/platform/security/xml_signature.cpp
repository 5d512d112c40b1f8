#include "platform/security/xml_signature.h"

#include "platform/security/digest.h"
#include "platform/security/libxml.h"
#include "platform/security/openssl.h"

#include <fmt/core.h>

#include <libxml/c14n.h>

#include <vector>

namespace emissor::platform {
namespace {

constexpr std::string_view kNamespace = "http://www.w3.org/2000/09/xmldsig#";
constexpr std::string_view kCanonicalXml = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
constexpr std::string_view kRsaSha1 = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
constexpr std::string_view kSha1 = "http://www.w3.org/2000/09/xmldsig#sha1";
constexpr std::string_view kEnveloped = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";

std::string_view AttributeOf(const xmlNode* element, const char* name) {
    const xmlAttr* attribute = xmlHasProp(element, XmlChars(name));
    return attribute && attribute->children ? ViewOf(attribute->children->content) : "";
}

/// The first element of the signature namespace with that name, at or below a node.
xmlNode* FindPart(xmlNode* top, std::string_view name) {
    xmlNode* found = nullptr;
    VisitTree(top, [&](xmlNode* node) {
        if (!found && node->type == XML_ELEMENT_NODE && ViewOf(node->name) == name && node->ns &&
            ViewOf(node->ns->href) == kNamespace)
            found = node;
    });
    return found;
}

xmlNode* RequirePart(xmlNode* top, std::string_view name) {
    xmlNode* part = FindPart(top, name);
    if (!part)
        throw EXmlError(fmt::format("O modelo da assinatura não tem o elemento {}.", name));
    return part;
}

/// Signing under the name of another algorithm would give a signature that nobody can verify.
void CheckAlgorithms(xmlNode* signedInfo) {
    VisitTree(signedInfo, [](const xmlNode* node) {
        const auto name = AttributeOf(node, "Algorithm");
        if (!name.empty() && name != kCanonicalXml && name != kRsaSha1 && name != kSha1 && name != kEnveloped)
            throw EXmlError(fmt::format("O modelo da assinatura pede um algoritmo não suportado: {}", name));
    });
}

xmlNode* ReferredElement(xmlNode* root, std::string_view uri) {
    std::vector<xmlNode*> matches;
    if (uri.starts_with('#') && uri.size() > 1)
        VisitTree(root, [&](xmlNode* node) {
            // The Id of no namespace, as the documents' readers take it: one in another namespace could hide a
            // second element of that Id from the reference, while the reader reads that one.
            if (const xmlAttr* id = xmlHasNsProp(node, XmlChars("Id"), nullptr);
                id && id->children && ViewOf(id->children->content) == uri.substr(1))
                matches.push_back(node);
        });
    if (matches.size() != 1)
        throw EXmlError(fmt::format("A referência \"{}\" da assinatura não indica exatamente um elemento.", uri));
    return matches.front();
}

struct Subtree {
    const xmlNode* top = nullptr;
    const xmlNode* without = nullptr;
};

int IsInSubtree(void* context, xmlNode* node, xmlNode* parent) noexcept {
    const auto& subtree = *static_cast<const Subtree*>(context);
    // A namespace declaration is not a tree node: it counts as part of the element for which it is asked.
    const xmlNode* at = node && node->type != XML_NAMESPACE_DECL ? node : parent;
    while (at && at != subtree.top && at != subtree.without)
        at = at->parent;
    return at == subtree.top;
}

std::string CanonicalForm(Subtree subtree) {
    const XmlOutput output;
    if (xmlC14NExecute(subtree.top->doc, IsInSubtree, &subtree, XML_C14N_1_0, nullptr, 0, output.Buffer()) < 0)
        throw EXmlError("O XML não tem forma canônica.");
    return output.Text();
}

void SetBase64(xmlNode* element, std::string_view bytes) {
    xmlNodeSetContent(element, XmlChars(ToBase64(bytes).c_str()));
}

xmlNode* AddPart(xmlNode* parent, const char* name) {
    return xmlNewChild(parent, parent->ns, XmlChars(name), nullptr);
}

std::string_view AlgorithmOf(const xmlNode* parent, std::string_view part) {
    const xmlNode* found = FindPart(const_cast<xmlNode*>(parent), part);
    return found ? AttributeOf(found, "Algorithm") : "";
}

/// Only the one form that is signed here and by the authorities: a stranger's transform could make any text match.
/// Gives the reference, and whether it leaves the signature out of its element.
std::pair<xmlNode*, bool> CheckedReference(xmlNode* signedInfo) {
    const auto refuse = [](std::string_view what) {
        throw EXmlError(fmt::format("A assinatura digital usa {} não suportado.", what));
    };
    if (AlgorithmOf(signedInfo, "CanonicalizationMethod") != kCanonicalXml)
        refuse("um método de canonicalização");
    if (AlgorithmOf(signedInfo, "SignatureMethod") != kRsaSha1)
        refuse("um método de assinatura");

    std::vector<xmlNode*> references;
    for (xmlNode* child = signedInfo->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE && ViewOf(child->name) == "Reference")
            references.push_back(child);
    if (references.size() != 1)
        throw EXmlError("A assinatura digital deve ter exatamente uma referência.");
    xmlNode* reference = references.front();
    if (AlgorithmOf(reference, "DigestMethod") != kSha1)
        refuse("um método de resumo");

    bool enveloped = false;
    if (xmlNode* transforms = FindPart(reference, "Transforms"))
        for (xmlNode* child = transforms->children; child; child = child->next) {
            if (child->type != XML_ELEMENT_NODE)
                continue;
            const auto algorithm = AttributeOf(child, "Algorithm");
            if (algorithm == kEnveloped)
                enveloped = true;
            else if (algorithm != kCanonicalXml)
                refuse("uma transformação");
        }
    return {reference, enveloped};
}

void FreeXmlText(xmlChar* text) {
    xmlFree(text);
}

std::string DecodedPart(xmlNode* top, std::string_view name) {
    const xmlNode* part = FindPart(top, name);
    const CHandle<xmlChar, FreeXmlText> content(part ? xmlNodeGetContent(part) : nullptr);
    auto bytes = FromBase64(ViewOf(content.get()));
    if (!bytes)
        throw EXmlError(fmt::format("O elemento {} da assinatura digital não está em Base64.", name));
    return std::move(*bytes);
}

X509Handle CarriedCertificate(std::string_view der) {
    X509Handle certificate = CertificateOfDer(der);
    if (!certificate) {
        TakeOpenSslErrors();
        throw EXmlError("O certificado da assinatura digital não pôde ser lido.");
    }
    return certificate;
}

bool RsaSha1Holds(X509* certificate, std::string_view signedBytes, std::string_view signatureValue) {
    EVP_PKEY* key = X509_get0_pubkey(certificate);
    const CHandle<EVP_MD_CTX, EVP_MD_CTX_free> context(EVP_MD_CTX_new());
    const bool holds = key && EVP_PKEY_get_base_id(key) == EVP_PKEY_RSA &&
                       EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha1(), nullptr, key) == 1 &&
                       EVP_DigestVerify(context.get(), Bytes(signatureValue), signatureValue.size(), Bytes(signedBytes),
                                        signedBytes.size()) == 1;
    TakeOpenSslErrors();
    return holds;
}

} // namespace

std::string SignatureTemplate(std::string_view id) {
    return fmt::format(R"(<Signature xmlns="{0}"><SignedInfo><CanonicalizationMethod Algorithm="{1}" />)"
                       R"(<SignatureMethod Algorithm="{2}" /><Reference URI="#{5}"><Transforms>)"
                       R"(<Transform Algorithm="{3}" /><Transform Algorithm="{1}" /></Transforms>)"
                       R"(<DigestMethod Algorithm="{4}" /><DigestValue /></Reference></SignedInfo>)"
                       R"(<SignatureValue /><KeyInfo /></Signature>)",
                       kNamespace, kCanonicalXml, kRsaSha1, kEnveloped, kSha1, id);
}

std::string CanonicalText(const XmlDocument& document) {
    const xmlNode* root = xmlDocGetRootElement(document.Native());
    if (!root)
        throw EXmlError("O XML não tem elemento.");
    return CanonicalForm({.top = root});
}

bool HasSignatureElement(const XmlDocument& document) {
    return FindPart(xmlDocGetRootElement(document.Native()), "Signature") != nullptr;
}

void SignEnveloped(XmlDocument& document, const Certificate& certificate) {
    xmlNode* root = xmlDocGetRootElement(document.Native());
    xmlNode* signature = RequirePart(root, "Signature");
    xmlNode* signedInfo = RequirePart(signature, "SignedInfo");
    CheckAlgorithms(signedInfo);

    xmlNode* reference = RequirePart(signedInfo, "Reference");
    const xmlNode* target = ReferredElement(root, AttributeOf(reference, "URI"));
    SetBase64(RequirePart(reference, "DigestValue"), Sha1(CanonicalForm({.top = target, .without = signature})));
    SetBase64(RequirePart(signature, "SignatureValue"), certificate.SignRsaSha1(CanonicalForm({.top = signedInfo})));

    xmlNode* keyInfo = RequirePart(signature, "KeyInfo");
    xmlNodeSetContent(keyInfo, nullptr);
    SetBase64(AddPart(AddPart(keyInfo, "X509Data"), "X509Certificate"), certificate.Der());
}

SignedElement VerifyEnveloped(const XmlDocument& document) {
    xmlNode* root = xmlDocGetRootElement(document.Native());
    // A Signature of another namespace is only an element of that name.
    xmlNode* signature = root ? FindPart(root, "Signature") : nullptr;
    if (!signature)
        throw EXmlError("O XML não tem assinatura digital.");
    xmlNode* signedInfo = FindPart(signature, "SignedInfo");
    if (!signedInfo || signedInfo->parent != signature)
        throw EXmlError("A assinatura digital não tem o elemento SignedInfo.");
    const auto [reference, enveloped] = CheckedReference(signedInfo);

    const xmlNode* target = ReferredElement(root, AttributeOf(reference, "URI"));
    const std::string digest = Sha1(CanonicalForm({.top = target, .without = enveloped ? signature : nullptr}));
    if (DecodedPart(reference, "DigestValue") != digest)
        throw EXmlError("O DigestValue da assinatura digital não confere com o elemento assinado.");

    std::string signer = DecodedPart(signature, "X509Certificate");
    const X509Handle certificate = CarriedCertificate(signer);
    if (!RsaSha1Holds(certificate.get(), CanonicalForm({.top = signedInfo}), DecodedPart(signature, "SignatureValue")))
        throw EXmlError("A assinatura digital não confere com o certificado que ela traz.");
    std::size_t namesakes = 0;
    VisitTree(root, [&](const xmlNode* node) {
        namesakes += node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, target->name) ? 1 : 0;
    });
    return {.name = std::string(ViewOf(target->name)),
            .id = std::string(AttributeOf(target, "Id")),
            .namesakes = namesakes,
            .digest = ToBase64(digest),
            .signer = std::move(signer)};
}

} // namespace emissor::platform
