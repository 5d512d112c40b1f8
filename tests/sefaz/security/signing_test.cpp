/*
 * Signs documents of several kinds with the firm's certificate and checks the outcome from both
 * sides: what is signed must verify under the sandbox root, and what may not be signed must be
 * refused with a given message. Signed takes the text through the search for the certificate and
 * NotaUtil::SignXml, and Verifies hands the result to a separate judge. Most refusals turn on one
 * rule, that the element the signature refers to must name the holder of the certificate. The last
 * two tests leave signing aside and give the XML parser and the Base64 reader texts of more than 4
 * GiB.
 */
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

/// The same signature template with its elements under the prefix "ds".
std::string Prefixed(std::string xml) {
    // Closing tags are set aside as \x01 first; otherwise the next step would turn "</A>" into
    // "<ds:/A>". In the end <A xmlns="u"></A> reads <ds:A xmlns:ds="u"></ds:A>. It suits only text
    // in which each "<" opens or closes an element, so not one with an XML declaration.
    xml = ReplaceAll(xml, "</", "\x01");
    xml = ReplaceAll(xml, "<", "<ds:");
    xml = ReplaceAll(xml, "\x01", "</ds:");
    return ReplaceAll(xml, "xmlns=", "xmlns:ds=");
}

TEST_F(Signing, PutsACompactSignatureLastInEachKindOfDocument) {
    // Each names the firm where its kind does.
    const struct {
        // A cancellation has no CNPJ element. Its signer is read from the key, where the CNPJ
        // takes the fourteen digits from the seventh on.
        std::string root, element, signer;
    } kinds[] = {{"NFe", "infNFe", "<emit><CNPJ>11222333000181</CNPJ></emit>"},
                 {"cancNFe", "infCanc", "<chNFe>35150311222333000181550010000000011000000010</chNFe>"},
                 {"inutNFe", "infInut", "<CNPJ>11222333000181</CNPJ>"},
                 {"envDPEC", "infDPEC", "<ideDec><CNPJ>11222333000181</CNPJ></ideDec>"},
                 {"evento", "infEvento", "<CNPJ>11222333000181</CNPJ>"}};
    for (const auto& [root, element, signer] : kinds) {
        // The declaration, the two spaces and the accented letters are there to be kept: the
        // result must begin with exactly this text.
        const std::string start = R"(<?xml version="1.0" encoding="utf-8" ?><)" + root + R"( xmlns="urn:a"><)" +
                                  element + R"( Id="ID1">)" + signer + R"(<x>A &amp; B  ção</x></)" + element + ">";
        // The element after the closing root must vanish, as the pattern below wants the text to
        // end with the root's own closing tag.
        const std::string xml = Signed(start + "</" + root + "><next/>");

        EXPECT_TRUE(Verifies(xml, element));
        EXPECT_THAT(xml, StartsWith(start + "<Signature xmlns="));
        // The character classes leave out spaces and line breaks, so Base64 broken into lines, as
        // libraries often write it, would not match.
        EXPECT_THAT(xml, ContainsRegex("<SignatureValue>[A-Za-z0-9+/=]+</SignatureValue><KeyInfo><X509Data>"
                                       "<X509Certificate>[A-Za-z0-9+/=]+</X509Certificate></X509Data></KeyInfo>"
                                       "</Signature></" +
                                       root + ">$"));
    }
    // One changed letter must break the signature, which shows that the judge does compare the
    // content.
    EXPECT_FALSE(Verifies(ReplaceAll(Signed(), "A &amp; B", "A &amp; C")));
}

TEST_F(Signing, RemovesLineBreaksWithoutSpoilingTheSignature) {
    // Breaks stand in each place that needs its own care. The one between infNFe and Id is all
    // that parts the two, so it cannot just be deleted, and the one in the CNPJ must not hide the
    // emitter. The reference &#13; goes as well, since it stands for a carriage return. Content of
    // the element counts in the digest, so the breaks have to go before it is computed; removed
    // afterwards, they would spoil the signature.
    const std::string xml =
        Signed("<NFe xmlns=\"urn:a\" xmlns:b=\"urn:b\">\r\n <infNFe\nId=\"NFe1\" b:c='\"'>\r\n"
               "  <x>one\n&amp; two&#13;</x><!-- a\nnote --><y><![CDATA[<\n>]]></y><emit><CNPJ>\n11222333000181</CNPJ>"
               "</emit></infNFe>\n</NFe>\n");
    EXPECT_TRUE(Verifies(xml));
    EXPECT_THAT(xml, HasSubstr("<x>one&amp; two</x>"));
    EXPECT_EQ(xml.find_first_of("\r\n"), std::string::npos);
}

TEST_F(Signing, ReusesASignatureThatIsThereAndKeepsWhatFollowsIt) {
    const std::string protocol = R"(<protNFe versao="2.00"><xMotivo>Autorizado o uso</xMotivo></protNFe></nfeProc>)";
    // The inner call signs the note, and the replacement then makes that signature stale. The
    // outer call must compute it anew in the same place: it verifies again, nothing is added
    // beside it, and the protocol behind it stays.
    const std::string xml = Signed("<nfeProc>" + ReplaceAll(Signed(), "A &amp; B", "Outra") + protocol);

    EXPECT_TRUE(Verifies(xml));
    EXPECT_THAT(xml, EndsWith(protocol));
    EXPECT_EQ(xml.find("<X509Certificate>"), xml.rfind("<X509Certificate>"));
    EXPECT_EQ(xml.find("<Signature "), xml.rfind("<Signature "));
}

TEST_F(Signing, RefusesWhatItCannotSignSoundly) {
    // The root is left open so that each case can add its own piece and close it. The firm is
    // named as emitter, so these refusals come from the form of the document and not from who
    // signs it.
    const std::string note = R"(<NFe><infNFe Id="A"><emit><CNPJ>11222333000181</CNPJ></emit></infNFe>)";
    const std::string doctype = R"(<!DOCTYPE NFe [<!ENTITY e SYSTEM "file:///etc/passwd">]>)";
    // Each message is compared only by its beginning. Two elements with the Id "A" are refused
    // like a reference to a missing "B", because the signature has to point to exactly one
    // element.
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

TEST_F(Signing, OnlyInTheNameOfTheFirmOrPersonThatTheCertificateNames) {
    // Common to all refusals for the wrong party, including those about a CPF; the details come
    // after it.
    constexpr char kRefused[] = "CNPJ-Base do Emitente difere do CNPJ-Base do Certificado Digital";
    const auto note = [](const std::string& inside) {
        return R"(<NFe xmlns="urn:a"><infNFe Id="NFe1">)" + inside + "</infNFe></NFe>";
    };
    const auto event = [](const std::string& inside) {
        return R"(<evento xmlns="urn:a"><infEvento Id="ID1">)" + inside + "</infEvento></evento>";
    };
    const std::string firm = "<CNPJ>11222333000181</CNPJ>";
    const std::string other = "<CNPJ>99888777000100</CNPJ>";
    const struct {
        const char* what;
        // The firm's certificate is in use for every row, and it also signs for a branch, since
        // 11222333000262 begins with the same eight digits, 11222333. The key of the cancelled
        // note has 99888777000100 from its seventh digit on, so that row is another firm's.
        std::string xml;
        // When false, the refusal must begin with kRefused, so a row that failed for its form
        // instead would not pass.
        bool signs;
    } cases[] = {
        {"the firm's note", note("<emit>" + firm + "</emit>"), true},
        {"a branch's note", note("<emit><CNPJ>11222333000262</CNPJ></emit>"), true},
        {"another firm's note", note("<emit>" + other + "</emit>"), false},
        {"another firm's note to the firm", note("<emit>" + other + "</emit><dest>" + firm + "</dest>"), false},
        {"another firm's note that names the firm before its emitter",
         note("<x>" + firm + "</x><emit>" + other + "</emit>"), false},
        {"a person's note", note("<emit><CPF>12345678909</CPF></emit>"), false},
        {"a note without emitter", note("<x>" + firm + "</x>"), false},
        {"the firm's event", event(firm + "<detEvento>" + other + "</detEvento>"), true},
        {"another firm's event about the firm", event(other + "<detEvento>" + firm + "</detEvento>"), false},
        {"another person's event", event("<CPF>12345678909</CPF><detEvento>" + firm + "</detEvento>"), false},
        {"another firm's voiding", R"(<inutNFe><infInut Id="ID1"><ano>15</ano>)" + other + "</infInut></inutNFe>",
         false},
        {"the cancellation of another firm's note",
         R"(<cancNFe><infCanc Id="ID1"><chNFe>35150399888777000100550010000000011000000010</chNFe></infCanc></cancNFe>)",
         false},
        {"another firm's DPEC", R"(<envDPEC><infDPEC Id="ID1"><ideDec>)" + other + "</ideDec></infDPEC></envDPEC>",
         false},
        // What is signed is the element that the signature refers to, not the first that names the firm.
        {"a template that refers to another firm's element",
         R"(<NFe><infNFe Id="A"><emit>)" + firm + R"(</emit></infNFe><infEvento Id="B">)" + other + "</infEvento>" +
             platform::SignatureTemplate("B") + "</NFe>",
         false},
        // The party is read as the parser reads the element that the signature refers to: its own group and field,
        // under whatever prefix, not the first of that name that a search of the text meets.
        {"another firm's note that names the firm in a group nested before its emitter",
         note("<ide><emit>" + firm + "</emit></ide><emit>" + other + "</emit>"), false},
        {"another firm's event that names the firm inside a field before its author",
         event("<cOrgao>" + firm + "</cOrgao>" + other), false},
        {"an emitter named both by a CNPJ and by a CPF", note("<emit>" + firm + "<CPF>12345678909</CPF></emit>"),
         false},
        {"another firm's note behind an element named Signature that refers to the firm's event",
         R"(<NFe xmlns="urn:a"><infNFe Id="A"><emit>)" + other + R"(</emit></infNFe><infEvento Id="B">)" + firm +
             R"(</infEvento><Signature><Reference URI="#B"/></Signature>)" +
             Prefixed(platform::SignatureTemplate("A")) + "</NFe>",
         false},
        {"another firm's note behind a namesake whose Id is of another namespace",
         R"(<NFe xmlns="urn:a" xmlns:x="urn:x"><infNFe x:Id="A"><emit>)" + firm +
             R"(</emit></infNFe><infNFe Id="A"><emit>)" + other + "</emit></infNFe>" +
             platform::SignatureTemplate("A") + "</NFe>",
         false},
        {"the firm's note under a template with a prefix",
         R"(<NFe xmlns="urn:a"><infNFe Id="A"><emit>)" + firm + "</emit></infNFe>" +
             Prefixed(platform::SignatureTemplate("A")) + "</NFe>",
         true},
        {"the firm's note whose CNPJ is written with a character reference",
         note("<emit><CNPJ>&#x31;1222333000181</CNPJ></emit>"), true},
    };
    for (const auto& [what, xml, signs] : cases) {
        if (signs)
            EXPECT_NO_THROW(Signed(xml)) << what;
        else
            EXPECT_THAT(test::Raised<ENFeException>([&] { Signed(xml); }), StartsWith(kRefused)) << what;
    }

    // A person's certificate signs in the name of its holder's CPF, and of nobody else.
    const sandbox::Identity person = authority.IssuePerson("Maria Produtora", "01021970", "12345678909");
    // Lies beside the firm's file and opens with the same password, so the serial number set next
    // is what selects it.
    platform::WriteFileWhole(folder.Path("pessoa.pfx"), person.Pkcs12(kPassword));
    settings.SetNumeroSerie(person.SerialNumber());
    EXPECT_TRUE(Verifies(Signed(note("<emit><CPF>12345678909</CPF></emit>"))));
    // Persons have no branches, so the CPF has to match whole. The message must give both numbers,
    // the one in the certificate and the one in the note.
    EXPECT_THAT(test::Raised<ENFeException>([&] { Signed(note("<emit><CPF>98765432100</CPF></emit>")); }),
                AllOf(StartsWith(kRefused), HasSubstr("traz o CPF 12345678909"),
                      HasSubstr("nomeia como emitente o CPF 98765432100")));
    EXPECT_THAT(test::Raised<ENFeException>([&] { Signed(note("<emit>" + firm + "</emit>")); }), StartsWith(kRefused));
}

TEST(XmlText, LongerThanTheParserCanCountIsRefusedNotReadCutShort) {
    // A text of 4 GiB and a few bytes, whose size the parser's int would take for the few bytes alone.
    const std::string note = R"(<NFe><infNFe Id="A"/></NFe>)";
    // The lower 32 bits of this size are the note's own length, 27, so a count squeezed into an
    // int would see a complete and well-formed document.
    const std::size_t size = (std::size_t{1} << 32) + note.size();
    // Anonymous memory reads as zeros and takes up real pages only where it is touched, so a text
    // of this size costs little as long as it is refused by its length.
    void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    // Has to end the test here, because the copy below would otherwise write to the address that
    // marks a failure.
    ASSERT_NE(memory, MAP_FAILED);
    std::memcpy(memory, note.data(), note.size());
    // The note alone would parse, so an exception can only come from the rest being taken into
    // account.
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
    // Line breaks between groups are allowed, so a text of ordinary size that is split over lines
    // still decodes whole.
    EXPECT_EQ(platform::FromBase64("QUJD\r\nREVG"), "ABCDEF");
}

} // namespace
} // namespace emissor::sefaz
