// What the authority offers the recipient of notes: the list of them, their distribution, and the notes themselves.
#include "platform/text.h"
#include "sefaz/fixture/nfe_test.h"
#include "sefaz/xml_cut.h"

namespace emissor::sefaz {
namespace {

using platform::ReadFile;
using sandbox::Fault;
using sandbox::Service;
using test::Raised;
using testing::HasSubstr;
using testing::Not;

// Adds two helpers to the common fixture: one puts a note addressed to this taxpayer into the
// sandbox and returns its access key, the other fills the download request.
class RecipientServices : public test::NFeTest {
protected:
    std::string Supplied(int number) {
        return authority.AddSupplierNote({.recipientCnpj = kCnpj, .recipientName = "Confeccoes Sul", .number = number});
    }
    void AskFor(const std::vector<std::string>& keys) {
        TDownloadNFe& request = component.Download.Download;
        request.CNPJ = "11.222.333/0001-81";
        // Cleared first, so that a second call replaces the keys of the first and does not add to
        // them.
        request.Chaves.clear();
        for (const std::string& key : keys)
            request.Chaves.NewItem().chNFe = key;
    }
};

TEST_F(RecipientServices, DownloadsANoteAsItWasSigned) {
    SKIP_WITHOUT_OFFICIAL_SCHEMAS();
    const std::string key = Supplied(1);
    // This note is addressed to another CNPJ, so asking for it together with the first gives an
    // answer that is part success and part refusal.
    const std::string other = authority.AddSupplierNote({.recipientCnpj = "99888777000114", .number = 2});
    AskFor({key, other});

    // True although one of the two notes is refused. The outcome for each note is in its own
    // cStat, which is checked below.
    EXPECT_TRUE(component.RunDownload());

    const TRetDownloadNFe& answer = component.WebServices.DownloadNFe.RetDownloadNFe;
    ASSERT_EQ(answer.retNFe.Count(), 2);
    EXPECT_EQ(answer.retNFe.ItemAt(0).cStat, 140);
    EXPECT_EQ(answer.retNFe.ItemAt(1).cStat, 634);
    const std::string stored = ReadFile(Saved(key + "-nfe.xml"));
    EXPECT_EQ(stored, answer.retNFe.ItemAt(0).procNFe);
    EXPECT_THAT(stored, testing::StartsWith(R"(<?xml version="1.0" encoding="UTF-8"?><nfeProc)"));
    EXPECT_THAT(stored, HasSubstr("TECIDO ALGODAO &amp; LINHO"));
    // The signed text must reach the file unchanged, since a signature stops verifying once the
    // signed content is altered.
    EXPECT_THAT(stored, HasSubstr(authority.Document(key)->signedText));
    EXPECT_TRUE(Verifies(stored));
    EXPECT_TRUE(test::PassesSchema(stored, "procNFe_v3.10.xsd"));
    EXPECT_FALSE(platform::FileExists(Saved(other + "-nfe.xml")));
    EXPECT_TRUE(test::PassesSchema(authority.Requests(Service::Download).front().message, "downloadNFe_v1.00.xsd"));
}

TEST_F(RecipientServices, ADownloadStoresOnlyWhatWasAskedForAndCameWhole) {
    const std::string key = Supplied(1);
    AskFor({key});
    // Cuts the procNFe element out and leaves the status around it, so the answer still claims a
    // note that it does not hold.
    const auto withoutDocument = [](std::string body) {
        const auto document = FindElement(body, "procNFe").value();
        return body.erase(document.begin, document.text.size());
    };
    // Swaps the first three digits of the key for "../", which keeps its length at 44. Used in a
    // file name as it came, it would lead out of the folder.
    const auto underAnotherKey = [&](std::string body) {
        return platform::ReplaceAll(body, "<chNFe>" + key, "<chNFe>../" + key.substr(3));
    };
    // A whole, well-keyed note that nobody asked for.
    const std::string unasked = Supplied(2);
    const auto anotherNote = [&](std::string body) { return platform::ReplaceAll(body, key, unasked); };
    for (const Fault& fault :
         {Fault{Fault::Foreign}, Fault{Fault::Edit, 0, "", 1, {}, withoutDocument},
          Fault{Fault::Edit, 0, "", 1, {}, underAnotherKey}, Fault{Fault::Edit, 0, "", 1, {}, anotherNote},
          Fault{Fault::CutOff}, Fault{Fault::NoResult}, Fault{Fault::Reject, 656, "Rejeicao: Consumo Indevido"}}) {
        authority.Inject(Service::Download, fault);
        const std::string raised = Raised<ENFeException>([&] { component.RunDownload(); });
        // Searched by the key from its fourth digit on, the part that the true key and the altered
        // one share, so a file stored under either name would be found.
        EXPECT_TRUE(SavedFiles(key.substr(3)).empty()) << raised;
        EXPECT_TRUE(SavedFiles(unasked.substr(3)).empty()) << raised;
    }
    // This is the message of the rejection, the last fault in the list above. Another order of the
    // faults would leave a different message here.
    EXPECT_EQ(component.WebServices.DownloadNFe.ResultMessage, "Rejeicao: Consumo Indevido");

    // The request filled at the start is still in place after the failures, so the same keys are
    // fetched without another AskFor.
    EXPECT_TRUE(component.RunDownload());
    const std::string stored = ReadFile(Saved(key + "-nfe.xml"));
    for (const Fault& fault : {Fault{Fault::CutOff}, Fault{Fault::Edit, 0, "", 1, {}, withoutDocument}}) {
        authority.Inject(Service::Download, fault);
        // The returned message is dropped on purpose: the call is here to catch the exception, and
        // what counts is that the file stored before stays byte for byte the same.
        Raised<ENFeException>([&] { component.RunDownload(); });
        EXPECT_EQ(ReadFile(Saved(key + "-nfe.xml")), stored);
    }
}

TEST_F(RecipientServices, ListsTheAddressedNotesAPageAtATime) {
    SKIP_WITHOUT_OFFICIAL_SCHEMAS();
    EXPECT_TRUE(component.QueryAddressedNFe(kCnpj, core::inTodas, core::ieTodos, ""));
    // A reference into the component, which later queries fill again, so the checks below see the
    // newest answer without fetching it anew.
    const TRetConsNFeDest& answer = component.WebServices.ConsNFeDest.RetConsNFeDest;
    EXPECT_EQ(answer.cStat, 137);
    // An answer that found nothing still brings one entry in ret, so emptiness must be told by
    // status 137 and not by the count. The empty NSU passed above goes out as 0.
    EXPECT_EQ(answer.ret.Count(), 1);
    EXPECT_THAT(authority.Requests(Service::Addressed).back().message, HasSubstr("<ultNSU>0</ultNSU>"));
    EXPECT_TRUE(test::PassesSchema(authority.Requests(Service::Addressed).back().message, "consNFeDest_v1.01.xsd"));

    // The order of these two calls decides the numbering: the first note gets NSU 1 and the second
    // NSU 2.
    const std::string first = Supplied(1);
    const std::string second = Supplied(2);
    EXPECT_TRUE(component.QueryAddressedNFe(kCnpj, core::inTodas, core::ieTodos, "0"));
    ASSERT_EQ(answer.ret.Count(), 2);
    EXPECT_EQ(answer.ret.ItemAt(0).resNFe.chNFe, first);
    EXPECT_EQ(answer.ret.ItemAt(1).resNFe.chNFe, second);
    EXPECT_EQ(answer.ret.ItemAt(0).resNFe.NSU, "1");
    EXPECT_EQ(answer.ret.ItemAt(1).resNFe.vNF, 1250.0);
    EXPECT_EQ(answer.ultNSU, "2");
    EXPECT_TRUE(test::PassesSchema(component.WebServices.ConsNFeDest.ResultXml, "retconsNFeDest_v1.01.xsd"));

    // Going on from the last number received, 2, finds nothing newer and returns to status 137.
    // This is how a caller knows that the list is at its end.
    EXPECT_TRUE(component.QueryAddressedNFe(kCnpj, core::inTodas, core::ieTodos, answer.ultNSU));
    EXPECT_EQ(answer.cStat, 137);

    for (const Fault& fault :
         {Fault{Fault::Reject, 656, "Rejeicao: Consumo Indevido"}, Fault{Fault::NoResult}, Fault{Fault::CutOff}}) {
        authority.Inject(Service::Addressed, fault);
        EXPECT_THAT(Raised<ENFeException>([&] { component.QueryAddressedNFe(kCnpj, {}, {}, "0"); }),
                    Not(HasSubstr("nothing")));
    }
    EXPECT_THAT(log, HasSubstr("Rejeicao: Consumo Indevido"));
}

TEST_F(RecipientServices, DistributesPackedDocumentsByTheirNumbers) {
    SKIP_WITHOUT_OFFICIAL_SCHEMAS();
    TDistribuicaoDFe& service = component.WebServices.DistribuicaoDFe;
    service.cUFAutor = 35;
    service.CNPJCPF = kCnpj;
    service.ultNSU = "0";
    Supplied(1);
    Supplied(2);

    EXPECT_TRUE(service.Run());
    const TRetDistDFeInt& answer = service.RetDistDFeInt;
    EXPECT_EQ(answer.cStat, 138);
    ASSERT_EQ(answer.docZip.Count(), 2);
    // Numbers are padded to 15 digits in this service, whereas the list of addressed notes gives
    // plain "1" and "2".
    EXPECT_EQ(answer.docZip.ItemAt(1).NSU, "000000000000002");
    EXPECT_EQ(answer.docZip.ItemAt(1).schema, "resNFe_v1.00.xsd");
    // H4sI is how the opening bytes of a gzip stream look in base64, so InfZip still holds the
    // packed form.
    EXPECT_THAT(answer.docZip.ItemAt(1).InfZip, testing::StartsWith("H4sI"));
    EXPECT_EQ(answer.maxNSU, "000000000000002");
    const sandbox::ReceivedRequest request = authority.Requests(Service::Distribution).back();
    EXPECT_TRUE(test::PassesSchema(request.message, "distDFeInt_v1.00.xsd"));
    EXPECT_THAT(request.envelope, Not(HasSubstr("Header")));

    // Setting NSU turns the request into a query for that one document, although ultNSU is still
    // "0". The value 2 is padded to 15 digits on the way out.
    service.NSU = "2";
    EXPECT_TRUE(service.Run());
    EXPECT_EQ(answer.docZip.Count(), 1);
    EXPECT_THAT(authority.Requests(Service::Distribution).back().message,
                HasSubstr("<consNSU><NSU>000000000000002</NSU></consNSU>"));

    // A rejection and an answer without a result make Run return false here, while a truncated
    // body raises an exception. A caller has to be ready for both.
    authority.Inject(Service::Distribution, {Fault::Reject, 656, "Rejeicao: Consumo Indevido"});
    EXPECT_FALSE(service.Run());
    EXPECT_EQ(service.ResultMessage, "Rejeicao: Consumo Indevido");
    authority.Inject(Service::Distribution, {Fault::NoResult});
    EXPECT_FALSE(service.Run());
    authority.Inject(Service::Distribution, {Fault::CutOff});
    EXPECT_THAT(Raised<ENFeException>([&] { service.Run(); }), HasSubstr("WebService Distribuição de DFe:"));
}

} // namespace
} // namespace emissor::sefaz
