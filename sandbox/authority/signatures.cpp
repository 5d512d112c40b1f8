/*
 * Verifies and creates XML signatures over the first child of a document's root, which is found by
 * its Id. A SignatureVerifier loads its root certificate once, and SignerOf then checks documents
 * against it and reads the CNPJ from the signer's certificate. SignedBy puts a signature template
 * into the tree, has xmlsec fill it in and returns the root as text. Both paths depend on
 * Initialise having run. Library failures in setup or signing throw, while a signature that does
 * not hold gives an empty optional.
 */
#include "sandbox/authority/signatures.h"

#include "platform/c_handle.h"

#include <libxml/parser.h>
#include <xmlsec/xmlsec.h>

#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/openssl/x509.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>

#include <mutex>
#include <stdexcept>

namespace emissor::sandbox {
namespace {

using Context = platform::CHandle<xmlSecDSigCtx, xmlSecDSigCtxDestroy>;

void Require(bool succeeded) {
    if (!succeeded)
        throw std::runtime_error("xmlsec failed in the sandbox authority.");
}

void Initialise() {
    static std::once_flag once;
    // Concurrent first callers wait here until the setup is done. If it throws, the flag stays
    // unset and the next caller tries again.
    std::call_once(once, [] {
        xmlInitParser();
        // xmlsec would leave its own loader to everybody else who uses libxml2 in this process.
        const auto loader = xmlGetExternalEntityLoader();
        Require(xmlSecInit() == 0 && xmlSecCryptoAppInit(nullptr) == 0 && xmlSecCryptoInit() == 0);
        xmlSetExternalEntityLoader(loader);
        xmlSecErrorsDefaultCallbackEnableOutput(0);
    });
}

/// Makes the Id of the root's first child known as one, and gives the reference to it.
std::string MarkSignedElement(const Xml& xml) {
    // Without a DTD libxml2 does not treat Id as an identifier, and a reference such as #NFe123
    // would find nothing. A missing or empty Id gives an empty string, which SignerOf turns into
    // no signer and SignedBy into an exception.
    xmlAttr* id = xmlHasProp(xmlFirstElementChild(xml.Find("")), BAD_CAST "Id");
    if (!id || !id->children)
        return "";
    xmlAddID(nullptr, xml.Document(), id->children->content, id);
    return std::string("#") + reinterpret_cast<const char*>(id->children->content);
}

} // namespace

SignatureVerifier::SignatureVerifier(const std::string& rootPem) {
    Initialise();
    keys_.reset(xmlSecKeysMngrCreate(), xmlSecKeysMngrDestroy);
    Require(xmlSecCryptoAppDefaultKeysMngrInit(keys_.get()) == 0 &&
            xmlSecCryptoAppKeysMngrCertLoadMemory(keys_.get(), BAD_CAST rootPem.data(), rootPem.size(),
                                                  xmlSecKeyDataFormatPem, xmlSecKeyDataTypeTrusted) == 0);
}

std::optional<std::string> SignatureVerifier::SignerOf(const Xml& xml) const {
    const std::string reference = MarkSignedElement(xml);
    // The signature must refer to this very element; one that holds over some other part says
    // nothing about the content that the services read.
    if (reference.empty() || xml.Attribute("Signature/Reference", "URI") != reference)
        return std::nullopt;
    const Context context(xmlSecDSigCtxCreate(keys_.get()));
    // A bare key in the message would vouch for itself.
    xmlSecPtrListAdd(&context->keyInfoReadCtx.enabledKeyData, BAD_CAST xmlSecKeyDataX509Id);
    // The return value only tells that the processing ran through; whether the signature matched
    // is in the status, so both are needed.
    if (xmlSecDSigCtxVerify(context.get(), xml.Find("Signature")) != 0 || context->status != xmlSecDSigStatusSucceeded)
        return std::nullopt;
    return CnpjOf(*xmlSecOpenSSLKeyDataX509GetKeyCert(xmlSecKeyGetData(context->signKey, xmlSecKeyDataX509Id)));
}

std::string SignedBy(const Identity& signer, const std::string& text) {
    Initialise();
    const Xml xml(text);
    const std::string reference = MarkSignedElement(xml);
    Require(!reference.empty());

    xmlNode* signature =
        xmlSecTmplSignatureCreate(xml.Document(), xmlSecTransformInclC14NId, xmlSecTransformRsaSha1Id, nullptr);
    xmlAddChild(xml.Find(""), signature);
    xmlNode* digest =
        xmlSecTmplSignatureAddReference(signature, xmlSecTransformSha1Id, nullptr, BAD_CAST reference.c_str(), nullptr);
    // Transforms run in the order in which they are added: the signature itself is taken out
    // before the rest is put in canonical form.
    xmlSecTmplReferenceAddTransform(digest, xmlSecTransformEnvelopedId);
    xmlSecTmplReferenceAddTransform(digest, xmlSecTransformInclC14NId);
    // The X509Data element is left empty here, and signing fills it with the certificate loaded
    // into the key below.
    xmlSecTmplKeyInfoAddX509Data(xmlSecTmplSignatureEnsureKeyInfo(signature, nullptr));

    const Context context(xmlSecDSigCtxCreate(nullptr));
    context->signKey = xmlSecKeyCreate();
    // Adopting the key hands over one reference, which is released with the context. The extra one
    // keeps the signer's key alive for further use.
    EVP_PKEY_up_ref(signer.key.get());
    const std::string certificate = signer.CertificatePem();
    Require(xmlSecKeySetValue(context->signKey, xmlSecOpenSSLEvpKeyAdopt(signer.key.get())) == 0 &&
            xmlSecCryptoAppKeyCertLoadMemory(context->signKey, BAD_CAST certificate.data(), certificate.size(),
                                             xmlSecKeyDataFormatPem) == 0 &&
            xmlSecDSigCtxSign(context.get(), signature) == 0);

    const platform::CHandle<xmlBuffer, xmlBufferFree> buffer(xmlBufferCreate());
    // Written without indentation, since added white space would change the signed content. A node
    // dump also has no XML declaration, so the text can be placed inside another element.
    xmlNodeDump(buffer.get(), xml.Document(), xml.Find(""), 0, 0);
    return reinterpret_cast<const char*>(xmlBufferContent(buffer.get()));
}

} // namespace emissor::sandbox
