/*
 * Checks the pipe-separated text form that the writer can produce along with the XML. A sample
 * note is written as XML, extra elements are put into that text, and the result is read back, so
 * the notes under test pass through the reader first. They are then written with both forms turned
 * on. One test strikes each value of the XML off against the records; the others look for whole
 * records of rare groups and of card payments.
 */
#include "core/nfe/nfe_writer.h"
#include "core/xml/xml_group.h"
#include "fixtures/sample_note.h"
#include "platform/text.h"

#include <gmock/gmock.h>

#include <set>

namespace emissor::test {
namespace {

using testing::Contains;
using testing::IsSupersetOf;

struct Written {
    std::string xml;
    std::vector<std::string> lines;
};

// Both forms come from a single BuildXml, so the options must be set before it. The note is a
// copy, which leaves the caller's own unchanged by the writing.
Written WriteWithTxt(core::TNFe note) {
    core::TNFeW writer(note);
    writer.Opcoes.GerarTXTSimultaneamente = true;
    writer.Gerador.Opcoes.RetirarAcentos = false;
    writer.BuildXml();
    return {writer.Gerador.ArquivoFormatoXML, platform::SplitLines(writer.Gerador.ArquivoFormatoTXT)};
}

/// The sample note, with each text put in before the tag it is paired with.
core::TNFe NoteWith(const NoteOptions& options, std::initializer_list<std::pair<std::string, std::string>> additions) {
    core::TNFe note = SampleNote(options);
    std::string xml = WriteNote(note);
    // Each text goes in front of the first occurrence of its tag, so item tags mean the first
    // item. Two texts for the same tag end up in the order given. A tag that the sample does not
    // have makes insert throw std::out_of_range.
    for (const auto& [tag, text] : additions)
        xml.insert(xml.find(tag), text);
    return ReadNote(xml);
}

// Collects the text of elements without children, since that of a parent belongs to its parts.
// Empty elements are passed over and attributes are not collected. The multiset keeps repeated
// values apart, so a value found twice has to be accounted for twice.
void CollectValues(const core::XmlGroup& element, std::multiset<std::string>& values) {
    const auto children = element.Children();
    for (const core::XmlGroup& child : children)
        CollectValues(child, values);
    if (const std::string value = element.ReadText(element.Name()); children.empty() && !value.empty())
        values.insert(value);
}

const std::string kReferences = "<NFref><refNFe>111</refNFe></NFref><NFref><refCTe>222</refCTe></NFref>"
                                "<NFref><refNFP><cUF>35</cUF><AAMM>1501</AAMM><CPF>52998224725</CPF><IE>ISENTO</IE>"
                                "<mod>04</mod><serie>1</serie><nNF>9</nNF></refNFP></NFref>"
                                "<NFref><refECF><mod>2D</mod><nECF>001</nECF><nCOO>000002</nCOO></refECF></NFref>";

TEST(TxtForm, HoldsEveryValueOfTheXmlUnderItsHeader) {
    // The version is given again as text because the header record needs two decimals, 3.10 where
    // the number is 3.1.
    for (const auto& [model, layout, version] : {std::tuple{55, 2.0, "2.00"}, {55, 3.1, "3.10"}, {65, 3.1, "3.10"}}) {
        SCOPED_TRACE(testing::Message() << model << ' ' << version);
        const core::TNFe note = NoteWith({.model = model, .layout = layout}, {{"</ide>", kReferences}});
        const auto [xml, lines] = WriteWithTxt(note);
        ASSERT_GT(lines.size(), 2);
        EXPECT_EQ(lines[0], "NOTA FISCAL|1");
        EXPECT_EQ(lines[1], "A|" + std::string(version) + "|NFe" + note.infNFe.ID);

        std::multiset<std::string> lost;
        // Starting from infNFe keeps out whatever stands beside it in the document.
        CollectValues(core::XmlGroup(xml).Find("infNFe"), lost);
        // An empty collection would make the final check pass for nothing.
        ASSERT_GT(lost.size(), 100);
        // Each field of a record strikes out one equal value and no more: erasing by iterator
        // removes a single copy, where erasing by value would remove them all. The test proves
        // that nothing is lost, but not that a value stands in the right record.
        for (const std::string& line : lines)
            for (const std::string& value : platform::Split(line, '|'))
                if (const auto found = lost.find(value); found != lost.end())
                    lost.erase(found);
        EXPECT_THAT(lost, testing::IsEmpty());
    }
}

TEST(TxtForm, RareGroupsKeepTheirRecordsAt310) {
    const core::TNFe note =
        NoteWith({.items = 1},
                 {{"</ide>", kReferences},
                  {"<det ", "<autXML><CPF>11144477735</CPF></autXML>"},
                  {"</prod>", "<NVE>AA0001</NVE><NVE>AA0002</NVE><nRECOPI>20140601123045123400</nRECOPI>"
                              "<comb><cProdANP>210203001</cProdANP><pMixGN>12.5</pMixGN><UFCons>SP</UFCons></comb>"},
                  {"</det>", "<impostoDevol><pDevol>50</pDevol><IPI><vIPIDevol>3</vIPIDevol></IPI></impostoDevol>"},
                  {"</transp>", "<vagao>V1</vagao>"},
                  {"</transp>",
                   "<vol><qVol>1</qVol><lacres><nLacre>L1</nLacre></lacres><lacres><nLacre>L2</nLacre></lacres></vol>"},
                  {"</infNFe>", "<compra><xPed>P7</xPed></compra><cana><safra>2015</safra><ref>06/2015</ref>"
                                "<forDia dia=\"3\"><qtde>2</qtde></forDia><vFor>5</vFor></cana>"}});
    // Only the presence of these records is checked, not their order. Absent fields still keep
    // their separators, as in X22||||V1|, and numbers are padded to the decimals of their field: a
    // pMixGN of 12.5 becomes 12.5000 and a forDia quantity of 2 becomes 2.0000000000. Repeated
    // elements such as NVE and nLacre get a record each.
    EXPECT_THAT(WriteWithTxt(note).lines,
                IsSupersetOf({"BA02|111", "BA10|||||||222", "BA10|35|1501|ISENTO|04|1|9|", "B14|52998224725",
                              "BA20|2D|001|000002", "GA03|11144477735", "I05a|AA0001", "I05a|AA0002",
                              "LA|210203001|12.5000|||SP", "LB|20140601123045123400", "UA||50.00||3.00", "X33|L1",
                              "X33|L2", "X22||||V1|", "ZB||P7|", "ZC04|3|2.0000000000",
                              "ZC|2015|06/2015|0.0000000000|0.0000000000|0.0000000000|5.00|0.00|0.00"}));
}

TEST(TxtForm, ACardPaymentSharesItsPaymentsRecord) {
    const core::TNFe note = NoteWith(
        {.model = 65}, {{"<pag>", "<pag><tPag>03</tPag><vPag>7</vPag><card><CNPJ>11222333000181</CNPJ><tBand>01</tBand>"
                                  "<cAut>A9</cAut></card></pag>"}});
    // The card's CNPJ, brand and authorisation follow the payment's type and amount in one YA
    // record. Contains is used because the sample's own payment is also in the text.
    EXPECT_THAT(WriteWithTxt(note).lines, Contains("YA|03|7.00||11222333000181|01|A9"));
}

} // namespace
} // namespace emissor::test
