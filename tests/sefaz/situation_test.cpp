// The situation query, and what it does to the loaded note and to the stored file.
#include "core/access_key.h"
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

class Situation : public test::NFeTest {
protected:
    TNFeConsulta& query = component.WebServices.Consulta;

    bool Query(const std::string& key) {
        query.AccessKey = key;
        return query.Run();
    }
};

TEST_F(Situation, RecoversTheProtocolOfAnAnswerThatWasLost) {
    SKIP_WITHOUT_OFFICIAL_SCHEMAS();
    NotaFiscal& note = AddNote(3);
    authority.Inject(Service::Batch, {Fault::Drop});
    EXPECT_THAT(Raised<ENFeException>([&] { component.SendBatch("7"); }), Not(HasSubstr("nothing")));
    const sandbox::DocumentRecord record = authority.Document(note.Key()).value();

    // Signed again, with a change, the note is the same number of the same firm.
    note.NFe.InfAdic.infCpl = "Reenviada";
    EXPECT_THAT(Raised<ENFeException>([&] { component.SendBatch("8"); }), HasSubstr("Duplicidade"));
    EXPECT_EQ(note.NFe.procNFe.cStat, 204);
    EXPECT_NE(note.NFe.signature.DigestValue, record.digest);

    EXPECT_TRUE(component.QuerySituation());
    const std::string stored = ReadFile(FileOf(note));
    EXPECT_TRUE(note.Confirmed);
    EXPECT_EQ(note.NFe.procNFe.nProt, record.protocolNumber);
    EXPECT_EQ(query.ProtocolNumber, record.protocolNumber);
    EXPECT_THAT(stored, HasSubstr(record.signedText + record.protocol));
    EXPECT_EQ(ElementValue(stored, "digVal"), ElementValue(stored, "DigestValue"));
    EXPECT_TRUE(Verifies(stored));
    EXPECT_TRUE(test::PassesSchema(stored, "procNFe_v2.00.xsd"));
    EXPECT_TRUE(test::PassesSchema(authority.Requests(Service::Situation).front().message, "consSitNFe_v2.01.xsd"));
    EXPECT_EQ(note.XML, record.signedText);
}

TEST_F(Situation, JoinsAStoredNoteThatIsNotLoaded) {
    const NotaFiscal& note = AddNote(5);
    authority.Inject(Service::Batch, {Fault::Drop});
    EXPECT_THAT(Raised<ENFeException>([&] { component.SendBatch("7"); }), Not(HasSubstr("nothing")));
    const std::string key = note.Key();
    notes.clear();

    EXPECT_TRUE(Query(key));
    const std::string stored = ReadFile(Saved(key + "-nfe.xml"));
    EXPECT_THAT(stored, HasSubstr("<nfeProc"));
    EXPECT_THAT(stored, HasSubstr(authority.Document(key)->protocol));
    EXPECT_TRUE(Verifies(stored));
    EXPECT_EQ(query.AccessKey, key);
    EXPECT_EQ(query.ResultMessage, "Autorizado o uso da NF-e");
}

TEST_F(Situation, AnAnswerWithoutTheNotesProtocolHarmsNothing) {
    NotaFiscal& note = Authorise(4);
    const std::string stored = ReadFile(FileOf(note));
    const std::string number = note.NFe.procNFe.nProt;

    struct Case {
        Fault fault;
        const char* message; ///< of the result, or of the exception
    };
    const Case cases[] = {
        {{Fault::Reject, 656, "Rejeicao: Consumo Indevido"}, "Rejeicao: Consumo Indevido"},
        // Answered, by something that gave no result of the service: the query may have been carried out.
        {{Fault::NoResult},
         "O WebService respondeu sem um resultado legível.\r\nA requisição pode ter chegado à SEFAZ. "
         "Antes de enviar de novo, consulte a situação da NF-e: ela pode já estar autorizada, "
         "cancelada ou com o evento registrado."},
        {{Fault::CutOff}, "ERROR"},
        {{Fault::Drop}, "ERROR"},
        {{Fault::Edit,
          0,
          "",
          1,
          {},
          [](std::string body) {
              const auto protocol = FindElement(body, "protNFe").value();
              return body.erase(protocol.begin, protocol.text.size());
          }},
         "Autorizado o uso da NF-e"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.message);
        authority.Inject(Service::Situation, item.fault);
        bool answered = false;
        const std::string raised = Raised<ENFeException>([&] { answered = component.QuerySituation(); });
        if (std::string_view(item.message) == "ERROR")
            EXPECT_FALSE(answered) << raised;
        else
            EXPECT_EQ(query.ResultMessage, item.message);
        EXPECT_EQ(ReadFile(FileOf(note)), stored);
        EXPECT_EQ(note.NFe.procNFe.nProt, number);
        EXPECT_TRUE(note.Confirmed);
    }

    const std::string unknown = note.Key().substr(0, 25) + "999999999" + note.Key().substr(34);
    notes.clear();
    EXPECT_FALSE(Query(unknown));
    EXPECT_EQ(query.cStat, 217);
    EXPECT_EQ(query.ResultMessage, "Rejeição: Documento não consta na base de dados da SEFAZ");
    EXPECT_TRUE(query.ProtocolNumber.empty());
}

TEST_F(Situation, ChecksTheDigestBeforeItConfirms) {
    NotaFiscal& note = Authorise(6);
    const std::string stored = ReadFile(FileOf(note));
    note.Confirmed = false;
    settings.Geral.ValidarDigest = true;
    authority.Inject(Service::Situation, {Fault::Edit, 0, "", 1, {}, [](std::string body) {
                                              const auto digest = FindElement(body, "digVal").value();
                                              return body.replace(digest.begin, digest.text.size(),
                                                                  "<digVal>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</digVal>");
                                          }});

    EXPECT_EQ(Raised<ENFeException>([&] { component.QuerySituation(); }),
              "DigestValue do documento " + note.Key() + " não confere.");
    EXPECT_FALSE(note.Confirmed);
    EXPECT_EQ(ReadFile(FileOf(note)), stored);
}

TEST_F(Situation, TheKeysModelChoosesTheAddressAndTheVersion) {
    settings.WebServices.SetUF("AM");
    settings.Geral.SetVersaoDF(core::ve310);
    std::string consumerKey = "1315031122233300018165001000000001100000001";
    int digit = 0;
    ASSERT_TRUE(core::AccessKeyCheckDigit(digit, consumerKey));
    consumerKey += std::to_string(digit);

    EXPECT_FALSE(Query(consumerKey));
    EXPECT_EQ(settings.Geral.ModeloDF(), core::moNFCe);
    const sandbox::ReceivedRequest request = authority.Requests(Service::Situation).back();
    EXPECT_THAT(request.target, HasSubstr("nfce"));
    EXPECT_THAT(request.message, HasSubstr(R"(versao="3.10")"));

    EXPECT_FALSE(Query("não é uma chave"));
    EXPECT_EQ(settings.Geral.ModeloDF(), core::moNFe);
    EXPECT_THAT(authority.Requests(Service::Situation).back().target, Not(HasSubstr("nfce")));
    EXPECT_THAT(authority.Requests(Service::Situation).back().soapAction, HasSubstr("/wsdl/NfeConsulta2"));

    // Two states name the service of layout 3.10 without its number.
    settings.WebServices.SetUF("BA");
    std::string noteKey = "2915031122233300018155001000000001100000001";
    ASSERT_TRUE(core::AccessKeyCheckDigit(digit, noteKey));
    EXPECT_FALSE(Query(noteKey + std::to_string(digit)));
    EXPECT_THAT(authority.Requests(Service::Situation).back().soapAction, testing::EndsWith("/wsdl/NfeConsulta\""));
}

TEST_F(Situation, NeedsANote) {
    EXPECT_EQ(Raised<ENFeException>([&] { component.QuerySituation(); }), "Nenhuma Nota Fiscal Eletrônica Informada!");
    EXPECT_EQ(log, "ERRO: Nenhuma Nota Fiscal Eletrônica Informada!\n");
}

} // namespace
} // namespace emissor::sefaz
