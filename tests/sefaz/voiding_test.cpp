// Voiding ranges of numbers, and the registrations that are stored.
#include "platform/paths.h"
#include "sefaz/fixture/nfe_test.h"

#include <fmt/format.h>

namespace emissor::sefaz {
namespace {

using platform::ReadFile;
using sandbox::Fault;
using sandbox::Service;
using test::Raised;
using testing::AllOf;
using testing::HasSubstr;

class Voiding : public test::NFeTest {
protected:
    TNFeInutilizacao& service = component.WebServices.Inutilizacao;

    void Void(int first, int last, std::string_view justification = "Numeracao pulada por falha do sistema & rede",
              int model = 55) {
        component.WebServices.VoidNumberRange("11.222.333/0001-81", justification, 2015, model, 1, first, last);
    }
    std::string Failure(int first, int last, std::string_view justification = "Numeracao pulada por falha do sistema",
                        int model = 55) {
        return Raised<ENFeException>([&] { Void(first, last, justification, model); });
    }
};

TEST_F(Voiding, StoresTheRegistrationAndNeverReplacesItWithARepeat) {
    SKIP_WITHOUT_OFFICIAL_SCHEMAS();
    settings.WebServices.SetUF("SP");
    settings.Arquivos.Salvar = true;
    settings.Arquivos.PathInu = folder.Path("inutilizadas");
    Void(10, 20, "  Numeração   pulada por falha & rede  ");

    const std::string prefix = "35151122233300018155001000000010000000020";
    EXPECT_EQ(service.ID, "ID" + prefix);
    EXPECT_EQ(service.cStat, 102);
    ASSERT_EQ(authority.VoidedRanges().size(), 1u);
    EXPECT_EQ(service.nProt, authority.VoidedRanges().front().protocolNumber);
    const std::string request = authority.Requests(Service::Voiding).front().message;
    EXPECT_THAT(request, HasSubstr("<xJust>Numeracao pulada por falha &amp; rede</xJust>"));
    EXPECT_TRUE(test::PassesSchema(request, "inutNFe_v2.00.xsd"));
    const std::string stored = ReadFile(Saved(prefix + "-procInutNFe.xml"));
    EXPECT_EQ(stored, service.ProcInutNFeXml);
    EXPECT_TRUE(test::PassesSchema(stored, "procInutNFe_v2.00.xsd"));
    EXPECT_TRUE(Verifies(stored, "infInut"));
    EXPECT_EQ(ReadFile(platform::JoinPath(settings.Arquivos.InuFolder(), prefix + "-procInutNFe.xml")), stored);
    EXPECT_TRUE(platform::FileExists(Saved(prefix + "-ped-inu.xml")));
    EXPECT_TRUE(platform::FileExists(Saved(prefix + "-inu.xml")));

    EXPECT_EQ(Failure(10, 20, "  Numeração   pulada por falha & rede  "),
              "Rejeicao: Ja existe pedido de Inutilizacao com a mesma faixa de inutilizacao");
    EXPECT_EQ(service.cStat, 563);
    for (const Fault& fault : {Fault{Fault::Reject, 656, "Rejeicao: Consumo Indevido"}, Fault{Fault::NoResult},
                               Fault{Fault::CutOff}, Fault{Fault::Drop}}) {
        authority.Inject(Service::Voiding, fault);
        EXPECT_THAT(Failure(10, 20), testing::Not(HasSubstr("nothing")));
    }
    EXPECT_EQ(ReadFile(Saved(prefix + "-procInutNFe.xml")), stored);
    EXPECT_EQ(ReadFile(platform::JoinPath(settings.Arquivos.InuFolder(), prefix + "-procInutNFe.xml")), stored);
}

TEST_F(Voiding, ARegistrationWithoutAProtocolOfThisEnvironmentIsNeitherStoredNorTakenForOne) {
    SKIP_WITHOUT_OFFICIAL_SCHEMAS();
    settings.WebServices.SetUF("SP");
    const auto inTheAnswer = [](std::string tag, std::string value) {
        return Fault{.kind = Fault::Edit, .edit = [tag, value](std::string envelope) {
                         const std::size_t at = envelope.find(tag, envelope.find("<infInut"));
                         const std::size_t end = envelope.find('<', at + tag.size());
                         return envelope.replace(at, end - at, tag + value);
                     }};
    };
    const struct {
        Fault fault;
        const char* told;
    } cases[] = {
        {inTheAnswer("<nProt>", "13515000000001"), "\"13515000000001\" não é um protocolo (15 algarismos)"},
        {inTheAnswer("<nProt>", ""), "\"\" não é um protocolo"},
        {inTheAnswer("<tpAmb>", "1"), "no ambiente 1, e o pedido foi enviado ao ambiente 2"},
        // A registration of another range: another firm's, series, year, or numbers.
        {inTheAnswer("<CNPJ>", "99888777000100"), "sobre outra faixa: o campo CNPJ traz 99888777000100"},
        {inTheAnswer("<serie>", "2"), "sobre outra faixa: o campo serie traz 2, e o pedido, 1"},
        {inTheAnswer("<ano>", "14"), "sobre outra faixa: o campo ano traz 14, e o pedido, 15"},
        {inTheAnswer("<nNFFin>", "99"), "sobre outra faixa: o campo nNFFin traz 99"},
        {inTheAnswer("<nNFIni>", "1x"), "sobre outra faixa: o campo nNFIni traz 1x"},
    };
    int first = 30;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.told);
        authority.Inject(Service::Voiding, each.fault);
        EXPECT_THAT(Failure(first, first + 5), AllOf(HasSubstr(each.told), HasSubstr("consulte a situação")));
        EXPECT_TRUE(service.AnswerLost);
        EXPECT_THAT(service.ProcInutNFeXml, testing::IsEmpty());
        const std::string prefix = fmt::format("3515112223330001815500100000{:04}00000{:04}", first, first + 5);
        EXPECT_FALSE(platform::FileExists(Saved(prefix + "-procInutNFe.xml")));
        first += 10;
    }
}

TEST_F(Voiding, RefusesWhatCannotBeSent) {
    EXPECT_EQ(Raised<ENFeException>([&] {
                  component.WebServices.VoidNumberRange("11222333000182", "Justificativa longa", 15, 55, 1, 1, 2);
              }),
              "CNPJ: 11222333000182, inválido.");
    EXPECT_EQ(Failure(1, 2, "   "),
              "Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica");
    EXPECT_EQ(Failure(1, 2, "  Quatorze letra  "), "A Justificativa para Inutilização de numeração da Nota Fiscal "
                                                   "Eletronica deve ter no minimo 15 caracteres");
    EXPECT_TRUE(authority.Requests().empty());
    EXPECT_THAT(log, HasSubstr("ERRO: Informar uma Justificativa"));

    // A reversed range is for the authority to judge.
    EXPECT_EQ(Failure(20, 10), "Rejeicao: A faixa inicial e maior que a faixa final");
}

TEST_F(Voiding, TheRangesModelStaysConfigured) {
    SKIP_WITHOUT_OFFICIAL_SCHEMAS();
    settings.Geral.SetVersaoDF(core::ve310);
    settings.WebServices.SetUF("AM");
    Void(30, 31, "Numeracao pulada por falha do sistema", 65);
    EXPECT_EQ(settings.Geral.ModeloDF(), core::moNFCe);
    EXPECT_THAT(authority.Requests(Service::Voiding).front().target, HasSubstr("nfce"));
    EXPECT_TRUE(test::PassesSchema(authority.Requests(Service::Voiding).front().message, "inutNFe_v3.10.xsd"));
    EXPECT_TRUE(test::PassesSchema(service.ProcInutNFeXml, "procInutNFe_v3.10.xsd"));
}

} // namespace
} // namespace emissor::sefaz
