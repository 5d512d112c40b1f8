// The requests of the other NF-e services as they are written, and the lists that their answers give.
#include "sefaz/nfe/messages/csc.h"
#include "sefaz/nfe/messages/distribution.h"
#include "sefaz/nfe/messages/download.h"
#include "sefaz/nfe/messages/dpec.h"
#include "sefaz/nfe/messages/register.h"
#include "sefaz/nfe/messages/voiding.h"

#include <gmock/gmock.h>

#include <string>

namespace emissor::sefaz {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

constexpr char kCnpj[] = "11222333000181";
// Carries the digits of kCnpj from its seventh digit on, so the key and the CNPJ of these requests
// belong to one firm.
constexpr char kKey[] = "35150311222333000181550010000000011000000019";

// The Id joins the fields at fixed widths: "ID", 35, 14, the 14 digits of the CNPJ, 55, then 1 as
// 001, 10 as 000000010 and 20 as 000000020. A change to any width shifts every digit behind it.
TEST(RequestMessages, AVoidingNamesItsRangeInItsId) {
    // A year of four digits and one of two must give the same result, 14 both in the Id and in the
    // ano element.
    for (const int year : {2014, 14}) {
        TinutNFe request;
        request.cUF = 35;
        request.ano = year;
        request.CNPJ = "11.222.333/0001-81";
        request.modelo = 55;
        request.serie = 1;
        request.nNFIni = 10;
        request.nNFFin = 20;
        // Three things happen to this text: the run of three spaces shrinks to one, the accented
        // letters become plain ones, and the ampersand is escaped as &amp;.
        request.xJust = "Falha   na numeração & no sistema";
        EXPECT_TRUE(request.BuildXml()) << testing::PrintToString(request.Gerador.ListaDeAlertas);
        EXPECT_EQ(request.ID(), "ID35141122233300018155001000000010000000020");
        EXPECT_THAT(request.Gerador.ArquivoFormatoXML,
                    AllOf(HasSubstr("<ano>14</ano>"), HasSubstr("<xJust>Falha na numeracao &amp; no sistema</xJust>")));
    }

    // A bad request does not stop at its first fault. One BuildXml gathers an alert for the Id,
    // for the state and for the range, and the XML is written all the same, with the wrong final
    // number in it, so only the false result tells a caller not to send it.
    TinutNFe reversed;
    reversed.cUF = 99;
    reversed.nNFIni = 20;
    reversed.nNFFin = 10;
    EXPECT_FALSE(reversed.BuildXml());
    const auto& alerts = reversed.Gerador.ListaDeAlertas;
    EXPECT_THAT(alerts, Contains(HasSubstr("DP04/ID() - ID de inutilização inválido")));
    EXPECT_THAT(alerts, Contains(HasSubstr("DP07/cUF(Código do UF (Unidade da Federação)) - Conteúdo inválido")));
    EXPECT_THAT(alerts, Contains(HasSubstr("O numero final não pode ser menor que o inicial")));
    EXPECT_THAT(reversed.Gerador.ArquivoFormatoXML, HasSubstr("<nNFFin>10</nNFFin>"));
}

TEST(RequestMessages, ADownloadAsksForOneToTenKeys) {
    TDownloadNFe request;
    request.CNPJ = "11.222.333/0001-81";
    // No key has been added yet, so this build falls below the minimum of one.
    EXPECT_FALSE(request.BuildXml());
    EXPECT_THAT(request.Gerador.ListaDeAlertas,
                Contains(HasSubstr("Número de ocorrências menor que o mínimo permitido - Mínimo 1")));
    // Eleven is one above the limit. The same key serves each time, so the count further down also
    // shows that repeated keys are not merged.
    for (int i = 0; i < 11; ++i)
        request.Chaves.NewItem().chNFe = kKey;
    // Emptied by hand, so that what the list holds afterwards comes from the second build alone.
    request.Gerador.ListaDeAlertas.clear();
    EXPECT_FALSE(request.BuildXml());
    EXPECT_THAT(request.Gerador.ListaDeAlertas,
                Contains(HasSubstr("Número de ocorrências maior que o máximo permitido - Máximo 10")));
    const std::string& xml = request.Gerador.ArquivoFormatoXML;
    EXPECT_THAT(xml, HasSubstr(std::string("<CNPJ>") + kCnpj + "</CNPJ>"));
    std::size_t keys = 0;
    // Each search starts one character after the last match, so no element is counted twice. The
    // total of eleven shows that the list is written whole and not cut at ten.
    for (auto at = xml.find("<chNFe>"); at != std::string::npos; at = xml.find("<chNFe>", at + 1))
        ++keys;
    EXPECT_EQ(keys, 11u);
}

// A filled NSU asks for that one document in consNSU; with an empty one, distNSU asks for what
// follows ultNSU. Both numbers are padded with zeros on the left to fifteen digits: 123 gets
// twelve zeros, 98765432109 gets four.
TEST(RequestMessages, TheDistributionWritesFifteenDigitNumbers) {
    struct Case {
        std::string document, ultNSU, NSU, expected;
    };
    // Text that is no number counts as zero and is not refused, since BuildXml must return true
    // for each row. The last row gives a document of eleven digits, which is written as a CPF,
    // while the fourteen of kCnpj are a CNPJ.
    const Case cases[] = {
        {kCnpj, "0", "123", "<consNSU><NSU>000000000000123</NSU></consNSU>"},
        {kCnpj, "0", "", "<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"},
        {kCnpj, "98765432109", "", "<ultNSU>000098765432109</ultNSU>"},
        {kCnpj, "não é número", "", "<ultNSU>000000000000000</ultNSU>"},
        {"52998224725", "", "", "<CPF>52998224725</CPF>"},
    };
    for (const Case& item : cases) {
        TDistDFeInt request;
        request.cUFAutor = 35;
        request.CNPJCPF = item.document;
        request.ultNSU = item.ultNSU;
        request.NSU = item.NSU;
        EXPECT_TRUE(request.BuildXml()) << item.expected;
        EXPECT_THAT(request.Gerador.ArquivoFormatoXML, HasSubstr(item.expected));
    }

    // Twelve digits fit neither a CPF nor a CNPJ, so neither element is written and the alert
    // names both. Other fields are left unset here too, so it is the text of the alert, not the
    // false alone, that ties the refusal to the document.
    TDistDFeInt twelve;
    twelve.CNPJCPF = "112223330001";
    EXPECT_FALSE(twelve.BuildXml());
    EXPECT_THAT(twelve.Gerador.ListaDeAlertas,
                Contains(HasSubstr("A05-A06/CNPJ-CPF(CNPJ/CPF) - Nenhum valor informado")));
    EXPECT_THAT(twelve.Gerador.ArquivoFormatoXML, AllOf(Not(HasSubstr("<CNPJ")), Not(HasSubstr("<CPF"))));
}

// A query leaves the dadosCsc group out entirely. A revocation adds it, with idCsc padded to six
// digits, so that 1 is written as 000001.
TEST(RequestMessages, OnlyARevocationNamesItsCode) {
    TAdmCSCNFCe request;
    request.raizCNPJ = "11222333";
    request.indOP = core::ioConsultaCSC;
    EXPECT_TRUE(request.BuildXml());
    EXPECT_THAT(request.Gerador.ArquivoFormatoXML, Not(HasSubstr("dadosCsc")));
    request.indOP = core::ioRevogaCSC;
    request.idCsc = 1;
    request.codigoCsc = "0123456789ABCDEF";
    EXPECT_TRUE(request.BuildXml());
    EXPECT_THAT(request.Gerador.ArquivoFormatoXML,
                HasSubstr("<dadosCsc><idCsc>000001</idCsc><codigoCsc>0123456789ABCDEF</codigoCsc></dadosCsc>"));
}

TEST(RequestMessages, TheRegisterAndTheDpecSendOneIdentification) {
    TConsCad byCnpjField;
    byCnpjField.UF = "MG";
    // The number of digits decides the element, not the field that was filled: eleven digits in
    // the CNPJ field come out as a CPF, without their punctuation.
    byCnpjField.CNPJ = "529.982.247-25";
    // The result is left unread because only the element that gets written matters here.
    byCnpjField.BuildXml();
    EXPECT_THAT(byCnpjField.Gerador.ArquivoFormatoXML, HasSubstr("<CPF>52998224725</CPF>"));

    // Filling the key and the registration number together is refused, yet both are still written,
    // as with the other faulty requests. The text also starts without an XML declaration.
    TConsDPEC both;
    both.verAplic = "2.0.0.0";
    both.chNFe = kKey;
    both.nRegDPEC = "123456789012345";
    EXPECT_FALSE(both.BuildXml());
    EXPECT_THAT(both.Gerador.ListaDeAlertas, Contains(HasSubstr("Somente um campo deve ser preenchido")));
    EXPECT_THAT(both.Gerador.ArquivoFormatoXML, AllOf(HasSubstr("<chNFe>"), HasSubstr("<nRegDPEC>")));
    EXPECT_THAT(both.Gerador.ArquivoFormatoXML, Not(HasSubstr("<?xml")));
}

TEST(AnswerMessages, TheRegisterAnswerIsReadOnlyFromItsOwnRootAndItsNumbersByTheirDigits) {
    TConsCad question;
    question.UF = "SP";
    question.CNPJ = "11222333000181";
    ASSERT_TRUE(question.BuildXml());
    // The question holds a CNPJ that a looser search would find. Its root is not retConsCad, so
    // ParseXml must return false and leave the fields untouched.
    TRetConsCad fedTheQuestion;
    fedTheQuestion.Leitor.SetArquivo(question.Gerador.ArquivoFormatoXML);
    EXPECT_FALSE(fedTheQuestion.ParseXml());
    EXPECT_THAT(fedTheQuestion.CNPJ, IsEmpty());

    // Punctuation is dropped while reading, so an item's 11.444.777/0001-61 is kept as
    // 11444777000161, and is not mixed up with the CNPJ of the enclosing group.
    TRetConsCad punctuated;
    punctuated.Leitor.SetArquivo(R"(<retConsCad versao="2.00"><infCons><cStat>111</cStat><CNPJ>11.222.333/0001-81)"
                                 R"(</CNPJ><infCad><CNPJ>11.444.777/0001-61</CNPJ><CPF>529.982.247-25</CPF></infCad>)"
                                 R"(</infCons></retConsCad>)");
    ASSERT_TRUE(punctuated.ParseXml());
    EXPECT_EQ(punctuated.versao, "2.00");
    EXPECT_EQ(punctuated.InfCad.ItemAt(0).CNPJ, "11444777000161");
    EXPECT_EQ(punctuated.InfCad.ItemAt(0).CPF, "52998224725");
}

TEST(AnswerMessages, ListsNeverComeBackEmpty) {
    // A CNPJ that comes short is filled with zeros up to fourteen digits, so 1 becomes
    // 00000000000001. The answer's own CNPJ and CPF end up as those of the last infCad: the third
    // entry's number is there, and the CPF of the second is not.
    TRetConsCad several;
    several.Leitor.SetArquivo(R"(<retConsCad versao="2.00"><infCons><cStat>112</cStat><infCad><CNPJ>1</CNPJ></infCad>)"
                              R"(<infCad><CPF>52998224725</CPF></infCad><infCad><CNPJ>112223330001</CNPJ><xNome>C)"
                              R"(</xNome></infCad></infCons></retConsCad>)");
    EXPECT_TRUE(several.ParseXml());
    ASSERT_EQ(several.InfCad.Count(), 3);
    EXPECT_EQ(several.InfCad.ItemAt(0).CNPJ, "00000000000001");
    EXPECT_EQ(several.InfCad.ItemAt(2).xNome, "C");
    EXPECT_EQ(several.CNPJ, "00112223330001");
    EXPECT_THAT(several.CPF, IsEmpty());

    // Without a single infCad the list still counts one entry, so Count() being 1 does not prove
    // that a taxpayer was found. Code that reads these lists may use ItemAt(0) but has to look at
    // its fields.
    TRetConsCad none;
    none.Leitor.SetArquivo("<retConsCad><infCons><cStat>259</cStat></infCons></retConsCad>");
    EXPECT_TRUE(none.ParseXml());
    EXPECT_EQ(none.InfCad.Count(), 1);

    // idCsc is read as a number, so "000001" and "2" are both accepted, with or without the zeros
    // that the request writes.
    TRetAdmCSCNFCe codes;
    codes.Leitor.SetArquivo("<retAdmCscNFCe><cStat>150</cStat><dadosCsc><idCsc>000001</idCsc><codigoCsc>A</codigoCsc>"
                            "</dadosCsc><dadosCsc><idCsc>2</idCsc><codigoCsc>B</codigoCsc></dadosCsc></retAdmCscNFCe>");
    EXPECT_TRUE(codes.ParseXml());
    ASSERT_EQ(codes.dadosCsc.Count(), 2);
    EXPECT_EQ(codes.dadosCsc.ItemAt(1).idCsc, 2);

    // The docZip here holds plain XML. It is kept word for word in InfZip and also read into
    // resNFe, where CNPJCPF takes the number from whichever element carries it, here the CPF.
    TRetDistDFeInt unpacked;
    unpacked.Leitor.SetArquivo(R"(<retDistDFeInt><cStat>138</cStat><loteDistDFeInt><docZip NSU="5" schema="x">)"
                               R"(<resNFe><chNFe>1</chNFe><CPF>52998224725</CPF></resNFe></docZip></loteDistDFeInt>)"
                               R"(</retDistDFeInt>)");
    EXPECT_TRUE(unpacked.ParseXml());
    EXPECT_EQ(unpacked.docZip.ItemAt(0).resNFe.CNPJCPF, "52998224725");
    EXPECT_EQ(unpacked.docZip.ItemAt(0).InfZip, "<resNFe><chNFe>1</chNFe><CPF>52998224725</CPF></resNFe>");

    // The same rule as for the register: no retNFe in the answer, yet one entry in the list, with
    // an empty procNFe.
    TRetDownloadNFe nothing;
    nothing.Leitor.SetArquivo("<retDownloadNFe><cStat>139</cStat></retDownloadNFe>");
    EXPECT_TRUE(nothing.ParseXml());
    EXPECT_EQ(nothing.retNFe.Count(), 1);
    EXPECT_THAT(nothing.retNFe.ItemAt(0).procNFe, IsEmpty());
}

} // namespace
} // namespace emissor::sefaz
