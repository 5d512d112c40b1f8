// The import of a manifest's file: a file that is not the firm's manifest, signed by the firm under the trusted root,
// is named, and the list is run again.
#include "desk/operations/desk_test.h"
#include "desk/operations/import_mdfe.h"
#include "mdfe/fixture/sample_manifest.h"
#include "platform/text.h"
#include "sandbox/authority/signatures.h"
#include "sefaz/xml_cut.h"

namespace emissor::desk {
namespace {

using testing::ElementsAre;

TEST_F(DeskTest, AManifestFileThatCannotBeReadIsNamedAndChangesNoRow) {
    mdfe::TMDFeComponent component{World()};
    printing::TDAMDFEReportPrinter damdfe;
    const DataSet manifests;
    int queries = 0;
    const std::string file = host.folder.Path("quebrado-mdfe.xml");
    platform::WriteFileWhole(file, "<mdfeProc><MDFe><infMDFe Id=\"MDFe1\">");
    const std::string before = Committed("select count(*) from mdfe");
    script.Press("OK");
    ImportMDFeFromXml({.database = host.database,
                       .component = component,
                       .printer = damdfe,
                       .legalName = sandbox::kNormalEmitter.legalName,
                       .manifests = manifests,
                       .requery = [&] { ++queries; },
                       .parent = window.get()},
                      file);
    ASSERT_EQ(script.told.size(), 1u);
    EXPECT_THAT(script.told[0], testing::StartsWith("Erro:"));
    EXPECT_THAT(script.told[0], testing::EndsWith("\r" + file));
    EXPECT_EQ(queries, 1);
    EXPECT_EQ(Committed("select count(*) from mdfe"), before);
}

TEST_F(DeskTest, AnotherFirmsOrADamagedManifestIsNamedAndNeitherSentNorRecorded) {
    mdfe::TMDFeComponent component{World()};
    Configure(component);
    printing::TDAMDFEReportPrinter damdfe;
    const DataSet manifests;
    const std::string atlantico = sandbox::kNormalEmitter.cnpj;
    // By the sample firm's certificate, through the plug-in's signing for its own manifest and the sandbox's for any
    // other, which the plug-in's refuses to sign.
    const auto signedManifest = [&](const std::string& cnpj) {
        component.Manifestos.clear();
        mdfe::Manifesto& item = component.Manifestos.NewItem();
        item.MDFe = test::SampleManifest();
        item.MDFe.emit.CNPJ = cnpj;
        if (cnpj != kCnpj)
            return sandbox::SignedBy(firm, item.GetXmlText());
        item.Sign();
        return item.GetXmlText();
    };
    // An altered manifest without an Id that holds the signed element, for the reader to take its Id from there.
    const std::string genuine = signedManifest(atlantico);
    const std::string signedElement(sefaz::ElementText(genuine, "infMDFe"));
    const std::string id = std::string(R"( Id=")") + std::string(sefaz::AttributeValue(signedElement, "Id")) + '"';
    const std::string outer =
        platform::ReplaceAll(platform::ReplaceAll(signedElement, id, ""), "<xNome>", "<xNome>Outra ");
    const std::string kept = platform::ReplaceAll(signedElement, "<infMDFe ",
                                                  std::string(R"(<infMDFe xmlns=")") +
                                                      std::string(sefaz::AttributeValue(genuine, "xmlns")) + R"(" )");
    const std::string nested = outer.substr(0, outer.rfind("</infMDFe>")) + kept + "</infMDFe>";
    // Signed anew by a certificate that names the firm, from an authority whose root bears the sandbox root's name.
    const sandbox::CertificateAuthority madeUp;
    const std::string madeUpSigning =
        sandbox::SignedBy(madeUp.IssueFirm(sandbox::kNormalEmitter.legalName, atlantico),
                          platform::ReplaceAll(genuine, std::string(sefaz::ElementText(genuine, "Signature")), ""));
    const std::pair<std::string, std::string> files[] = {
        {host.folder.Path("outra-firma-mdfe.xml"), signedManifest(kCnpj)},
        {host.folder.Path("alterado-mdfe.xml"),
         platform::ReplaceAll(signedManifest(atlantico), "<xNome>", "<xNome>Outra ")},
        {host.folder.Path("versao-mdfe.xml"),
         platform::ReplaceAll(signedManifest(atlantico), R"( versao="1.00">)", R"( versao="3.00">)")},
        {host.folder.Path("aninhado-mdfe.xml"), platform::ReplaceAll(genuine, signedElement, nested)},
        // The firm's manifests, signed by the sample firm's certificate, and by the made-up authority's.
        {host.folder.Path("assinado-por-outra-firma-mdfe.xml"), genuine},
        {host.folder.Path("autoridade-inventada-mdfe.xml"), madeUpSigning},
    };
    const std::string reasons[] = {kCnpj,
                                   "não confere",
                                   "Versão de layout não suportada: 3.00",
                                   "fora do lugar que o leiaute lhe dá",
                                   std::string("é do CNPJ ") + kCnpj + ", e o emitente é o CNPJ " + atlantico,
                                   "não leva a uma raiz confiável"};
    const std::string rows = Committed("select count(*) from mdfe");
    const std::size_t requests = authority.Requests().size();
    for (std::size_t i = 0; i < std::size(files); ++i) {
        SCOPED_TRACE(files[i].first);
        platform::WriteFileWhole(files[i].first, files[i].second);
        script.told.clear();
        script.Press("OK");
        ImportMDFeFromXml({.database = host.database,
                           .component = component,
                           .printer = damdfe,
                           .legalName = sandbox::kNormalEmitter.legalName,
                           .manifests = manifests,
                           .requery = [] {},
                           .parent = window.get()},
                          files[i].first);
        ASSERT_EQ(script.told.size(), 1u);
        EXPECT_THAT(script.told[0], testing::StartsWith("Erro:"));
        EXPECT_THAT(script.told[0], testing::HasSubstr(reasons[i]));
        EXPECT_THAT(script.told[0], testing::EndsWith("\r" + files[i].first));
        EXPECT_EQ(authority.Requests().size(), requests);
        EXPECT_EQ(Committed("select count(*) from mdfe"), rows);
    }
}

} // namespace
} // namespace emissor::desk
