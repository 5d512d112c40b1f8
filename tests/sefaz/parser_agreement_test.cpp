// The tag reader and the document cutter read a text as the parser that signs, canonicalises and validates it does:
// what stands in a comment, a CDATA section or a processing instruction is never an element, and a CDATA section's
// content is text. libxml2 is the judge.
#include "core/xml/leitor.h"
#include "core/xml/xml_text.h"
#include "platform/text.h"
#include "sefaz/storage/stored_document.h"
#include "sefaz/xml_cut.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace emissor::sefaz {
namespace {

using core::FieldContent;
using core::TXmlFieldKind;
using core::XmlGroup;

struct Judged {
    bool parsed = false;
    bool found = false;
    std::string text;
    std::string attribute;
};

const xmlNode* FirstNamed(const xmlNode* node, std::string_view name) {
    for (; node; node = node->next) {
        if (node->type == XML_ELEMENT_NODE && name == reinterpret_cast<const char*>(node->name))
            return node;
        if (const xmlNode* inner = FirstNamed(node->children, name))
            return inner;
    }
    return nullptr;
}

std::string Owned(xmlChar* text) {
    const std::unique_ptr<xmlChar, decltype(xmlFree)> owner(text, xmlFree);
    return text ? reinterpret_cast<const char*>(text) : "";
}

/// The first element of that name as libxml2 reads the text: its content, trimmed as the reader trims, and the value
/// of one of its attributes.
Judged ByLibxml2(const std::string& xml, std::string_view element, const char* attribute = "") {
    const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, "UTF-8", XML_PARSE_NONET | XML_PARSE_NOERROR),
        xmlFreeDoc);
    Judged judged{.parsed = document != nullptr};
    if (!document)
        return judged;
    const xmlNode* node = FirstNamed(xmlDocGetRootElement(document.get()), element);
    if (!node)
        return judged;
    judged.found = true;
    judged.text = platform::Trim(Owned(xmlNodeGetContent(node)));
    if (*attribute)
        judged.attribute = Owned(xmlGetProp(node, reinterpret_cast<const xmlChar*>(attribute)));
    return judged;
}

/// What the reader gives for the same kind of field, when its text is plain.
FieldContent Plain(TXmlFieldKind kind, const std::string& text) {
    return XmlGroup("<v>" + core::FilterXmlText(false, text, false) + "</v>").ReadField(kind, "v");
}

const struct {
    const char* xml;
    const char* element;
    TXmlFieldKind kind;
} kFields[] = {
    // A note from outside that passes its schema and its signature, yet would print another date.
    {"<NFe><ide><natOp><![CDATA[<dEmi>2099-12-31</dEmi>]]></natOp><dEmi>2015-03-09</dEmi></ide></NFe>", "dEmi",
     core::fkDate},
    {"<NFe><ide><natOp><![CDATA[<dEmi>2099-12-31</dEmi>]]></natOp><dEmi>2015-03-09</dEmi></ide></NFe>", "natOp",
     core::fkText},
    {"<total><!-- <vNF>1.00</vNF> --><vNF>2.00</vNF></total>", "vNF", core::fkDec2},
    {"<ide><?fake <nNF>9</nNF>?><nNF>1</nNF></ide>", "nNF", core::fkInteger},
    {"<ide><?fake?><nNF><?x <nNF>?>7</nNF></ide>", "nNF", core::fkInteger},
    {"<emit><xNome><![CDATA[</xNome><xNome>B]]></xNome></emit>", "xNome", core::fkText},
    {"<emit><xNome><![CDATA[ A &amp; <b> ]]> &amp; C&#231;</xNome></emit>", "xNome", core::fkText},
    {"<emit><xNome>a<!-- <x> -->b<?p ?>c<![CDATA[]]>d</xNome></emit>", "xNome", core::fkText},
    {"<ide><nNF>1<!-- -->2<?p 3?>3<![CDATA[4]]>&#53;</nNF></ide>", "nNF", core::fkInteger},
    {"<total><vNF><![CDATA[ 10.50 ]]></vNF></total>", "vNF", core::fkDec2},
    {"<total><vNF>1<!---->0.5<![CDATA[0]]></vNF></total>", "vNF", core::fkDec2},
    {"<prod><CFOP>&#53;102</CFOP></prod>", "CFOP", core::fkDigits},
    {"<prod><CFOP><![CDATA[5102]]></CFOP></prod>", "CFOP", core::fkDigits},
    {"<ide><dEmi>2015-<!---->03-09</dEmi></ide>", "dEmi", core::fkDate},
    {"<ide><dhEmi><![CDATA[2015-03-09T04:05:06-03:00]]></dhEmi></ide>", "dhEmi", core::fkDateTime},
    {"<a><b>&amp;lt;</b></a>", "b", core::fkText},
    {"<a><!--<b>--><b><!--</b>-->2</b></a>", "b", core::fkInteger},
    // Blanks before the end of a tag, and a ">" or an escaped tag in the text.
    {"<ide><dEmi>2015-03-09</dEmi ><dSaiEnt>2015-03-10</dSaiEnt></ide>", "dEmi", core::fkDate},
    {"<ide><dEmi>2015-03-09</dEmi\r\n\t></ide>", "dEmi", core::fkDate},
    {"<ide><dEmi >2015-03-09</dEmi></ide>", "dEmi", core::fkDate},
    {"<ide><dEmi\n>2015-03-09</dEmi\n></ide>", "dEmi", core::fkDate},
    {"<emit><xNome>a > b &gt; c</xNome></emit>", "xNome", core::fkText},
    {"<ide><natOp>&lt;dEmi&gt;2099-12-31&lt;/dEmi&gt;</natOp><dEmi>2015-03-09</dEmi></ide>", "dEmi", core::fkDate},
    {"<ide><natOp>&#60;dEmi>2099-12-31&#x3C;/dEmi></natOp><dEmi>2015-03-09</dEmi></ide>", "dEmi", core::fkDate},
};

TEST(ParserAgreement, AFieldReadsAsTheParserReadsIt) {
    for (const auto& [xml, element, kind] : kFields) {
        const Judged judged = ByLibxml2(xml, element);
        ASSERT_TRUE(judged.parsed && judged.found) << xml;
        const XmlGroup document(xml);
        EXPECT_EQ(document.ReadText(element), judged.text) << xml;
        EXPECT_EQ(document.ReadField(kind, element), Plain(kind, judged.text)) << xml;

        // The cutter cuts out the same element: its bytes alone read as the same text.
        const auto cut = FindElement(xml, element);
        ASSERT_TRUE(cut) << xml;
        EXPECT_EQ(ByLibxml2(std::string(cut->text), element).text, judged.text) << xml;
    }
}

const struct {
    const char* xml;
    const char* element;
    const char* attribute;
    const char* field;
} kGroups[] = {
    {R"(<r><![CDATA[<det nItem="9"><v>9</v></det>]]><det nItem="1"><v>1</v></det></r>)", "det", "nItem", "v"},
    {R"(<r><!-- <det nItem="9"><v>9</v></det> --><det nItem="1"><v>1</v></det></r>)", "det", "nItem", "v"},
    {R"(<r><?p <det nItem="9"><v>9</v></det> ?><det nItem="1"><v>1</v></det></r>)", "det", "nItem", "v"},
    {R"(<r><det nItem="1"><v><![CDATA[</det><det nItem="9">]]>1</v></det></r>)", "det", "nItem", "v"},
    {R"(<r><det a="x>y" nItem="1"><v>1</v></det></r>)", "det", "nItem", "v"},
    // A name and quotes that stand in text, in a comment or in a CDATA section are no attribute.
    {R"(<infNFe><xObs>Id="NFe9"</xObs><!-- Id="NFe8" --><x><![CDATA[ Id="NFe7" ]]></x></infNFe>)", "infNFe", "Id", "x"},
    {R"(<r><infNFe versao="2.00"><!-- Id="NFe8" --><x>1</x></infNFe><infNFe Id="NFe1"/></r>)", "infNFe", "Id", "x"},
    // A name and quotes inside another attribute's value are that value's text.
    {R"(<r><det a=' nItem="9" ' nItem="1"><v>1</v></det></r>)", "det", "nItem", "v"},
    {R"(<r><det a=" nItem='9' " nItem='1'><v>1</v></det></r>)", "det", "nItem", "v"},
    {R"(<r><det xnItem="9" nItemx="8" nItem = "1"><v>1</v></det></r>)", "det", "nItem", "v"},
    // A key written with character references is the key they stand for.
    {R"(<r><infNFe Id="NFe&#50;4&#x32;6"><x>1</x></infNFe></r>)", "infNFe", "Id", "x"},
    // A namespace declaration is no attribute, whatever its prefix is called.
    {R"(<r><infNFe xmlns:Id="NFe9" Id="NFe1"><x>1</x></infNFe></r>)", "infNFe", "Id", "x"},
    // A start tag split across lines, and blanks before the end of a tag.
    {"<r><det\r\n  nItem=\"1\"\r\n><v>1</v></det\n></r>", "det", "nItem", "v"},
    {R"(<r><det nItem="1"><v>1</v ></det ></r>)", "det", "nItem", "v"},
};

TEST(ParserAgreement, AGroupAndItsAttributesAreWhatTheParserSees) {
    for (const auto& [xml, element, attribute, field] : kGroups) {
        const Judged judged = ByLibxml2(xml, element, attribute);
        const Judged inside = ByLibxml2(xml, field);
        ASSERT_TRUE(judged.parsed && judged.found && inside.found) << xml;
        core::TLeitor reader(xml);
        const XmlGroup group = reader.ExtractGroup(1, element);
        EXPECT_EQ(group.ReadAttribute(attribute), judged.attribute) << xml;
        EXPECT_EQ(reader.ReadField(core::fkText, field), FieldContent(inside.text)) << xml;

        const auto cut = FindElement(xml, element);
        ASSERT_TRUE(cut) << xml;
        EXPECT_EQ(cut->text, group.Text()) << xml;
        EXPECT_EQ(AttributeText(cut->text, attribute), judged.attribute) << xml;
        if (std::string_view(attribute) == "Id") {
            std::string digits;
            std::ranges::copy_if(judged.attribute, std::back_inserter(digits),
                                 [](char c) { return c >= '0' && c <= '9'; });
            EXPECT_EQ(StoredDocument{.element = cut->text}.Key(), digits) << xml;
        }
    }
}

// What only the cutter reads: an element that holds one of its own name, or stands beside one that closes itself or
// whose name begins as its own does.
const struct {
    const char* xml;
    const char* element;
} kCuts[] = {
    {"<r><b><b>1</b><!-- </b> --></b ><b>2</b></r>", "b"},
    {"<r><b/><b >2</b></r>", "b"},
    {"<r><bc>1</bc><b\n>2<![CDATA[</b>]]></b></r>", "b"},
    {"<r><?b?><b a='>'><b/>3</b></r>", "b"},
};

TEST(ParserAgreement, TheCutterCutsTheElementTheParserSees) {
    for (const auto& [xml, element] : kCuts) {
        const Judged judged = ByLibxml2(xml, element);
        ASSERT_TRUE(judged.parsed && judged.found) << xml;
        const auto cut = FindElement(xml, element);
        ASSERT_TRUE(cut) << xml;
        const Judged alone = ByLibxml2(std::string(cut->text), element);
        EXPECT_TRUE(alone.parsed) << cut->text;
        EXPECT_EQ(alone.text, judged.text) << xml;
    }
}

/// The names of the root's child elements and their bytes as the reader cuts them.
TEST(ParserAgreement, AGroupsChildrenAreTheElementsTheParserSees) {
    for (const std::string xml : {R"(<r><a x="/>"><b>1</b></a><c/><d y='>'/><e>2</e></r>)",
                                  "<r><a\n/><!-- <x/> --><b><![CDATA[<c>]]></b><?p <d/>?></r>"}) {
        const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
            xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, "UTF-8", XML_PARSE_NONET), xmlFreeDoc);
        ASSERT_TRUE(document) << xml;
        std::vector<std::string> expected;
        for (const xmlNode* child = xmlDocGetRootElement(document.get())->children; child; child = child->next)
            if (child->type == XML_ELEMENT_NODE)
                expected.emplace_back(reinterpret_cast<const char*>(child->name));

        std::vector<std::string> names;
        for (const XmlGroup& child : XmlGroup(xml).Children()) {
            names.emplace_back(child.Name());
            EXPECT_TRUE(ByLibxml2(std::string(child.Text()), child.Name()).parsed) << child.Text();
        }
        EXPECT_EQ(names, expected) << xml;
    }
}

} // namespace
} // namespace emissor::sefaz
