// The check of a signature that came from outside, judged beside xmlsec1 on the same texts.
#include "firm_fixture.h"
#include "platform/security/digest.h"
#include "platform/security/xml_signature.h"
#include "platform/text.h"
#include "sefaz/xml_cut.h"

namespace emissor::sefaz {
namespace {

using namespace testing;
using platform::ReplaceAll;
using Verification = FirmFixture;

/// Empty when the signature holds, else the reason.
std::string OurVerdict(std::string_view xml) {
    try {
        const platform::SignedElement element = platform::VerifyEnveloped(platform::XmlDocument(xml));
        // A valid signature over some other element proves nothing about the note, so name and Id
        // are compared as well.
        return element.name == "infNFe" && element.id == "NFe123" ? "" : "another element: " + element.name;
    } catch (const platform::EXmlError& error) {
        return error.what();
    }
}

// Replaces the text between the first open tag and the next '<'. For DigestValue the open tag has
// 13 characters, so the text starts 13 after the tag does. The element must be present and written
// without attributes, because the bare tag is what is searched for.
std::string ReplaceValue(std::string xml, std::string_view element, std::string_view value) {
    const std::string open = "<" + std::string(element) + ">";
    const std::size_t from = xml.find(open) + open.size();
    return xml.replace(from, xml.find('<', from) - from, value);
}

TEST_F(Verification, AgreesWithXmlsecOnGoodAndDamagedTexts) {
    const std::string good = Signed();
    // One case below cuts this to 400 characters, which is 100 whole groups of four: still valid
    // Base64, but only 300 bytes, so it fails as a certificate and not as an encoding.
    const std::string certificate(ElementValue(good, "X509Certificate"));
    const std::string signature(ElementValue(good, "SignatureValue"));
    // The signed protocol carries a copy of the note's signature pointed at ID1, which it does not
    // fit; the verdict on infNFe must not depend on it. The digest method case leaves the
    // signature method alone, whose URI ends in #rsa-sha1 and so does not contain the searched
    // text. The damaged signature value keeps its length and gets a first character that is sure
    // to differ.
    const struct {
        const char* what;
        std::string xml;
        const char* reason; ///< empty for a signature that holds
    } cases[] = {
        {"as signed", good, ""},
        {"laid out anew around the signed text, with its protocol",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<nfeProc versao=\"2.00\" "
         "xmlns=\"http://www.portalfiscal.inf.br/nfe\">\r\n  " +
             good +
             "\r\n  <protNFe versao=\"2.00\"><infProt Id=\"ID1\"><cStat>100</cStat></infProt></protNFe>\r\n"
             "</nfeProc>\r\n",
         ""},
        {"with a protocol that the authority signed",
         "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + good +
             "<protNFe versao=\"2.00\"><infProt Id=\"ID1\"><cStat>100</cStat></infProt>" +
             ReplaceAll(std::string(ElementText(good, "Signature")), "#NFe123", "#ID1") + "</protNFe></nfeProc>",
         ""},
        {"an altered signed element", ReplaceAll(good, "A &amp; B", "A &amp; C"), "DigestValue"},
        {"a wrong digest", ReplaceValue(good, "DigestValue", "AAAAAAAAAAAAAAAAAAAAAAAAAAA="), "DigestValue"},
        {"a broken certificate text", ReplaceValue(good, "X509Certificate", certificate.substr(0, 400)), "certificado"},
        {"a certificate that is no Base64", ReplaceValue(good, "X509Certificate", "não é um certificado"), "Base64"},
        {"a damaged signature value",
         ReplaceValue(good, "SignatureValue", (signature[0] == 'A' ? "B" : "A") + signature.substr(1)),
         "não confere com o certificado"},
        {"a Signature outside the XML-DSig namespace",
         ReplaceAll(good, R"(<Signature xmlns="http://www.w3.org/2000/09/xmldsig#">)", "<Signature>"),
         "não tem assinatura"},
        {"a reference to no element", ReplaceAll(good, R"(URI="#NFe123")", R"(URI="#NFe124")"), "referência"},
        {"another digest method", ReplaceAll(good, "xmldsig#sha1", "xmldsig#sha256"), "não suportado"},
        {"no signature", kNote, "não tem assinatura"},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.what);
        const std::string ours = OurVerdict(sample.xml);
        // The reason decides both expectations: an empty one asks both verifiers to accept,
        // another asks ours to name it and xmlsec1 to refuse.
        if (*sample.reason == '\0') {
            EXPECT_EQ(ours, "");
            EXPECT_TRUE(Verifies(sample.xml));
        } else {
            EXPECT_THAT(ours, HasSubstr(sample.reason));
            EXPECT_FALSE(Verifies(sample.xml));
        }
    }
}

TEST_F(Verification, NamesTheElementThatTheSignatureHoldsFor) {
    // An event in a namespace of its own, so the check cannot rest on the name infNFe or on the
    // note's namespace.
    const std::string xml =
        Signed(R"(<evento xmlns="urn:a"><infEvento Id="ID110111"><CNPJ>11222333000181</CNPJ></infEvento></evento>)");
    const platform::SignedElement element = platform::VerifyEnveloped(platform::XmlDocument(xml));
    EXPECT_EQ(element.name, "infEvento");
    EXPECT_EQ(element.id, "ID110111");
    EXPECT_TRUE(Verifies(xml, "infEvento"));
}

/// The signature's SignedInfo signed again with the firm's key, whatever it holds now. Its canonical form is that of
/// the element alone: the note declares no namespace that would reach into the signature.
std::string Resigned(std::string xml, const platform::Certificate& key) {
    std::string signedInfo(ElementText(xml, "SignedInfo"));
    // Inside the document SignedInfo inherits its namespace from Signature. Cut out, it would lose
    // it, and its canonical form would differ from the one a verifier computes. The attribute goes
    // in after the 11 characters of the bracket and the name.
    signedInfo.insert(std::string_view("<SignedInfo").size(), R"( xmlns="http://www.w3.org/2000/09/xmldsig#")");
    // The digest inside SignedInfo is not computed anew, so the signature holds only if the signed
    // element itself was left alone.
    const std::string value =
        platform::ToBase64(key.SignRsaSha1(platform::CanonicalText(platform::XmlDocument(signedInfo))));
    return ReplaceValue(std::move(xml), "SignatureValue", value);
}

// XML-DSig allows more forms than the layout does. Here a signature must follow the layout element
// by element, and its signer must be the one certificate in KeyInfo, even where the signature
// value would fit.
TEST_F(Verification, ASignatureHoldsOnlyInTheLayoutsFormWithOneCertificateAtItsPlace) {
    const std::string good = Signed();
    const std::string ours(ElementValue(good, "X509Certificate"));
    // Issued by the same authority as the firm's own, so the issuer does not tell the two
    // certificates apart.
    const std::string theirs =
        platform::ToBase64(authority.IssueFirm("Serido Comercio", "48273156000253").CertificateDer());
    const auto certificate = [](const std::string& value) {
        return "<X509Certificate>" + value + "</X509Certificate>";
    };
    const auto data = [&](const std::string& value) { return "<X509Data>" + certificate(value) + "</X509Data>"; };
    // Has to equal the text in the signed note byte for byte, since ReplaceAll searches for it;
    // the same goes for signedInfoEnd and enveloped.
    const std::string keyInfo = "<KeyInfo>" + data(ours) + "</KeyInfo>";
    // KeyInfo names the other firm, which is what the stored file would say, and every other verifier reads.
    const std::string theirKeyInfo = ReplaceAll(good, certificate(ours), certificate(theirs));
    const std::string signedInfoEnd = "</SignedInfo>";
    const std::string enveloped = R"(<Transform Algorithm="http://www.w3.org/2000/09/xmldsig#enveloped-signature"/>)";
    // Where theirKeyInfo is paired with the firm's own certificate, that one fits the signature
    // and stands ahead of the other. A verifier that took the first X509Certificate it met would
    // accept the signature as the firm's, while KeyInfo names the other firm. Samples that alter
    // SignedInfo are signed again, so that the signature value fits and the form is what remains
    // to refuse.
    const struct {
        const char* what;
        std::string xml;
        const char* reason;
        // True marks forms that the layout alone forbids. With one transform, or the same one
        // twice, the digest stays equal because the signature stands outside infNFe; in the last
        // sample it stands inside, and the enveloped-signature transform takes it out before the
        // digest. False marks samples where KeyInfo holds the wrong key or where parts are
        // missing, misplaced or of another namespace.
        bool xmlsec; ///< whether xmlsec1 finds that the signature holds
    } cases[] = {
        {"an Object after KeyInfo, with another firm's certificate",
         ReplaceAll(good, "</KeyInfo>", "</KeyInfo><Object>" + data(theirs) + "</Object>"),
         "o elemento Signature traz o elemento Object onde o leiaute pede o seu fim", true},
        {"another firm's certificate in KeyInfo, and the firm's in an Object before it",
         ReplaceAll(theirKeyInfo, "<KeyInfo>", "<Object>" + data(ours) + "</Object><KeyInfo>"),
         "o elemento Signature traz o elemento Object onde o leiaute pede o elemento KeyInfo", false},
        {"another firm's certificate in KeyInfo, and the firm's signed in SignedInfo",
         Resigned(ReplaceAll(theirKeyInfo, signedInfoEnd, certificate(ours) + signedInfoEnd),
                  *settings.FindCertificate()),
         "o elemento SignedInfo traz o elemento X509Certificate onde o leiaute pede o seu fim", false},
        {"another firm's certificate in KeyInfo, and the firm's signed in a Transform",
         Resigned(
             ReplaceAll(theirKeyInfo, enveloped, ReplaceAll(enveloped, "/>", ">") + certificate(ours) + "</Transform>"),
             *settings.FindCertificate()),
         "o elemento Transform traz o elemento X509Certificate onde o leiaute pede o seu fim", false},
        {"another firm's certificate in KeyInfo, and the firm's before its X509Data",
         ReplaceAll(theirKeyInfo, "<KeyInfo>", "<KeyInfo>" + certificate(ours)),
         "o elemento KeyInfo traz o elemento X509Certificate onde o leiaute pede o elemento X509Data", false},
        {"two X509Data", ReplaceAll(good, "</X509Data>", "</X509Data>" + data(theirs)),
         "o elemento KeyInfo traz o elemento X509Data onde o leiaute pede o seu fim", true},
        {"an X509Data with two certificates",
         ReplaceAll(good, "</X509Certificate>", "</X509Certificate>" + certificate(theirs)),
         "o elemento X509Data traz o elemento X509Certificate onde o leiaute pede o seu fim", true},
        {"another firm's certificate in KeyInfo alone", theirKeyInfo, "não confere com o certificado que ela traz",
         false},
        {"KeyInfo before SignatureValue",
         ReplaceAll(ReplaceAll(good, keyInfo, ""), "<SignatureValue>", keyInfo + "<SignatureValue>"),
         "o elemento Signature traz o elemento KeyInfo onde o leiaute pede o elemento SignatureValue", false},
        {"no KeyInfo", ReplaceAll(good, keyInfo, ""), "falta o elemento KeyInfo no elemento Signature", false},
        {"an element of another namespace in KeyInfo", ReplaceAll(good, "<X509Data>", R"(<X509Data xmlns="urn:x">)"),
         "o elemento KeyInfo traz o elemento X509Data de outro namespace", false},
        {"a signed extra element in SignedInfo",
         Resigned(ReplaceAll(good, signedInfoEnd, "<Object>" + data(theirs) + "</Object>" + signedInfoEnd),
                  *settings.FindCertificate()),
         "o elemento SignedInfo traz o elemento Object onde o leiaute pede o seu fim", false},
        {"a signed second Reference",
         Resigned(ReplaceAll(good, signedInfoEnd, std::string(ElementText(good, "Reference")) + signedInfoEnd),
                  *settings.FindCertificate()),
         "o elemento SignedInfo traz o elemento Reference onde o leiaute pede o seu fim", true},
        {"a signed reference with one transform",
         Resigned(ReplaceAll(good, enveloped, ""), *settings.FindCertificate()),
         "falta o elemento Transform no elemento Transforms", true},
        {"a signed reference with the same transform twice",
         Resigned(
             ReplaceAll(good, enveloped, R"(<Transform Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/>)"),
             *settings.FindCertificate()),
         "traz duas vezes a transformação", true},
        {"text between the parts", ReplaceAll(good, "<SignedInfo>", "texto<SignedInfo>"),
         "o elemento Signature traz um texto fora dos seus elementos", true},
        {"the signature inside the element that it signs",
         ReplaceAll(ReplaceAll(good, "</infNFe>", ""), "</Signature>", "</Signature></infNFe>"),
         "não está no documento do elemento infNFe", true},
    };
    // The unaltered text must hold first, with the certificate from KeyInfo as its signer, so that
    // the refusals below can be put down to the changes.
    const platform::SignedElement element = platform::VerifyEnveloped(platform::XmlDocument(good));
    EXPECT_EQ(platform::ToBase64(element.signer), ours);
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.what);
        EXPECT_THAT(OurVerdict(sample.xml), HasSubstr(sample.reason));
        // Compared with its own column and not with our verdict, because the two verifiers are
        // meant to differ on some samples.
        EXPECT_EQ(static_cast<bool>(Verifies(sample.xml)), sample.xmlsec);
    }
}

} // namespace
} // namespace emissor::sefaz
