// The authority judges the plug-in, so it is tried here with messages that the plug-in did not write.
#include "platform/files.h"
#include "platform/net/http.h"
#include "platform/security/certificate_store.h"
#include "platform/text.h"
#include "sandbox/authority/authority.h"
#include "sandbox/authority/signatures.h"
#include "sandbox/project_files.h"
#include "support/judges.h"

#include <fmt/core.h>

#include <optional>

namespace emissor::sandbox {
namespace {

const std::string kFirm = "11222333000181";
const std::string kSupplier = "23456780000184";

std::string Message(const std::string& root, const std::string& version, const std::string& content) {
    const bool manifest = platform::Contains(root, "MDFe");
    return Group(
        fmt::format(R"({} xmlns="{}" versao="{}")", root, manifest ? kManifestNamespace : kNoteNamespace, version),
        content);
}

class SandboxAuthority : public testing::Test {
protected:
    SandboxAuthority() {
        platform::WriteFileWhole(folder.Path("ca.pem"), issuer.RootPem());
        platform::WriteFileWhole(folder.Path("firm.pfx"), firm.Pkcs12("secret"));
        connection.extraRootsFile = folder.Path("ca.pem");
        connection.clientCertificate = platform::ReadStore({.folder = folder.Path()}, "secret").certificates.at(0);
    }

    Xml Ask(const std::string& wsdl, const std::string& text) {
        const auto response = Post(wsdl, text);
        EXPECT_EQ(response.status, 200) << response.body;
        return Xml(authority.Requests().back().answer);
    }

    /// The notes' services answer at any address; the manifests' authoriser at each service's own, by default.
    platform::HttpResponse Post(const std::string& wsdl, const std::string& text,
                                std::optional<std::string> path = std::nullopt) {
        const Xml message(text);
        const bool dpec = wsdl.starts_with("SCE");
        const std::string prefix = dpec ? "sce" : wsdl.starts_with("MDFe") ? "mdfe" : "nfe";
        const std::string service = fmt::format(R"("{}/wsdl/{}")", message.Namespace(), wsdl);
        const std::string envelope =
            Group(dpec ? R"(s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/")"
                       : R"(s:Envelope xmlns:s="http://www.w3.org/2003/05/soap-envelope")",
                  Group("s:Header", Group(prefix + "CabecMsg xmlns=" + service,
                                          Field("cUF", 31) + Field("versaoDados", message.Attribute("", "versao")))) +
                      Group("s:Body", Group(prefix + "DadosMsg xmlns=" + service, text)));
        if (!path)
            path = prefix == "mdfe" ? fmt::format("/ws/{0}/{0}.asmx", wsdl) : "/";
        return platform::HttpClient(connection)
            .Post("https://" + authority.Host() + *path, envelope,
                  {{"Content-Type", dpec ? "text/xml" : "application/soap+xml"}, {"SOAPAction", service}});
    }

    /// A signed note that this authority has not seen.
    std::string FreshNote() {
        Authority other(issuer);
        return other.Document(other.AddSupplierNote({kFirm, "FIRMA"}))->signedText;
    }

    Xml SendAtOnce(const std::string& note) {
        return Ask("NfeAutorizacao", Message("enviNFe", "3.10", Field("idLote", 1) + Field("indSinc", 1) + note));
    }

    std::string Manifestation(const std::string& key) {
        const std::string event =
            Group(fmt::format(R"(infEvento Id="ID210210{}01")", key),
                  Field("cOrgao", 91) + Field("tpAmb", 2) + Field("CNPJ", kFirm) + Field("chNFe", key) +
                      Field("dhEvento", "2015-03-09T10:00:00-03:00") + Field("tpEvento", 210210) +
                      Field("nSeqEvento", 1) + Field("verEvento", "1.00") +
                      Group(R"(detEvento versao="1.00")", Field("descEvento", "Ciencia da Operacao")));
        return Message("envEvento", "1.00", Field("idLote", 1) + SignedBy(firm, Message("evento", "1.00", event)));
    }

    platform::TemporaryFolder folder;
    CertificateAuthority issuer;
    Identity firm = issuer.IssueFirm("FIRMA", kFirm);
    Authority authority{issuer, {.schemaFolder = InstallSchemas(folder.Path("Schemas"))}};
    platform::ConnectionOptions connection;
};

TEST_F(SandboxAuthority, AuthorisesOnlyAValidNoteUnderItsIssuersSignatureAndOnlyOnce) {
    const std::string note = FreshNote();
    const std::string unsignedNote = note.substr(0, note.find("<Signature")) + "</NFe>";
    const std::pair<std::string, int> attempts[] = {
        {unsignedNote, 225},
        {platform::ReplaceAll(note, "1250.00", "1.00"), 297},
        {SignedBy(CertificateAuthority().IssueFirm("IMPOSTOR", kSupplier), unsignedNote), 297},
        {SignedBy(firm, unsignedNote), 213},
        {note, 100},
        {note, 204}};
    for (const auto& [text, cStat] : attempts) {
        const Xml answer = SendAtOnce(text);
        EXPECT_EQ(answer.Number(answer.Find("infProt") ? "infProt/cStat" : "cStat"), cStat) << answer.Source();
    }
    ASSERT_EQ(authority.Documents().size(), 1u);
    EXPECT_EQ(authority.Documents()[0].signedText, note);
}

TEST_F(SandboxAuthority, RemembersANoteWhoseAnswerItDroppedAndWantsAClientCertificate) {
    authority.Inject(Service::Batch, {Fault::Drop});
    EXPECT_THROW(SendAtOnce(FreshNote()), platform::ENetworkError);
    EXPECT_EQ(authority.Documents().size(), 1u);

    connection.clientCertificate = nullptr;
    EXPECT_THROW(SendAtOnce(""), platform::ENetworkError);
    EXPECT_EQ(authority.Requests().size(), 1u);
}

TEST_F(SandboxAuthority, ItsAnswersPassTheOfficialSchemas) {
    SKIP_WITHOUT_OFFICIAL_SCHEMAS();
    const std::string environment = Field("tpAmb", 2);
    const std::string cnpj = Field("CNPJ", kFirm);
    const std::string receipt =
        Ask("NfeAutorizacao", Message("enviNFe", "3.10", Field("idLote", 1) + Field("indSinc", 0) + FreshNote()))
            .Text("nRec");
    const std::string key = authority.Documents().at(0).key;
    const std::string situation = environment + Field("xServ", "CONSULTAR");
    const std::string status = environment + Field("cUF", 31) + Field("xServ", "STATUS");
    const std::string voiding = Group(R"(infInut Id="ID3115)" + kFirm + R"(55001000000001000000002")",
                                      environment + "<xServ>INUTILIZAR</xServ><cUF>31</cUF><ano>15</ano>" + cnpj +
                                          "<mod>55</mod><serie>1</serie><nNFIni>1</nNFIni><nNFFin>2</nNFFin>"
                                          "<xJust>Numeros que foram saltados</xJust>");
    const std::string dpec = Group(
        R"(infDPEC Id="DPEC)" + kFirm + '"',
        Group("ideDec", "<cUF>31</cUF>" + environment + "<verProc>1</verProc>" + cnpj + "<IE>12345</IE>") +
            Group("resNFe", Field("chNFe", key) + cnpj + "<UF>SP</UF><vNF>1.00</vNF><vICMS>0</vICMS><vST>0</vST>"));
    authority.AddTaxpayer({"MG", "12345", kFirm, "FIRMA & FILHOS"});

    const struct {
        const char* wsdl;
        std::string message;
        int cStat;
    } exchanges[] = {
        {"NfeStatusServico2", Message("consStatServ", "2.00", status), 107},
        {"NfeStatusServico2", Message("consStatServ", "3.10", status), 107},
        {"NfeRecepcao2", Message("enviNFe", "2.00", Field("idLote", 1)), 225},
        {"NfeRetAutorizacao", Message("consReciNFe", "3.10", environment + Field("nRec", receipt)), 104},
        {"NfeRetRecepcao2", Message("consReciNFe", "2.00", environment + Field("nRec", "131000000000099")), 106},
        {"RecepcaoEvento", Manifestation(key), 128},
        {"RecepcaoEvento", Manifestation(key), 128},
        {"NfeConsulta2", Message("consSitNFe", "3.10", situation + Field("chNFe", key)), 100},
        {"NfeConsulta2", Message("consSitNFe", "2.01", situation + Field("chNFe", std::string(44, '1'))), 217},
        {"NfeInutilizacao2", SignedBy(firm, Message("inutNFe", "3.10", voiding)), 102},
        {"NfeInutilizacao2", SignedBy(firm, Message("inutNFe", "2.00", voiding)), 563},
        {"CadConsultaCadastro2",
         Message("ConsCad", "2.00", Group("infCons", "<xServ>CONS-CAD</xServ><UF>MG</UF>" + cnpj)), 111},
        {"SCERecepcaoRFB", SignedBy(firm, Message("envDPEC", "1.01", dpec)), 124},
        {"SCEConsultaRFB", Message("consDPEC", "1.01", environment + "<verAplic>1</verAplic>" + Field("chNFe", key)),
         125},
        {"NfeConsultaDest",
         Message("consNFeDest", "1.01",
                 environment + "<xServ>CONSULTAR NFE DEST</xServ>" + cnpj +
                     "<indNFe>0</indNFe><indEmi>0</indEmi><ultNSU>0</ultNSU>"),
         138},
        {"NfeDownloadNF",
         Message("downloadNFe", "1.00",
                 environment + "<xServ>DOWNLOAD NFE</xServ>" + Field("CNPJ", kSupplier) + Field("chNFe", key)),
         139},
        {"NFeDistribuicaoDFe",
         Message("distDFeInt", "1.00",
                 environment + "<cUFAutor>31</cUFAutor>" + cnpj +
                     Group("distNSU", Field("ultNSU", std::string(15, '0')))),
         138},
        {"MDFeStatusServico", Message("consStatServMDFe", "1.00", environment + Field("xServ", "STATUS")), 107},
        {"MDFeRecepcao", Message("enviMDFe", "1.00", Field("idLote", 1)), 225},
        {"MDFeConsulta", Message("consSitMDFe", "1.00", situation + Field("chMDFe", key.substr(1) + "0")), 217},
        {"MDFeConsNaoEnc",
         Message("consMDFeNaoEnc", "1.00", environment + Field("xServ", "CONSULTAR NÃO ENCERRADOS") + cnpj), 112},
    };
    for (const auto& [wsdl, message, cStat] : exchanges)
        EXPECT_EQ(Ask(wsdl, message).Number("cStat"), cStat) << message;
    for (const auto& request : authority.Requests()) {
        const Xml answer(request.answer);
        const std::string schema = fmt::format("{}_v{}.xsd", answer.RootName(), answer.Attribute("", "versao"));
        EXPECT_TRUE(test::PassesSchema(request.answer, schema));
    }
    EXPECT_EQ(authority.Document(key)->events.size(), 1u);
}

TEST_F(SandboxAuthority, AnswersAManifestServiceOnlyAtItsOwnAddress) {
    const std::string status = Message("consStatServMDFe", "1.00", Field("tpAmb", 2) + Field("xServ", "STATUS"));
    // Its web server takes a path without regard to case, as the sending's lower-case folder shows.
    EXPECT_EQ(Post("MDFeStatusServico", status, "/ws/mdfestatusservico/MDFeStatusServico.asmx").status, 200);
    for (const std::string path : {"/", "/ws/MDFeConsulta/MDFeConsulta.asmx"}) {
        const auto refused = Post("MDFeStatusServico", status, path);
        EXPECT_EQ(refused.status, 500) << path;
        EXPECT_TRUE(platform::Contains(refused.body, "No service at this address.")) << refused.body;
    }
}

TEST_F(SandboxAuthority, TheShortSchemasHoldTheEnvelopeAndTheTextLimits) {
    SchemaFolder schemas(ProjectFile("sandbox/schemas"));
    const std::string note = FreshNote();
    EXPECT_TRUE(schemas.Accepts(Xml(note), "note.xsd"));
    EXPECT_TRUE(schemas.Accepts(Xml(Manifestation(std::string(44, '1'))), "note.xsd"));
    EXPECT_FALSE(schemas.Accepts(Xml(platform::ReplaceAll(note, "FIRMA", std::string(61, 'A'))), "note.xsd"));
    EXPECT_FALSE(schemas.Accepts(Xml(Group("NFe xmlns='" + kNoteNamespace + "'", "<infNFe Id='a'/>")), "note.xsd"));
    const std::string cancellation = "evCancMDFe xmlns='" + kManifestNamespace + "'";
    EXPECT_TRUE(schemas.Accepts(Xml(Group(cancellation, Field("xJust", "Viagem que nao ocorreu"))), "manifest.xsd"));
    EXPECT_FALSE(schemas.Accepts(Xml(Group(cancellation, Field("xJust", "Curta"))), "manifest.xsd"));
}

} // namespace
} // namespace emissor::sandbox
