#include "core/xml/gerador.h"

#include "core/xml/signature.h"
#include "platform/files.h"
#include "support/judges.h"

#include <gmock/gmock.h>

#include <cmath>

namespace emissor::core {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct FieldCase {
    TXmlFieldKind kind;
    int minimum;
    int maximum;
    int occurrence;
    FieldValue value;
    std::string xml;
    std::string alert;
};

void ExpectWritten(std::initializer_list<FieldCase> cases, TGeradorOpcoes options = {}) {
    options.FormatoAlerta = "%MSG%";
    for (const FieldCase& field : cases) {
        SCOPED_TRACE(field.value.ToText());
        TGerador writer;
        writer.Opcoes = options;
        writer.WriteField(field.kind, "A01", " a ", field.minimum, field.maximum, field.occurrence, field.value);
        EXPECT_EQ(writer.ArquivoFormatoXML, field.xml);
        EXPECT_EQ(writer.ListaDeAlertas, field.alert.empty() ? std::vector<std::string>() : std::vector{field.alert});
    }
}

TEST(Gerador, SpellsEachKind) {
    const auto moment = TDateTime::From({2015, 3, 9, 4, 5, 6});
    ExpectWritten({
        {fkText, 1, 60, 1, " Ação  &\tCia <d'Ñ\"> ", "<a>Acao &amp; Cia &lt;d&#39; &quot;&gt;</a>"},
        {fkText, 1, 60, 1, 42, "<a>42</a>"},
        {fkInteger, 8, 8, 1, 123, "<a>00000123</a>"},
        {fkInteger, 2, 2, 1, "004", "<a>04</a>"},
        {fkInteger, 1, 15, 1, std::int64_t{2612261744}, "<a>2612261744</a>"},
        {fkDec2, 1, 15, 1, 1234.5, "<a>1234.50</a>"},
        {fkDec2, 1, 15, 1, Currency::FromScaled(-999950), "<a>-100.00</a>"},
        {fkDec2, 1, 15, 1, -0.001, "<a>0.00</a>"},
        {fkDec3, 1, 15, 1, 100, "<a>100.000</a>"},
        {fkDec4, 1, 15, 1, Currency::FromScaled(9007199254740993), "<a>900719925474.0993</a>",
         "Tamanho maior que o máximo permitido [900719925474.0993]"},
        {fkDec6, 1, 15, 1, 0.1 + 0.2, "<a>0.300000</a>"},
        {fkDec10, 1, 21, 1, 12345678.9, "<a>12345678.9000000000</a>"},
        {fkDate, 10, 10, 1, moment, "<a>2015-03-09</a>"},
        {fkDateTime, 19, 19, 1, moment, "<a>2015-03-09T04:05:06</a>"},
        {fkTime, 8, 8, 1, moment, "<a>04:05:06</a>"},
        {fkDateCompact, 8, 8, 1, moment, "<a>20150309</a>"},
        {fkTimeCompact, 6, 6, 1, moment, "<a>040506</a>"},
        {fkDateSlashed, 10, 10, 1, moment, "<a>09/03/2015</a>"},
    });
}

TEST(Gerador, LeavesOutAnOptionalFieldThatComesToNothing) {
    ExpectWritten({
        {fkText, 1, 60, 0, "  ", ""},
        {fkText, 1, 60, 0, "ñ€", ""},
        {fkDigits, 1, 60, 0, " ", ""},
        {fkInteger, 3, 3, 0, 0, ""},
        {fkDec2, 1, 15, 0, Currency::FromScaled(49), ""},
        {fkDec2, 1, 15, 0, Currency::FromScaled(50), "<a>0.01</a>"},
        {fkDate, 10, 10, 0, TDateTime::From({.hour = 9}), ""},
        {fkTime, 8, 8, 0, TDateTime::From({2015, 3, 9}), ""},
        {fkDec2, 1, 15, 1, Currency(), "<a>0.00</a>"},
        {fkText, 0, 14, 1, "", "<a/>"},
    });
}

TEST(Gerador, AlertsAndWritesOn) {
    ExpectWritten({
        {fkText, 1, 60, 1, " ", "<a/>", "Nenhum valor informado"},
        {fkText, 1, 60, 1, "ñ", "<a/>", "Nenhum valor informado"},
        {fkText, 3, 60, 1, "ab", "<a>ab</a>", "Tamanho menor que o mínimo permitido [ab]"},
        {fkText, 3, 60, 1, "é", "<a>e</a>"},
        {fkText, 1, 5, 1, "ação&", "<a>acao&amp;</a>"},
        {fkText, 1, 5, 1, "abcdef", "<a>abcdef</a>", "Tamanho maior que o máximo permitido [abcdef]"},
        {fkInteger, 8, 8, 1, 123456789, "<a>123456789</a>", "Tamanho maior que o máximo permitido [123456789]"},
        {fkDec2, 1, 4, 1, 12.5, "<a>12.50</a>"},
        {fkDec2, 1, 4, 1, 123.5, "<a>123.50</a>", "Tamanho maior que o máximo permitido [123.5]"},
        {fkDigits, 1, 9, 1, "12a4", "<a>12a4</a>", "Conteúdo inválido"},
        {fkInteger, 3, 3, 1, "1x3", "<a>1x3</a>", "Conteúdo inválido"},
        {fkInteger, 3, 3, 1, "", "<a/>", "Nenhum valor informado"},
        {fkDec2, 1, 15, 1, std::nan(""), "<a>nan</a>", "Conteúdo inválido"},
    });
}

TEST(Gerador, FollowsItsOptions) {
    ExpectWritten({{fkDec2, 1, 15, 1, 50.0, "<a>50</a>"},
                   {fkDec2, 1, 15, 1, 5.2, "<a>5.20</a>"},
                   {fkInteger, 1, 15, 1, 50, "<a>50</a>"}},
                  {.SuprimirDecimais = true});
    ExpectWritten({{fkText, 1, 60, 1, "São  João\nñ", "<a>São  João\nñ</a>"}},
                  {.RetirarEspacos = false, .RetirarAcentos = false});
    ExpectWritten({{fkText, 0, 60, 1, "", "<a></a>"}}, {.TagVaziaNoFormatoResumido = false});
    ExpectWritten({{fkText, 1, 60, 1, "", "", "Nenhum valor informado"}}, {.SomenteValidar = true});
}

TEST(Gerador, AnAlertNamesTheOpenGroups) {
    TGerador writer;
    writer.PathSkipList = "|NFe xmlns|";
    for (const char* tag : {R"(NFe xmlns="x")", "lote", R"(det nItem="1")", "prod", "/det", "ide", "/ide", "emit"})
        writer.WriteGroupTag(tag);
    writer.WriteField(fkText, "C03", "xNome", 2, 60, 1, "", " Razão Social ou Nome ");
    writer.AddAlert("C03", "xNome", "", " ");
    EXPECT_THAT(writer.ListaDeAlertas,
                ElementsAre("TAG:<lote><emit> ID:C03/xNome(Razão Social ou Nome) - Nenhum valor informado."));
}

TEST(Gerador, WritesAPartyByTheLengthOfItsNumber) {
    TGerador writer;
    writer.WriteCNPJCPFField("E02", "E03", "529.982.247-25");
    writer.WriteCNPJCPFField("E02", "E03", "11.222.333/0001-81");
    writer.WriteCNPJCPFField("E02", "E03", "529.982.247-25", 2496);
    writer.WriteCNPJField("E02", "", kBrazilCountryCode, false);
    EXPECT_EQ(writer.ArquivoFormatoXML, "<CPF>52998224725</CPF><CNPJ>11222333000181</CNPJ><CNPJ/>");
    EXPECT_TRUE(writer.ListaDeAlertas.empty());

    writer.WriteCNPJCPFField("E02", "E03", "52998224726");
    writer.WriteCNPJCPFField("E02", "E03", "12345");
    writer.WriteCNPJField("C02", "11222333000182");
    EXPECT_THAT(writer.ListaDeAlertas, ElementsAre("TAG: ID:E03/CPF(CPF) - Conteúdo inválido.",
                                                   "TAG: ID:E02-E03/CNPJ-CPF(CNPJ/CPF) - Nenhum valor informado.",
                                                   "TAG: ID:C02/CNPJ(CNPJ(MF)) - Conteúdo inválido."));
}

TEST(Gerador, IndentsAndSaves) {
    TGerador writer;
    writer.Opcoes.IdentarXML = true;
    writer.WriteGroupTag("?xml?", "", false);
    writer.WriteGroupTag("a");
    writer.WriteGroupTag("b");
    writer.WriteField(fkText, "", "c", 1, 1, 1, "x");
    writer.WriteGroupTag("/b");
    writer.WriteGroupTag("/a");

    const platform::TemporaryFolder folder;
    EXPECT_TRUE(writer.WriteToFile(folder.Path("a.xml")));
    EXPECT_EQ(platform::ReadFile(folder.Path("a.xml")),
              "<?xml?>\r\n<a>\r\n   <b>\r\n      <c>x</c>\r\n   </b>\r\n</a>\r\n\r\n");
    EXPECT_THROW(writer.WriteToFile(folder.Path("a.xml/b.xml")), platform::EFileError);
}

TEST(Signature, ATemplateHasOpenValuesAndBalancedIndentation) {
    TSignature signature("MDFe");
    signature.URI = "123";
    signature.Gerador.Opcoes.IdentarXML = true;
    EXPECT_TRUE(signature.WriteTemplate());
    EXPECT_THAT(signature.Gerador.ArquivoFormatoXML, HasSubstr("\n      <Reference URI=\"#MDFe123\">\r"));
    EXPECT_THAT(signature.Gerador.ArquivoFormatoXML, HasSubstr("\n   <SignatureValue></SignatureValue>\r"));
    EXPECT_THAT(signature.Gerador.ArquivoFormatoXML, testing::EndsWith("\n</Signature>\r\n"));
}

TEST(Signature, WithARealSizedCertificateItPassesTheOfficialSchema) {
    TSignature signature;
    signature.URI = std::string(44, '1');
    signature.DigestValue = std::string(28, 'A');
    signature.SignatureValue = std::string(344, 'B');
    signature.X509Certificate = std::string(2800, 'C');
    EXPECT_TRUE(signature.WriteTemplate());
    SKIP_WITHOUT_OFFICIAL_SCHEMAS();
    EXPECT_TRUE(test::PassesSchema(signature.Gerador.ArquivoFormatoXML, "xmldsig-core-schema_v1.01.xsd"));
}

} // namespace
} // namespace emissor::core
