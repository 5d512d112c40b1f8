// The import of a manifest's file: a file that is not the firm's manifest, signed by the firm under the trusted root,
// is named, and the list is run again.
#include "core/access_key.h"
#include "desk/operations/desk_test.h"
#include "desk/operations/import_mdfe.h"
#include "mdfe/fixture/sample_manifest.h"
#include "platform/text.h"
#include "sandbox/authority/signatures.h"
#include "sefaz/xml_cut.h"

#include <optional>

namespace emissor::desk {
namespace {

using testing::ElementsAre;

// Import() runs the operation on one file, and the tests compare four traces of it: the messages
// in script.told, the requests that reached the authority, the rows of mdfe, and the count of list
// queries. The answer to the error message must be queued before Import() is called, since the
// message comes up during the call.
class ImportManifest : public DeskTest {
protected:
    void Import(const std::string& file) {
        // requery only counts, so a test can tell that the operation asked for the list again
        // without a real list behind it.
        ImportMDFeFromXml({.database = host.database,
                           .component = component,
                           .printer = damdfe,
                           .legalName = sandbox::kNormalEmitter.legalName,
                           .manifests = manifests,
                           .requery = [this] { ++queries; },
                           .parent = window.get()},
                          file);
    }

    mdfe::TMDFeComponent component{World()};
    printing::TDAMDFEReportPrinter damdfe;
    const DataSet manifests;
    int queries = 0;
};

TEST_F(ImportManifest, AManifestFileThatCannotBeReadIsNamedAndChangesNoRow) {
    // The elements are never closed, so the text ends in the middle of the document and cannot be
    // parsed.
    const std::string file = host.folder.Path("quebrado-mdfe.xml");
    platform::WriteFileWhole(file, "<mdfeProc><MDFe><infMDFe Id=\"MDFe1\">");
    const std::string before = Committed("select count(*) from mdfe");
    script.Press("OK");
    Import(file);
    ASSERT_EQ(script.told.size(), 1u);
    EXPECT_THAT(script.told[0], testing::StartsWith("Erro:"));
    EXPECT_THAT(script.told[0], testing::EndsWith("\r" + file));
    // The list is run again even though nothing was imported, and just once.
    EXPECT_EQ(queries, 1);
    EXPECT_EQ(Committed("select count(*) from mdfe"), before);
}

TEST_F(ImportManifest, AnotherFirmsOrADamagedManifestIsNamedAndNeitherSentNorRecorded) {
    Configure(component);
    const std::string atlantico = sandbox::kNormalEmitter.cnpj;
    // By the sample firm's certificate, through the plug-in's signing for its own manifest and the sandbox's for any
    // other, which the plug-in's refuses to sign.
    const auto signedManifest = [&](const std::string& cnpj) {
        // The helper is called several times on the same component. Clearing first leaves one
        // manifest in it, and the result is returned as text, so it does not depend on the item
        // that the next call removes.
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
    // Builds the attribute just as it stands in the text, with its leading blank: an Id of MDFe123
    // gives ( Id="MDFe123"). Taking that whole piece out leaves the element well formed.
    const std::string id = std::string(R"( Id=")") + std::string(sefaz::AttributeValue(signedElement, "Id")) + '"';
    const std::string outer =
        platform::ReplaceAll(platform::ReplaceAll(signedElement, id, ""), "<xNome>", "<xNome>Outra ");
    // Cut out of the document, the element no longer has the namespace that its parent declares,
    // so the copy states it itself.
    const std::string kept = platform::ReplaceAll(signedElement, "<infMDFe ",
                                                  std::string(R"(<infMDFe xmlns=")") +
                                                      std::string(sefaz::AttributeValue(genuine, "xmlns")) + R"(" )");
    // The genuine element goes in just before the last closing tag of the altered one. The result
    // is an outer infMDFe with a changed name and no Id, around an inner one that is still what
    // was signed. A reader that checks the inner one and takes its data from the outer one would
    // be deceived.
    const std::string nested = outer.substr(0, outer.rfind("</infMDFe>")) + kept + "</infMDFe>";
    // Signed anew by a certificate that names the firm, from an authority whose root bears the sandbox root's name.
    const sandbox::CertificateAuthority madeUp;
    // The old signature is cut out first, so that the document carries only the made-up
    // authority's. The certificate names the right CNPJ, which leaves the untrusted root as the
    // reason for refusal.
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
    // The reasons stand in the order of the files and are paired with them by index, so a file
    // added above needs its reason at the same position here. Checking the reason, and not just
    // the failure, shows that each file was stopped by the check meant for it.
    const std::string reasons[] = {kCnpj,
                                   "não confere",
                                   "Versão de layout não suportada: 3.00",
                                   "fora do lugar que o leiaute lhe dá",
                                   std::string("é do CNPJ ") + kCnpj + ", e o emitente é o CNPJ " + atlantico,
                                   "não leva a uma raiz confiável"};
    const std::string rows = Committed("select count(*) from mdfe");
    // Taken once before the loop. Every pass compares with the same figures, so a request or a row
    // caused by any of the files shows up.
    const std::size_t requests = authority.Requests().size();
    for (std::size_t i = 0; i < std::size(files); ++i) {
        SCOPED_TRACE(files[i].first);
        platform::WriteFileWhole(files[i].first, files[i].second);
        // Leaves only this file's message for the count of one below.
        script.told.clear();
        script.Press("OK");
        Import(files[i].first);
        ASSERT_EQ(script.told.size(), 1u);
        EXPECT_THAT(script.told[0], testing::StartsWith("Erro:"));
        EXPECT_THAT(script.told[0], testing::HasSubstr(reasons[i]));
        EXPECT_THAT(script.told[0], testing::EndsWith("\r" + files[i].first));
        EXPECT_EQ(authority.Requests().size(), requests);
        EXPECT_EQ(Committed("select count(*) from mdfe"), rows);
    }
}

TEST_F(ImportManifest, AnImportedManifestIsRecordedByTheAuthoritysProtocolOrNotAtAll) {
    now = core::TDateTime::Now();
    // The firm's program, which has the authority authorise its manifests.
    mdfe::TMDFeComponent issuing{World()};
    // The test configures only the issuing component. Import() passes the fixture's own, so
    // nothing that was issued here is still in its memory and the import has the file and the
    // authority to go by.
    Configure(issuing);
    issuing.Configuracoes.Certificados.SetNumeroSerie(atlantico.SerialNumber());
    // A case with an empty told expects a row with the given status; any other expects an error
    // that contains told, and no row. The fault is what the authority does when the import asks
    // for the manifest's situation.
    const struct {
        const char* name;
        std::optional<sandbox::Fault> fault;
        bool cancelledSince = false;
        std::string told; ///< empty: recorded
        const char* status = "";
    } cases[] = {
        {.name = "autorizado", .status = "AUTORIZADO"},
        {.name = "cancelado", .cancelledSince = true, .status = "CANCELADO"},
        {.name = "desconhecido",
         .fault = sandbox::Fault{sandbox::Fault::Reject, 217, "Rejeição: MDF-e não consta na base de dados da SEFAZ"},
         .told = "217 \"Rejeição: MDF-e não consta na base de dados da SEFAZ\""},
        {.name = "de-outra-chave", .fault = sandbox::Fault{sandbox::Fault::Foreign}, .told = "a resposta é da chave"},
        {.name = "sem-resposta", .fault = sandbox::Fault{sandbox::Fault::Drop}, .told = "A Receita não respondeu"},
    };
    int number = 60;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        issuing.Manifestos.clear();
        mdfe::Manifesto& sent = issuing.Manifestos.NewItem();
        // The number is raised before use, so the five cases send 61 to 65 and each has a key of
        // its own. No case can find the row or the authorisation of another.
        sent.MDFe = test::SampleManifest({.number = ++number});
        sent.MDFe.emit.CNPJ = sandbox::kNormalEmitter.cnpj;
        ASSERT_TRUE(issuing.SendBatchNumber(number, false));
        const std::string key = sent.Key();
        // Read after the batch was sent, when the manifest holds the protocol that the authority
        // gave it.
        std::string protocol = sent.MDFe.procMDFe.nProt;
        const std::string file = host.folder.Path(std::string(test.name) + "-mdfe.xml");
        // A protocol number of its own in the file, where the signed manifest and the digest are the authorised ones.
        platform::WriteFileWhole(file, platform::ReplaceAll(sent.GetXmlText(), "<nProt>" + protocol + "</nProt>",
                                                            "<nProt>999999999999999</nProt>"));
        // The file is already written, so it still shows an authorised manifest while the
        // authority holds a cancelled one. The status CANCELADO can then come only from the
        // authority's answer.
        if (test.cancelledSince) {
            issuing.EventoMDFe.Evento.clear();
            mdfe::TInfEvento& event = issuing.EventoMDFe.Evento.NewItem().InfEvento;
            event.tpEvento = core::teCancelamento;
            event.dhEvento = now;
            event.detEvento.xJust = "Carga devolvida ao remetente antes da partida";
            ASSERT_TRUE(issuing.SendEvents(number));
            // The row of a cancelled manifest holds its latest protocol, as the situation gives it.
            protocol = authority.Document(key)->events.back().protocolNumber;
        }

        // Injected only now, after the sending and the cancellation, so that it meets the import's
        // query and not the preparation.
        if (test.fault)
            authority.Inject(sandbox::Service::MdfeSituation, *test.fault);
        script.told.clear();
        if (!test.told.empty())
            script.Press("OK");
        Import(file);
        // A fault that the import did not use up must not reach the next case.
        authority.ClearFaults();
        EXPECT_THAT(script.unexpected, testing::IsEmpty());
        const std::string row = Committed("select status || ':' || protocolo from mdfe where chave = '" + key + "'");
        if (test.told.empty()) {
            EXPECT_THAT(script.told, testing::IsEmpty());
            EXPECT_EQ(row, std::string(test.status) + ":" + protocol);
            continue;
        }
        ASSERT_EQ(script.told.size(), 1u);
        EXPECT_THAT(script.told[0], testing::StartsWith("Erro:"));
        EXPECT_THAT(script.told[0], testing::HasSubstr(key));
        EXPECT_THAT(script.told[0], testing::HasSubstr(test.told));
        EXPECT_THAT(script.told[0], testing::EndsWith("\r" + file));
        // No row with this key: the query found nothing, so a manifest whose situation is not
        // confirmed leaves no trace in the list.
        EXPECT_EQ(row, "");
    }
}

TEST_F(ImportManifest, AForgedFileOfTheFirmsSignedManifestIsNamedAndNeitherSentNorRecorded) {
    mdfe::TMDFeComponent issuing{World()};
    Configure(issuing);
    issuing.Configuracoes.Certificados.SetNumeroSerie(atlantico.SerialNumber());
    issuing.Manifestos.clear();
    mdfe::Manifesto& item = issuing.Manifestos.NewItem();
    item.MDFe = test::SampleManifest({.number = 71});
    item.MDFe.emit.CNPJ = sandbox::kNormalEmitter.cnpj;
    item.Sign();
    const std::string signedManifest(sefaz::ElementText(item.GetXmlText(), "MDFe"));
    const std::string key = item.Key();
    const std::string xmlns(sefaz::AttributeValue(signedManifest, "xmlns"));
    const std::string declaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";
    // rootAttributes is pasted in just before the closing bracket, so it can also end the tag
    // early. With ( ><!-- xmlns="..." --) the root closes at once and the namespace stands in a
    // comment, which the final bracket completes; the variant with ?pi does the same with a
    // processing instruction.
    const auto proc = [&](const std::string& manifest, const std::string& rootAttributes) {
        return declaration + "<mdfeProc versao=\"3.00\"" + rootAttributes + ">" + manifest + "</mdfeProc>";
    };
    // The firm's signature over the manifest's fields under the key of another of its manifests.
    std::string otherKey = key.substr(0, 25) + "000000999" + key.substr(34, 9);
    int digit = 0;
    // The check digit is worked out anew for the changed number. With the old one the key could be
    // refused for its digit, and the comparison with the manifest's number, 71, would not be
    // reached.
    core::AccessKeyCheckDigit(digit, otherKey);
    otherKey += static_cast<char>('0' + digit);
    // The old signature is removed, the Id takes the other key, and the firm's own certificate
    // signs the result. The signature is thus genuine, and only the disagreement between the key
    // (999) and the field nMDF (71) gives the file away.
    const std::string underOtherKey = sandbox::SignedBy(
        atlantico,
        platform::ReplaceAll(
            platform::ReplaceAll(signedManifest, std::string(sefaz::ElementText(signedManifest, "Signature")), ""),
            "MDFe" + key, "MDFe" + otherKey));
    // All seven files contain fields that the firm did sign. What is wrong lies around them (a
    // foreign root, a namespace that only seems to be declared, text before or after the root, an
    // extra element in the signature) or, in the last one, between the key and the fields.
    const struct {
        const char* name;
        std::string file;
        const char* reason;
    } files[] = {
        {"raiz-estrangeira", "<outro xmlns=\"urn:outro\">" + signedManifest + "</outro>", "de fora do leiaute"},
        {"namespace-em-comentario", proc(signedManifest, " ><!-- xmlns=\"" + xmlns + "\" --"), "de fora do leiaute"},
        {"namespace-em-instrucao", proc(signedManifest, "><?pi xmlns=\"" + xmlns + "\"?"), "de fora do leiaute"},
        {"segunda-declaracao", declaration + proc(signedManifest, " xmlns=\"" + xmlns + "\""), "não pôde ser lido"},
        {"elemento-depois-da-raiz", proc(signedManifest, " xmlns=\"" + xmlns + "\"") + "<MDFe/>", "não pôde ser lido"},
        {"objeto-na-assinatura", platform::ReplaceAll(signedManifest, "</KeyInfo>", "</KeyInfo><Object>x</Object>"),
         "Object"},
        {"sob-outra-chave", underOtherKey, "nMDF"},
    };
    const std::string rows = Committed("select count(*) from mdfe");
    const std::size_t requests = authority.Requests().size();
    for (const auto& forged : files) {
        SCOPED_TRACE(forged.name);
        const std::string file = host.folder.Path(std::string(forged.name) + "-mdfe.xml");
        platform::WriteFileWhole(file, forged.file);
        script.told.clear();
        script.Press("OK");
        Import(file);
        EXPECT_THAT(script.unexpected, testing::IsEmpty());
        ASSERT_EQ(script.told.size(), 1u);
        EXPECT_THAT(script.told[0], testing::StartsWith("Erro:"));
        EXPECT_THAT(script.told[0], testing::HasSubstr(forged.reason));
        // The refusal comes before the authority is asked anything, and so before a row could be
        // written from its answer.
        EXPECT_EQ(authority.Requests().size(), requests);
        EXPECT_EQ(Committed("select count(*) from mdfe"), rows);
    }
}

} // namespace
} // namespace emissor::desk
