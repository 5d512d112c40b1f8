#include "platform/security/xml_signature.h"

#include "platform/security/digest.h"
#include "platform/security/libxml.h"
#include "platform/security/openssl.h"

#include <fmt/core.h>

#include <libxml/c14n.h>

#include <algorithm>
#include <initializer_list>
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

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

/// A signature is read by its place: two readers that looked for a part at any depth, or took the first of two, could
/// each take another certificate or digest, and the one that was verified would not be the one that is kept.
class Layout {
public:
    /// A template is signed here, and its KeyInfo is written anew; a signed text is verified, by what it carries.
    enum class Of { Template, SignedText };

    explicit Layout(Of of) : of_(of) {}

    /// The elements directly inside a part, which must be these, in this order, and nothing else: no other element,
    /// and no text between them.
    std::vector<xmlNode*> Parts(xmlNode* part, std::initializer_list<std::string_view> names) const {
        std::vector<xmlNode*> elements;
        for (xmlNode* child = part->children; child; child = child->next) {
            if (child->type == XML_ELEMENT_NODE)
                elements.push_back(child);
            else if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) &&
                     !IsBlank(ViewOf(child->content)))
                Refuse(fmt::format("o elemento {} traz um texto fora dos seus elementos", ViewOf(part->name)));
        }
        const auto expected = names.begin();
        for (std::size_t at = 0; at < std::max(elements.size(), names.size()); ++at) {
            if (at == elements.size())
                Refuse(fmt::format("falta o elemento {} no elemento {}", expected[at], ViewOf(part->name)));
            if (at < names.size() && IsPart(elements[at], expected[at]))
                continue;
            Refuse(
                fmt::format("o elemento {} traz {} onde o leiaute pede {}", ViewOf(part->name), Named(elements[at]),
                            at < names.size() ? fmt::format("o elemento {}", expected[at]) : std::string("o seu fim")));
        }
        return elements;
    }

    /// A value in Base64: text alone.
    xmlNode* Value(xmlNode* part) const {
        for (const xmlNode* child = part->children; child; child = child->next)
            if (child->type == XML_ELEMENT_NODE)
                Refuse(fmt::format("o elemento {} traz {}, e não só um valor", ViewOf(part->name), Named(child)));
        return part;
    }

    [[noreturn]] void Refuse(const std::string& why) const {
        throw EXmlError(fmt::format("{} não segue o leiaute: {}.",
                                    of_ == Of::Template ? "O modelo da assinatura" : "A assinatura digital", why));
    }

private:
    static bool IsPart(const xmlNode* element, std::string_view name) {
        return ViewOf(element->name) == name && element->ns && ViewOf(element->ns->href) == kNamespace;
    }

    static std::string Named(const xmlNode* element) {
        const bool ours = element->ns && ViewOf(element->ns->href) == kNamespace;
        return ours ? fmt::format("o elemento {}", ViewOf(element->name))
                    : fmt::format("o elemento {} de outro namespace", ViewOf(element->name));
    }

    Of of_;
};

/// The parts of a Signature, each at the one place that the layout gives it: SignedInfo, with the canonicalization
/// and signature methods and one Reference (two Transforms, the digest method and its value); the SignatureValue; and
/// KeyInfo, whose X509Data holds the one certificate. A template's KeyInfo is not read: signing writes it anew.
struct SignatureParts {
    xmlNode* signedInfo = nullptr;
    xmlNode* canonicalization = nullptr;
    xmlNode* signatureMethod = nullptr;
    xmlNode* reference = nullptr;
    std::vector<xmlNode*> transforms;
    xmlNode* digestMethod = nullptr;
    xmlNode* digestValue = nullptr;
    xmlNode* signatureValue = nullptr;
    xmlNode* keyInfo = nullptr;
    xmlNode* certificate = nullptr;
};

SignatureParts PartsOf(xmlNode* signature, Layout::Of of) {
    const Layout layout(of);
    SignatureParts parts;
    const auto top = layout.Parts(signature, {"SignedInfo", "SignatureValue", "KeyInfo"});
    parts.signedInfo = top[0];
    parts.signatureValue = layout.Value(top[1]);
    parts.keyInfo = top[2];
    const auto signedInfo = layout.Parts(parts.signedInfo, {"CanonicalizationMethod", "SignatureMethod", "Reference"});
    parts.canonicalization = signedInfo[0];
    parts.signatureMethod = signedInfo[1];
    parts.reference = signedInfo[2];
    const auto reference = layout.Parts(parts.reference, {"Transforms", "DigestMethod", "DigestValue"});
    parts.transforms = layout.Parts(reference[0], {"Transform", "Transform"});
    parts.digestMethod = reference[1];
    parts.digestValue = layout.Value(reference[2]);
    for (xmlNode* method :
         {parts.canonicalization, parts.signatureMethod, parts.transforms[0], parts.transforms[1], parts.digestMethod})
        layout.Parts(method, {});
    if (of == Layout::Of::SignedText)
        parts.certificate =
            layout.Value(layout.Parts(layout.Parts(parts.keyInfo, {"X509Data"})[0], {"X509Certificate"})[0]);
    return parts;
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

/// Only the one form that is signed here and by the authorities: a stranger's transform could make any text match.
void CheckAlgorithms(const SignatureParts& parts, Layout::Of of) {
    const auto check = [of](const xmlNode* method, std::initializer_list<std::string_view> allowed,
                            std::string_view what) {
        const std::string_view algorithm = AttributeOf(method, "Algorithm");
        if (std::ranges::find(allowed, algorithm) != allowed.end())
            return;
        if (of == Layout::Of::Template)
            throw EXmlError(fmt::format("O modelo da assinatura pede um algoritmo não suportado: {}", algorithm));
        throw EXmlError(fmt::format("A assinatura digital usa {} não suportado.", what));
    };
    check(parts.canonicalization, {kCanonicalXml}, "um método de canonicalização");
    check(parts.signatureMethod, {kRsaSha1}, "um método de assinatura");
    check(parts.digestMethod, {kSha1}, "um método de resumo");
    for (const xmlNode* transform : parts.transforms)
        check(transform, {kEnveloped, kCanonicalXml}, "uma transformação");
    if (const std::string_view algorithm = AttributeOf(parts.transforms[0], "Algorithm");
        algorithm == AttributeOf(parts.transforms[1], "Algorithm"))
        Layout(of).Refuse(fmt::format("o elemento Transforms traz duas vezes a transformação {}", algorithm));
}

void FreeXmlText(xmlChar* text) {
    xmlFree(text);
}

std::string Decoded(const xmlNode* part) {
    const CHandle<xmlChar, FreeXmlText> content(xmlNodeGetContent(part));
    auto bytes = FromBase64(ViewOf(content.get()));
    if (!bytes)
        throw EXmlError(fmt::format("O elemento {} da assinatura digital não está em Base64.", ViewOf(part->name)));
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

std::size_t Namesakes(xmlNode* root, const xmlNode* element) {
    std::size_t namesakes = 0;
    VisitTree(root, [&](const xmlNode* node) {
        namesakes += node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, element->name) ? 1 : 0;
    });
    return namesakes;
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

SignedElement SignEnveloped(XmlDocument& document, const Certificate& certificate) {
    xmlNode* root = xmlDocGetRootElement(document.Native());
    xmlNode* signature = root ? FindPart(root, "Signature") : nullptr;
    if (!signature)
        throw EXmlError("O modelo da assinatura não tem o elemento Signature.");
    const SignatureParts parts = PartsOf(signature, Layout::Of::Template);
    CheckAlgorithms(parts, Layout::Of::Template);

    const std::string_view uri = AttributeOf(parts.reference, "URI");
    const xmlNode* target = ReferredElement(root, uri);
    const std::string digest = Sha1(CanonicalForm({.top = target, .without = signature}));
    SetBase64(parts.digestValue, digest);
    SetBase64(parts.signatureValue, certificate.SignRsaSha1(CanonicalForm({.top = parts.signedInfo})));

    xmlNodeSetContent(parts.keyInfo, nullptr);
    SetBase64(AddPart(AddPart(parts.keyInfo, "X509Data"), "X509Certificate"), certificate.Der());
    // The Id of no namespace, by which the reference found it.
    return {.name = std::string(ViewOf(target->name)),
            .id = std::string(uri.substr(1)),
            .namesakes = Namesakes(root, target),
            .digest = ToBase64(digest),
            .signer = certificate.Der()};
}

SignedElement VerifyEnveloped(const XmlDocument& document) {
    xmlNode* root = xmlDocGetRootElement(document.Native());
    // A Signature of another namespace is only an element of that name.
    xmlNode* signature = root ? FindPart(root, "Signature") : nullptr;
    if (!signature)
        throw EXmlError("O XML não tem assinatura digital.");
    const SignatureParts parts = PartsOf(signature, Layout::Of::SignedText);
    CheckAlgorithms(parts, Layout::Of::SignedText);

    const xmlNode* target = ReferredElement(root, AttributeOf(parts.reference, "URI"));
    // Every layout closes a document with the signature of its signed element: one that stood elsewhere would be
    // judged for a document while its readers read another one.
    if (target->parent != signature->parent)
        throw EXmlError(fmt::format("A assinatura digital não está no documento do elemento {} que ela assina.",
                                    ViewOf(target->name)));
    const std::string digest = Sha1(CanonicalForm({.top = target, .without = signature}));
    if (Decoded(parts.digestValue) != digest)
        throw EXmlError("O DigestValue da assinatura digital não confere com o elemento assinado.");

    std::string signer = Decoded(parts.certificate);
    const X509Handle certificate = CarriedCertificate(signer);
    if (!RsaSha1Holds(certificate.get(), CanonicalForm({.top = parts.signedInfo}), Decoded(parts.signatureValue)))
        throw EXmlError("A assinatura digital não confere com o certificado que ela traz.");
    return {.name = std::string(ViewOf(target->name)),
            .id = std::string(AttributeOf(target, "Id")),
            .namesakes = Namesakes(root, target),
            .digest = ToBase64(digest),
            .signer = std::move(signer)};
}

} // namespace emissor::platform
