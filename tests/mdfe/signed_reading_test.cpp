// A manifest's file laid out anew is read as the XML parser reads it, or refused: never read otherwise than signed.
#include "mdfe_test.h"

#include "mdfe/proc_mdfe.h"
#include "platform/files.h"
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
        const std::string signedText = manifest.RootElement();
        return fmt::format(
            R"(<?xml version="1.0" encoding="UTF-8"?><mdfeProc versao="1.00" xmlns="{}">{})"
            R"(<protMDFe versao="1.00"><infProt><tpAmb>2</tpAmb><verAplic>RS20150601</verAplic>)"
            R"(<chMDFe>{}</chMDFe><dhRecbto>2015-06-09T14:31:00</dhRecbto><nProt>958150000000123</nProt>)"
            R"(<digVal>{}</digVal><cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo>)"
            R"(</infProt></protMDFe></mdfeProc>)",
            mdfe::kMDFeNamespace, signedText, manifest.Key(), sefaz::ElementValue(signedText, "DigestValue"));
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

} // namespace
} // namespace emissor::test
