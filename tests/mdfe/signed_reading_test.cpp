// A manifest's file laid out anew is read as the XML parser reads it, or refused: never read otherwise than signed.
#include "mdfe_test.h"

#include "core/access_key.h"
#include "mdfe/mdfe_util.h"
#include "mdfe/proc_mdfe.h"
#include "platform/files.h"
#include "platform/security/digest.h"
#include "platform/text.h"
#include "sefaz/xml_cut.h"

#include <fmt/format.h>

#include <functional>

namespace emissor::test {
namespace {

using testing::HasSubstr;

class SignedManifestReading : public MDFeTest {
protected:
    /// The signed manifest with the authority's protocol for it.
    std::string Authorised(mdfe::Manifesto& manifest) {
        manifest.Sign();
        return Authorised(manifest.RootElement(), manifest.Key());
    }

    /// A signed manifest with the authority's protocol for that key.
    static std::string Authorised(const std::string& signedText, const std::string& key) {
        return fmt::format(
            R"(<?xml version="1.0" encoding="UTF-8"?><mdfeProc versao="1.00" xmlns="{}">{})"
            R"(<protMDFe versao="1.00"><infProt><tpAmb>2</tpAmb><verAplic>RS20150601</verAplic>)"
            R"(<chMDFe>{}</chMDFe><dhRecbto>2015-06-09T14:31:00</dhRecbto><nProt>958150000000123</nProt>)"
            R"(<digVal>{}</digVal><cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo>)"
            R"(</infProt></protMDFe></mdfeProc>)",
            mdfe::kMDFeNamespace, signedText, key, sefaz::ElementValue(signedText, "DigestValue"));
    }

    /// Loads the file as the desk's import does; gives the reason of a refusal, or the empty text.
    std::string Load(const std::string& text) {
        const std::string path = Saved("importado-mdfe.xml");
        platform::WriteFileWhole(path, text);
        component.Manifestos.clear();
        try {
            component.Manifestos.AddFromXmlFile(path);
            if (component.Manifestos.Count() != 1)
                return "carregou " + std::to_string(component.Manifestos.Count());
            component.Manifestos.ItemAt(0).CheckAuthenticity();
        } catch (const std::exception& error) {
            return error.what();
        }
        return {};
    }
};

TEST_F(SignedManifestReading, ALayoutThatKeepsTheSignatureIsReadWithTheSignedValues) {
    mdfe::Manifesto& manifest = AddManifest();
    const mdfe::TMDFe model = manifest.MDFe;
    const std::string genuine = Authorised(manifest);
    const std::string ns(mdfe::kMDFeNamespace);
    const std::pair<std::string, std::string> layouts[] = {
        {"<vCarga>", fmt::format(R"(<vCarga xmlns="{}" >)", ns)},
        {"<nMDF>", fmt::format(R"(<nMDF xmlns="{}">)", ns)},
        {"<xNome>Transportes", "<xNome><!-- x\r\n--><![CDATA[Transp]]>&#111;rtes"},
        {"<cStat>100", R"(<cStat xmlns:q="urn:q">1<!-- -->0&#48;)"},
        {"<protMDFe ", fmt::format(R"(<p:protMDFe xmlns:p="{}" )", ns)},
    };
    std::string relaid = genuine;
    for (const auto& [from, to] : layouts) {
        ASSERT_NE(relaid.find(from), std::string::npos) << from;
        relaid = platform::ReplaceAll(relaid, from, to);
    }
    relaid = platform::ReplaceAll(relaid, "</protMDFe>", "</p:protMDFe>");

    ASSERT_EQ(Load(genuine), "");
    const std::string signedModel = component.Manifestos.ItemAt(0).GenerateXml().xml;
    ASSERT_EQ(Load(relaid), "");
    mdfe::Manifesto& read = component.Manifestos.ItemAt(0);
    // Written again, the model read from the other layout is the one read from the signed text.
    EXPECT_EQ(read.GenerateXml().xml, signedModel);
    EXPECT_EQ(read.MDFe.Ide.nMDF, model.Ide.nMDF);
    EXPECT_DOUBLE_EQ(read.MDFe.tot.vCarga, model.tot.vCarga);
    EXPECT_EQ(read.MDFe.procMDFe.nProt, "958150000000123");
    EXPECT_EQ(read.MDFe.procMDFe.cStat, 100);
    EXPECT_DOUBLE_EQ(read.PrintedMDFe().tot.vCarga, model.tot.vCarga);
}

TEST_F(SignedManifestReading, AFileThatWouldBeReadOtherwiseIsRefused) {
    mdfe::Manifesto& manifest = AddManifest();
    const std::string genuine = Authorised(manifest);
    const std::string key = manifest.Key();
    const std::string protocol(sefaz::ElementText(genuine, "protMDFe"));
    // Signed by the firm after the change, so only the reading can tell.
    manifest.MDFe.emit.xNome = "Firma";
    const std::string resigned = platform::ReplaceAll(
        Authorised(manifest), "<emit>", R"(<emit xmlns="urn:x"><CNPJ>11111111000191</CNPJ></emit><emit>)");
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"emitente de outro namespace", resigned, "de fora do leiaute"},
        {"segunda chave no protocolo",
         platform::ReplaceAll(genuine, "</chMDFe>", "</chMDFe><chMDFe>" + key.substr(0, 43) + "0</chMDFe>"),
         "chMDFe aparece mais de uma vez"},
        {"protocolo dentro do protocolo", platform::ReplaceAll(genuine, "</infProt>", "</infProt>" + protocol),
         "malformado"},
        {"segundo protocolo", platform::ReplaceAll(genuine, "</mdfeProc>", protocol + "</mdfeProc>"),
         "mais de um protocolo"},
        // After the root, the parser refuses it: the file is no one document.
        {"protocolo fora do mdfeProc", genuine + protocol, "Extra content at the end of the document"},
        {"protocolo na assinatura",
         platform::ReplaceAll(genuine, "</KeyInfo>", "</KeyInfo><Object>" + protocol + "</Object>"), "fora do lugar"},
        {"protocolo de outro ambiente", platform::ReplaceAll(genuine, "<infProt><tpAmb>2", "<infProt><tpAmb>1"),
         "é do ambiente 1, e o documento"},
        // Its protocol is judged as a note's is: by its code read as it stands, and the code agrees with the reason.
        {"cstat com letras", platform::ReplaceAll(genuine, "<cStat>100</cStat>", "<cStat>1a0b0</cStat>"),
         "não é de autorização"},
        {"cstat com espaco", platform::ReplaceAll(genuine, "<cStat>100</cStat>", "<cStat>10 0</cStat>"),
         "não é de autorização"},
        {"protocolo de rejeicao",
         platform::ReplaceAll(platform::ReplaceAll(genuine, "<cStat>100</cStat>", "<cStat>204</cStat>"),
                              "Autorizado o uso do MDF-e", "Rejeicao: Duplicidade de MDF-e"),
         "não é de autorização"},
        {"cancelado autorizado", platform::ReplaceAll(genuine, "<cStat>100</cStat>", "<cStat>101</cStat>"),
         "não dizem o mesmo"},
        // The file is one document, whose root has its namespace as the parser places it.
        {"segunda declaracao", platform::ReplaceAll(genuine, "?><mdfeProc", R"(?><?xml version="1.0"?><mdfeProc)"),
         "XML declaration allowed only at the start"},
        {"namespace num comentario",
         platform::ReplaceAll(genuine, fmt::format(R"(<mdfeProc versao="1.00" xmlns="{}">)", mdfe::kMDFeNamespace),
                              fmt::format(R"(<!-- xmlns="{}" --><mdfeProc versao="1.00">)", mdfe::kMDFeNamespace)),
         "de fora do leiaute (sem namespace)"},
        {"campo de outro namespace no protocolo",
         platform::ReplaceAll(genuine, "<nProt>", R"(<nProt xmlns="urn:x">1</nProt><nProt>)"), "de fora do leiaute"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_THAT(Load(test.text), HasSubstr(test.reason));
    }
}

/// The key with other digits at that place, and the check digit that they call for.
std::string WithDigits(const std::string& key, std::size_t at, const std::string& digits) {
    const std::string body = std::string(key.substr(0, 43)).replace(at, digits.size(), digits);
    int digit = 0;
    core::AccessKeyCheckDigit(digit, body);
    return body + std::to_string(digit);
}

TEST_F(SignedManifestReading, AManifestSignedUnderAnotherKeyIsRefusedNamingTheFirstFieldThatDisagrees) {
    mdfe::TMDFe own = test::SampleManifest();
    test::WriteManifest(own);
    const std::string key = own.infMDFe.Id.substr(4);
    const std::size_t ownKey = std::string::npos;
    const struct {
        const char* field;
        std::size_t at; ///< where the other key differs; ownKey for the manifest's own key
        std::string digits;
        std::string number = "1"; ///< as the manifest writes it
    } places[] = {
        {"cUF", 0, "33"},
        {"dhEmi", 2, "1505"},
        {"CNPJ", 6, "31509482000133"},
        {"mod", 20, "57"},
        {"serie", 22, "002"},
        {"nMDF", 25, "000000777"},
        {"tpEmis", 34, "2"},
        {"cMDF", 35, "12345678"},
        {"cDV", ownKey, ""},
        // Written so that a reader which keeps only the digits takes it for the other key's.
        {"nMDF", 25, "000000777", "7-7-7"},
    };
    const auto certificate = settings.Certificados.FindCertificate();
    for (const auto& place : places) {
        SCOPED_TRACE(place.field + (" " + place.number));
        const std::string other = place.at == ownKey ? key : WithDigits(key, place.at, place.digits);
        // The writer keeps the Id that a manifest has, and takes its code and check digit from it.
        mdfe::TMDFe forged = test::SampleManifest();
        forged.infMDFe.Id = "MDFe" + other;
        std::string text(sefaz::ElementText(test::WriteManifest(forged), "MDFe"));
        if (place.at == 35)
            text = platform::ReplaceAll(text, "<cMDF>" + other.substr(35, 8), "<cMDF>" + key.substr(35, 8));
        text = platform::ReplaceAll(text, "<nMDF>1</nMDF>", "<nMDF>" + place.number + "</nMDF>");
        if (place.at == ownKey)
            text = platform::ReplaceAll(text, fmt::format("<cDV>{}</cDV>", key.back()),
                                        fmt::format("<cDV>{}</cDV>", key.back() == '9' ? 0 : key.back() - '0' + 1));
        const std::string file = Authorised(mdfe::MDFeUtil::SignXml(text, *certificate), other);
        ASSERT_TRUE(Verifies(file, "infMDFe"));
        // A number with other signs is no number to any parser, before it is another key's.
        const bool digits = std::ranges::all_of(place.number, [](char c) { return c >= '0' && c <= '9'; });
        EXPECT_THAT(Load(file),
                    HasSubstr(digits ? fmt::format("não é a dos campos do documento: o campo {} dá", place.field)
                                     : fmt::format("Tag <NMDF> com conteúdo inválido. {}", place.number)));
    }
}

TEST_F(SignedManifestReading, AManifestWhoseSignatureCarriesACertificateOutOfItsPlaceIsRefused) {
    mdfe::Manifesto& manifest = AddManifest();
    const std::string genuine = Authorised(manifest);
    const auto data = [](const std::string& value) {
        return "<X509Data><X509Certificate>" + value + "</X509Certificate></X509Data>";
    };
    const std::string ours = data(std::string(sefaz::ElementValue(genuine, "X509Certificate")));
    const std::string theirs =
        data(platform::ToBase64(issuer.IssueFirm("Serido Comercio", "31509482000133").CertificateDer()));
    const struct {
        const char* name;
        std::string text;
        const char* reason;
        bool xmlsec; ///< whether xmlsec1 finds that the signature holds
    } cases[] = {
        {"outra firma no KeyInfo, a firma num Object antes dele",
         platform::ReplaceAll(platform::ReplaceAll(genuine, ours, theirs), "<KeyInfo>",
                              "<Object>" + ours + "</Object><KeyInfo>"),
         "o elemento Signature traz o elemento Object onde o leiaute pede o elemento KeyInfo", false},
        {"outra firma num Object depois do KeyInfo",
         platform::ReplaceAll(genuine, "</KeyInfo>", "</KeyInfo><Object>" + theirs + "</Object>"),
         "o elemento Signature traz o elemento Object onde o leiaute pede o seu fim", true},
        {"dois certificados no X509Data",
         platform::ReplaceAll(genuine, "</X509Certificate>",
                              "</X509Certificate>" + std::string(sefaz::ElementText(theirs, "X509Certificate"))),
         "o elemento X509Data traz o elemento X509Certificate onde o leiaute pede o seu fim", true},
    };
    ASSERT_EQ(Load(genuine), "");
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(static_cast<bool>(Verifies(test.text, "infMDFe")), test.xmlsec);
        EXPECT_THAT(Load(test.text), HasSubstr(test.reason));
    }
}

} // namespace
} // namespace emissor::test
