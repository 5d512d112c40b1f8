// The check of a signature that came from outside, judged beside xmlsec1 on the same texts.
#include "firm_fixture.h"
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
        return element.name == "infNFe" && element.id == "NFe123" ? "" : "another element: " + element.name;
    } catch (const platform::EXmlError& error) {
        return error.what();
    }
}

std::string ReplaceValue(std::string xml, std::string_view element, std::string_view value) {
    const std::string open = "<" + std::string(element) + ">";
    const std::size_t from = xml.find(open) + open.size();
    return xml.replace(from, xml.find('<', from) - from, value);
}

TEST_F(Verification, AgreesWithXmlsecOnGoodAndDamagedTexts) {
    const std::string good = Signed();
    const std::string certificate(ElementValue(good, "X509Certificate"));
    const std::string signature(ElementValue(good, "SignatureValue"));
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
    const std::string xml =
        Signed(R"(<evento xmlns="urn:a"><infEvento Id="ID110111"><CNPJ>11222333000181</CNPJ></infEvento></evento>)");
    const platform::SignedElement element = platform::VerifyEnveloped(platform::XmlDocument(xml));
    EXPECT_EQ(element.name, "infEvento");
    EXPECT_EQ(element.id, "ID110111");
    EXPECT_TRUE(Verifies(xml, "infEvento"));
}

} // namespace
} // namespace emissor::sefaz
