// The mdfeProc that joins a signed manifest with its protocol.
#include "core/digits.h"
#include "mdfe/fixture/sample_manifest.h"
#include "platform/files.h"
#include "support/judges.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace emissor::test {
namespace {

using namespace mdfe;
using testing::HasSubstr;
using testing::Not;

// Gives each test a signed manifest on disk, its key, and a proc object that already points at the
// file. A test then supplies the protocol, either as an answer file or as fields of proc.
class ManifestProc : public testing::Test {
protected:
    // The order matters: the signature has to be in the manifest before it is written, and the key
    // can be read only afterwards, because the writing settles the Id.
    void SetUp() override {
        AddPlaceholderSignature(manifest);
        signedText = WriteManifest(manifest);
        key = core::KeepDigits(manifest.infMDFe.Id);
        platform::WriteFileWhole(folder.Path("manifest.xml"), signedText);
        proc.PathMDFe = folder.Path("manifest.xml");
    }

    // The number is used twice, in the Id and in nProt, so an empty one gives a protocol that has
    // the right key but nothing to show for it.
    std::string Protocol(std::string_view forKey, std::string_view number, int status = 100) const {
        return fmt::format(R"(<protMDFe versao="1.00"><infProt Id="ID{1}"><tpAmb>2</tpAmb><verAplic>RS1</verAplic>)"
                           R"(<chMDFe>{0}</chMDFe><dhRecbto>2015-06-10T08:16:00</dhRecbto><nProt>{1}</nProt>)"
                           R"(<digVal>q83vEjRWeJCrze8SNFZ4kKvN7xI=</digVal><cStat>{2}</cStat>)"
                           R"(<xMotivo>Autorizado o uso do MDF-e</xMotivo></infProt></protMDFe>)",
                           forKey, number, status);
    }

    platform::TemporaryFolder folder;
    TMDFe manifest = SampleManifest();
    std::string signedText;
    std::string key;
    TProcMDFe proc;
};

TEST_F(ManifestProc, TakesTheManifestsOwnProtocolFromAReceipt) {
    const std::string other = SampleCarriedKey(58, 7);
    const std::string mine = Protocol(key, "935150000000002");
    // The other manifest's protocol comes first, so taking the first one found would fail the
    // test.
    platform::WriteFileWhole(folder.Path("receipt.xml"),
                             "<retConsReciMDFe>" + Protocol(other, "935150000000001") + mine + "</retConsReciMDFe>");
    proc.PathRetConsReciMDFe = folder.Path("receipt.xml");
    ASSERT_TRUE(proc.BuildMdfeProc());
    const std::string& built = proc.Gerador.ArquivoFormatoXML;
    // The signed text must appear unchanged apart from its declaration, since a changed byte could
    // break a signature. The protocol follows it directly.
    EXPECT_THAT(built, HasSubstr(std::string(signedText.substr(signedText.find("<MDFe "))) + mine + "</mdfeProc>"));
    EXPECT_EQ(proc.nProt, "935150000000002");
    SKIP_WITHOUT_OFFICIAL_SCHEMAS();
    EXPECT_TRUE(PassesSchema(built, "procMDFe_v1.00.xsd"));
}

TEST_F(ManifestProc, BuildsNothingWithoutARealProtocol) {
    // Neither protocol will do: the first has a number but another manifest's key, the second has
    // the right key but no number.
    platform::WriteFileWhole(folder.Path("receipt.xml"), "<retConsReciMDFe>" +
                                                             Protocol(SampleCarriedKey(58, 7), "935150000000001") +
                                                             Protocol(key, "") + "</retConsReciMDFe>");
    proc.PathRetConsReciMDFe = folder.Path("receipt.xml");
    EXPECT_FALSE(proc.BuildMdfeProc());
    EXPECT_EQ(proc.Gerador.ArquivoFormatoXML, "");
    EXPECT_EQ(proc.Gerador.ListaDeAlertas.size(), 2);
}

TEST_F(ManifestProc, KeepsTheAuthorisationOfAClosedManifest) {
    // The answer has two states: 132 for the manifest as it stands now, and 100 inside the
    // protocol. The joined document must carry the protocol's.
    const std::string answer = fmt::format(R"(<retConsSitMDFe versao="1.00"><tpAmb>2</tpAmb><verAplic>RS1</verAplic>)"
                                           R"(<cStat>132</cStat><xMotivo>Encerramento de MDF-e homologado</xMotivo>)"
                                           R"(<cUF>35</cUF>{}</retConsSitMDFe>)",
                                           Protocol(key, "935150000000002"));
    platform::WriteFileWhole(folder.Path("situation.xml"), answer);
    proc.PathRetConsSitMDFe = folder.Path("situation.xml");
    ASSERT_TRUE(proc.BuildMdfeProc());
    const std::string& built = proc.Gerador.ArquivoFormatoXML;
    EXPECT_THAT(built, HasSubstr("<cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo>"));
    EXPECT_THAT(built, Not(HasSubstr("<cStat>132")));
}

TEST_F(ManifestProc, EscapesTheFieldsOfAProtocolThatItWrites) {
    // No answer file is named here, so the protocol is written from these fields and its text has
    // to be escaped on the way.
    proc.chMDFe = key;
    proc.nProt = "935150000000003";
    proc.cStat = 100;
    proc.xMotivo = "Autorizado <&> uso";
    ASSERT_TRUE(proc.BuildMdfeProc());
    EXPECT_THAT(proc.Gerador.ArquivoFormatoXML, HasSubstr("<xMotivo>Autorizado &lt;&amp;&gt; uso</xMotivo>"));

    // A manifest file that does not exist gives false and no text, not an exception.
    TProcMDFe missing;
    missing.PathMDFe = folder.Path("nowhere.xml");
    EXPECT_FALSE(missing.BuildMdfeProc());
    EXPECT_EQ(missing.Gerador.ArquivoFormatoXML, "");
}

} // namespace
} // namespace emissor::test
