#include "firm_fixture.h"
#include "platform/security/digest.h"
#include "platform/security/xml_signature.h"
#include "platform/text.h"

#include <cstring>

#include <sys/mman.h>

namespace emissor::sefaz {
namespace {

using namespace testing;
using platform::ReplaceAll;
using Signing = FirmFixture;

TEST_F(Signing, PutsACompactSignatureLastInEachKindOfDocument) {
    for (const auto& [root, element] : {std::pair<std::string, std::string>("NFe", "infNFe"),
                                        {"cancNFe", "infCanc"},
                                        {"inutNFe", "infInut"},
                                        {"envDPEC", "infDPEC"},
                                        {"evento", "infEvento"}}) {
        const std::string start = R"(<?xml version="1.0" encoding="utf-8" ?><)" + root + R"( xmlns="urn:a"><)" +
                                  element + R"( Id="ID1"><x>A &amp; B  ção</x></)" + element + ">";
        const std::string xml = Signed(start + "</" + root + "><next/>");

        EXPECT_TRUE(Verifies(xml, element));
        EXPECT_THAT(xml, StartsWith(start + "<Signature xmlns="));
        EXPECT_THAT(xml, ContainsRegex("<SignatureValue>[A-Za-z0-9+/=]+</SignatureValue><KeyInfo><X509Data>"
                                       "<X509Certificate>[A-Za-z0-9+/=]+</X509Certificate></X509Data></KeyInfo>"
                                       "</Signature></" +
                                       root + ">$"));
    }
    EXPECT_FALSE(Verifies(ReplaceAll(Signed(), "A &amp; B", "A &amp; C")));
}

TEST_F(Signing, RemovesLineBreaksWithoutSpoilingTheSignature) {
    const std::string xml =
        Signed("<NFe xmlns=\"urn:a\" xmlns:b=\"urn:b\">\r\n <infNFe\nId=\"NFe1\" b:c='\"'>\r\n"
               "  <x>one\n&amp; two&#13;</x><!-- a\nnote --><y><![CDATA[<\n>]]></y></infNFe>\n</NFe>\n");
    EXPECT_TRUE(Verifies(xml));
    EXPECT_THAT(xml, HasSubstr("<x>one&amp; two</x>"));
    EXPECT_EQ(xml.find_first_of("\r\n"), std::string::npos);
}

TEST_F(Signing, ReusesASignatureThatIsThereAndKeepsWhatFollowsIt) {
    const std::string protocol = R"(<protNFe versao="2.00"><xMotivo>Autorizado o uso</xMotivo></protNFe></nfeProc>)";
    const std::string xml = Signed("<nfeProc>" + ReplaceAll(Signed(), "A &amp; B", "Outra") + protocol);

    EXPECT_TRUE(Verifies(xml));
    EXPECT_THAT(xml, EndsWith(protocol));
    EXPECT_EQ(xml.find("<X509Certificate>"), xml.rfind("<X509Certificate>"));
    EXPECT_EQ(xml.find("<Signature "), xml.rfind("<Signature "));
}

TEST_F(Signing, RefusesWhatItCannotSignSoundly) {
    const std::string note = R"(<NFe><infNFe Id="A"/>)";
    const std::string doctype = R"(<!DOCTYPE NFe [<!ENTITY e SYSTEM "file:///etc/passwd">]>)";
    const std::pair<std::string, std::string> cases[] = {
        {R"(<a Id="1"/>)", "Não encontrei inicio do URI: Id="},
        {"<NFe><infNFe Id='A'/></NFe>", "Não encontrei inicio do URI: aspas inicial"},
        {"<NFe><infNFe Id=\"A/></NFe>", "Não encontrei inicio do URI: aspas final"},
        {note + "<open></NFe>", "Não foi possível carregar o arquivo: " + note},
        {doctype + R"(<NFe><infNFe Id="A">&e;</infNFe></NFe>)", "Não foi possível carregar o arquivo: "},
        {note + "<Signature/></NFe>", "É preciso carregar o template antes de assinar."},
        {note + R"(<twin Id="A"/></NFe>)", "A referência \"#A\""},
        {note + platform::SignatureTemplate("B") + "</NFe>", "A referência \"#B\""},
        {note + ReplaceAll(platform::SignatureTemplate("A"), "rsa-sha1", "dsa-sha1") + "</NFe>", "O modelo da"},
    };
    for (const auto& [xml, message] : cases)
        EXPECT_THAT(test::Raised([&] { Signed(xml); }), StartsWith(message)) << xml;
}

TEST(XmlText, LongerThanTheParserCanCountIsRefusedNotReadCutShort) {
    // A text of 4 GiB and a few bytes, whose size the parser's int would take for the few bytes alone.
    const std::string note = R"(<NFe><infNFe Id="A"/></NFe>)";
    const std::size_t size = (std::size_t{1} << 32) + note.size();
    void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    std::memcpy(memory, note.data(), note.size());
    EXPECT_THROW(platform::XmlDocument(std::string_view(static_cast<const char*>(memory), size)), platform::EXmlError);
    ::munmap(memory, size);
}

TEST(Base64Text, LongerThanTheLibraryCanCountIsNoBase64NotReadCutShort) {
    // "QUJD" is "ABC"; behind it lie 4 GiB of zeros, which a count in an int would leave out.
    const std::size_t size = (std::size_t{1} << 32) + 4;
    void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    std::memcpy(memory, "QUJD", 4);
    EXPECT_EQ(platform::FromBase64(std::string_view(static_cast<const char*>(memory), size)), std::nullopt);
    ::munmap(memory, size);
    EXPECT_EQ(platform::FromBase64("QUJD\r\nREVG"), "ABCDEF");
}

} // namespace
} // namespace emissor::sefaz
