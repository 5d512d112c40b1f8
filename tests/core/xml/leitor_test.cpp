#include "core/xml/leitor.h"

#include "core/errors.h"
#include "core/xml/xml_text.h"
#include "platform/files.h"

#include <gmock/gmock.h>

namespace emissor::core {
namespace {

constexpr const char* kItems =
    R"(<NFe><!-- <det><v>0</v></det> --><det nItem="1"><v>1</v><detExport>x</detExport></det>)"
    "<det\r\n nItem='2'><v>2</v></det ><det nItem=\"3\"><v>3</v><w/></det><total/></NFe>";

XmlGroup Field(const std::string& content) {
    return XmlGroup("<g><a>" + content + "</a></g>");
}

TEST(Leitor, ExtractsOccurrencesInAnyOrder) {
    TLeitor reader(kItems);
    for (const int occurrence : {1, 2, 3, 3, 2, 4, 5, 1, 3, 1000, 2})
        EXPECT_EQ(reader.ExtractGroup(1, "det", occurrence).ReadInteger("v"), occurrence <= 3 ? occurrence : 0);
    EXPECT_EQ(reader.Grupo().Text(), "<det\r\n nItem='2'><v>2</v></det >");
    EXPECT_FALSE(reader.ExtractGroup(1, "DET"));
    EXPECT_TRUE(reader.ExtractGroup(1, R"(det nItem="1")", 1, "det"));
    EXPECT_THROW(reader.ExtractGroup(0, "det"), std::out_of_range);
    EXPECT_THROW(reader.ExtractGroup(10, "det"), std::out_of_range);
}

TEST(Leitor, ALevelKeepsItsLastGroupUntilTheTextChanges) {
    TLeitor reader("<a><b>1</b><b>2</b></a><a><b>3</b><b>4</b><b>5</b></a>");
    reader.ExtractGroup(1, "a");
    EXPECT_EQ(reader.ExtractGroup(2, "b", 2).Text(), "<b>2</b>");
    reader.ExtractGroup(1, "a", 2);
    EXPECT_FALSE(reader.ExtractGroup(1, "missing"));
    EXPECT_FALSE(reader.Grupo());
    const XmlGroup kept = reader.ExtractGroup(2, "b", 3);

    reader.SetArquivo("<other/>");
    EXPECT_FALSE(reader.ExtractGroup(2, "b"));
    EXPECT_EQ(kept.Text(), "<b>5</b>");
}

TEST(Leitor, LoadsAStoredFileInEitherEncoding) {
    const platform::TemporaryFolder folder;
    TLeitor reader;
    for (const char* bytes : {"\xEF\xBB\xBF<a>São</a>\n<b/>", "<a>S\xE3o</a>\r\n<b/>\r\n"}) {
        platform::WriteFileWhole(folder.Path("a.xml"), bytes);
        EXPECT_TRUE(reader.LoadDocumentFile(folder.Path("a.xml")));
        EXPECT_EQ(reader.Arquivo(), "<a>São</a>\r\n<b/>\r\n");
    }
    EXPECT_THROW(reader.LoadDocumentFile(folder.Path("none.xml")), platform::EFileError);
}

TEST(XmlGroup, WalksRepeatedGroupsAndItsOwnChildren) {
    const XmlGroup note = XmlGroup(kItems).Find("NFe");
    ASSERT_EQ(note.FindAll("det").size(), 3);
    EXPECT_EQ(note.FindAll("det")[1].ReadAttribute("nItem"), "2");
    std::vector<std::string_view> names;
    for (const XmlGroup& child : note.Children())
        names.push_back(child.Name());
    EXPECT_THAT(names, testing::ElementsAre("det", "det", "det", "total"));
}

TEST(XmlGroup, ANameMatchesAPrefixButNotWhatFollowsOne) {
    const XmlGroup envelope("<soap:Body>x</soap:Body>");
    EXPECT_EQ(envelope.Find("soap").Text(), "<soap:Body>x</soap:");
    EXPECT_EQ(envelope.Find("soap:Body").Text(), envelope.Text());
    EXPECT_FALSE(envelope.Find("Body"));
}

TEST(XmlGroup, AFieldIsTheFirstPlainElementBeforeTheStopTag) {
    const XmlGroup group(R"(<g><xNome> A </xNome><b x="1">B</b><c/><!--<CPF>1</CPF><prop><CNPJ>2</CNPJ></prop><d>cut)");
    EXPECT_EQ(group.ReadText(" xnome "), "A");
    for (const char* tag : {"b", "c", "d", "xNom", ""})
        EXPECT_EQ(group.ReadText(tag), "") << tag;
    EXPECT_EQ(group.ReadCNPJCPF(), "2");
    EXPECT_EQ(group.ReadCNPJCPF("prop"), "1");
    EXPECT_EQ(group.ReadCNPJCPF("absent"), "2");
}

TEST(XmlGroup, ConvertsContentByKind) {
    const auto day = TDateTime::From({2015, 3, 9});
    const auto time = TDateTime::From({.hour = 4, .minute = 5, .second = 6});
    const struct {
        TXmlFieldKind kind;
        const char* content;
        FieldContent expected;
    } cases[] = {
        {fkText, "a &amp; b", "a & b"},
        {fkText, "<![CDATA[a &amp; <b>]]>", "a &amp; <b>"},
        {fkDigits, "0&amp;", "0&"},
        {fkInteger, "-1.2", 12},
        {fkInteger, "abc", 0},
        {fkInteger, "2147483648", 0},
        {fkDec2, "-1234.56", -1234.56},
        {fkDec10, "inf", 0.0},
        {fkDate, "2015-03-09", day},
        {fkDate, "", TDateTime()},
        {fkDateTime, "2015-03-09T04:05:06-03:00", day.At(time)},
        {fkTime, "04:05:06", time},
        {fkDateCompact, "20150309", day},
        {fkTimeCompact, "040506", time},
        {fkDateSlashed, "09/03/2015", day},
    };
    for (const auto& [kind, content, expected] : cases)
        EXPECT_EQ(Field(content).ReadField(kind, "a"), expected) << content;
    EXPECT_EQ(Field("900719925474.0993").ReadCurrency("a"), Currency::FromScaled(9007199254740993));
}

TEST(XmlGroup, RaisesForABadDateOrKind) {
    for (const char* content : {"2014-13-01", "2014-02-30", "2014-1", "hoje"})
        EXPECT_THROW(Field(content).ReadDate("a"), EConvertError) << content;
    EXPECT_THAT([] { Field("x").ReadField(static_cast<TXmlFieldKind>(14), "a"); },
                testing::ThrowsMessage<EConvertError>("Tag <A> com conteúdo inválido. x"));
}

TEST(XmlGroup, AnAttributeIsFoundByItsWholeNameInItsOwnQuotes) {
    const XmlGroup group(
        R"(<versaoDados>Id</versaoDados><a xId="0" Id = 'NFe1' versao="" b="&lt;"/><Reference URI="#1">)");
    EXPECT_EQ(group.ReadAttribute("Id="), "NFe1");
    EXPECT_EQ(group.ReadAttribute("versao"), "");
    EXPECT_EQ(group.ReadAttribute("b"), "<");
    EXPECT_EQ(group.ReadAttribute("Reference URI="), "#1");
}

TEST(XmlGroup, SurvivesATextCutAnywhere) {
    const std::string whole = std::string(kItems) + "</><<a/></s:<v><![CDATA[]]></v>";
    for (std::size_t cut = 0; cut <= whole.size(); ++cut)
        for (const std::string& text : {whole.substr(0, cut), whole.substr(cut)}) {
            const XmlGroup document(text);
            std::vector<XmlGroup> groups = document.Children();
            std::ranges::copy(document.FindAll("det"), std::back_inserter(groups));
            groups.push_back(document);
            for (const XmlGroup& group : groups) {
                EXPECT_THAT(text, testing::HasSubstr(std::string(group.Text())));
                EXPECT_THAT(text, testing::HasSubstr(std::string(group.Name())));
                EXPECT_THAT(text, testing::HasSubstr(group.ReadText("v")));
                EXPECT_THAT(text, testing::HasSubstr(group.ReadAttribute("nItem")));
            }
        }
}

TEST(XmlGroup, ASectionThatNeverEndsIsStrayTextAndHidesNothing) {
    for (const char* opening : {"<!--", "<![CDATA[", "<?p"}) {
        const XmlGroup document(std::string("<a><x>") + opening + "<b>1</b></x><c>2</c></a>");
        EXPECT_EQ(document.ReadInteger("b"), 1) << opening;
        EXPECT_EQ(document.ReadInteger("c"), 2) << opening;
        EXPECT_EQ(document.Find("x").ReadText("b"), "1") << opening;
    }
}

TEST(XmlText, EntitiesAreDecodedOnce) {
    EXPECT_EQ(UnescapeXmlText(" &amp;lt;b&gt; &apos;&#39;&quot; &#231;&#xE3;&#x00E7;&#x20AC; "), "&lt;b> ''\" çãç€");
    for (const char* malformed :
         {"a & b", "&;", "&#;", "&#x;", "&#xZZ;", "&#x41", "&#0;", "&#xD800;", "&#99999999999;", "&nbsp;"})
        EXPECT_EQ(UnescapeXmlText(malformed), malformed);
    EXPECT_EQ(UnescapeXmlText("&&amp;"), "&&");
}

TEST(XmlText, SearchesAndHexadecimal) {
    EXPECT_EQ(PosFrom("ab", "abçab", 2), 4);
    EXPECT_EQ(PosFrom("ab", "abçab", 5), 0);
    EXPECT_EQ(TextBetween("]a[b]c]", "[", "]"), "b");
    EXPECT_EQ(TextBetween("]a[b", "[", "]"), "");
    EXPECT_EQ(HexPairsToText("41e79"), "Aç\t");
    EXPECT_THROW(HexToInteger("4G"), EConvertError);
}

} // namespace
} // namespace emissor::core
