// A document's plain text is read as XML reads it: the field at its namespace-aware place, or the text is refused.
// libxml2 is the judge.
#include "core/errors.h"
#include "core/xml/xml_group.h"
#include "platform/text.h"
#include "sefaz/documents/plain_reading.h"
#include "sefaz/nfe/configuration.h"

#include <fmt/format.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <gmock/gmock.h>

#include <memory>
#include <optional>
#include <vector>

namespace emissor::sefaz {
namespace {

using core::XmlGroup;

// Used both to build the sample notes and to judge them, so an element counts as the note's own
// when it resolves to this namespace.
constexpr std::string_view kNFe = "http://www.portalfiscal.inf.br/nfe";

/// The text of the element at that path of NF-e elements, as libxml2 reads it, trimmed as the reader trims; nothing
/// when there is none.
std::optional<std::string> ByLibxml2(const std::string& xml, const std::vector<std::string>& path) {
    // A text that does not parse gives a null document, which ends below as nothing. NONET keeps
    // the parser off the network and NOERROR keeps its error reports out of the test output.
    const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, "UTF-8", XML_PARSE_NONET | XML_PARSE_NOERROR),
        xmlFreeDoc);
    // Compares the local name and the namespace, so a prefixed element matches as well as one
    // under a default declaration. An element in no namespace has a null ns, which is tested
    // before href is read.
    const auto isNFe = [](const xmlNode* node, const std::string& name) {
        return node->type == XML_ELEMENT_NODE && name == reinterpret_cast<const char*>(node->name) && node->ns &&
               kNFe == reinterpret_cast<const char*>(node->ns->href);
    };
    const xmlNode* node = document ? xmlDocGetRootElement(document.get()) : nullptr;
    if (!node || !isNFe(node, path.front()))
        return std::nullopt;
    // Goes down one level per step and looks at direct children alone. For NFe, infNFe, ide, nNF
    // it takes three steps, and an nNF deeper down, under NFref and refNF, is not mistaken for the
    // note's own. A step without a match makes node null and ends the loop.
    for (std::size_t step = 1; node && step < path.size(); ++step) {
        const xmlNode* child = node->children;
        while (child && !isNFe(child, path[step]))
            child = child->next;
        node = child;
    }
    if (!node)
        return std::nullopt;
    // The content joins the text of the node and its descendants, with CDATA and references
    // resolved and comments left out. libxml2 allocates it, so it must be released with xmlFree.
    const std::unique_ptr<xmlChar, decltype(xmlFree)> text(xmlNodeGetContent(node), xmlFree);
    return platform::Trim(reinterpret_cast<const char*>(text.get()));
}

/// The same by the plain text: nothing when a group is missing, the empty text for a missing field.
std::optional<std::string> ByPlainText(const std::string& plain, const std::vector<std::string>& path) {
    XmlGroup group(plain, XmlGroup::Reading::Plain);
    if (group.Name() != path.front())
        return std::nullopt;
    // The groups between the root and the last name are entered here; the last name is left to be
    // read as a field. For a path of four names the loop visits infNFe and ide.
    for (std::size_t step = 1; step + 1 < path.size(); ++step)
        if (!(group = group.Find(path[step])))
            return std::nullopt;
    // A field that is not there gives nothing, as libxml2's side does, while a field that is there
    // but empty gives an empty text. Without this check the two could not be told apart.
    if (!group.Find(path.back()))
        return std::nullopt;
    return group.ReadText(path.back());
}

// The root's default declaration applies to everything placed in ide unless the content declares
// another, so the cases can write bare names.
std::string Note(std::string_view ide) {
    return fmt::format(R"(<NFe xmlns="{}"><infNFe Id="NFe1" versao="2.00"><ide>{}</ide></infNFe></NFe>)", kNFe, ide);
}

// The names are more than labels: the second test derives from them which cases must be refused.
// Adding or renaming a case with "namespace" or "prefix" in its name changes what is expected of
// it.
const struct {
    const char* name;
    std::string xml;
    std::vector<std::string> path;
} kCases[] = {
    {"redundant declaration", Note(fmt::format(R"(<nNF xmlns="{}">7</nNF>)", kNFe)), {"NFe", "infNFe", "ide", "nNF"}},
    {"unused declarations", Note(R"(<nNF xmlns:q="urn:q" xmlns:Id="urn:i">7</nNF>)"), {"NFe", "infNFe", "ide", "nNF"}},
    {"the own field before a referenced note's",
     Note(fmt::format(R"(<nNF xmlns="{}">7</nNF><NFref><refNF><nNF>5</nNF></refNF></NFref>)", kNFe)),
     {"NFe", "infNFe", "ide", "nNF"}},
    {"only a referenced note's", Note("<NFref><refNF><nNF>5</nNF></refNF></NFref>"), {"NFe", "infNFe", "ide", "nNF"}},
    {"a field with attributes", Note(R"(<nNF a="1">7</nNF>)"), {"NFe", "infNFe", "ide", "nNF"}},
    {"letter case", Note("<NNF>9</NNF><nNF>7</nNF>"), {"NFe", "infNFe", "ide", "nNF"}},
    {"only another case", Note("<NNF>9</NNF>"), {"NFe", "infNFe", "ide", "nNF"}},
    {"prefix of the namespace",
     Note(fmt::format(R"(<n:nNF xmlns:n="{}">7</n:nNF>)", kNFe)),
     {"NFe", "infNFe", "ide", "nNF"}},
    {"prefixed group", Note(fmt::format(R"(<n:x xmlns:n="{}"/><nNF>7</nNF>)", kNFe)), {"NFe", "infNFe", "ide", "nNF"}},
    {"comment with line breaks",
     Note("<natOp>A<!-- -\r\n-><natOp>B</natOp> -->C</natOp>"),
     {"NFe", "infNFe", "ide", "natOp"}},
    {"cdata and references", Note("<natOp><![CDATA[<b>&amp;]]>&#233;&lt;</natOp>"), {"NFe", "infNFe", "ide", "natOp"}},
    {"processing instruction", Note("<natOp>A<?x <natOp>B</natOp>?>C</natOp>"), {"NFe", "infNFe", "ide", "natOp"}},
    {"blanks inside tags", Note("<natOp\r\n >A</natOp\t>"), {"NFe", "infNFe", "ide", "natOp"}},
    {"nested group of the same name",
     Note("<ide><natOp>B</natOp></ide><natOp>A</natOp>"),
     {"NFe", "infNFe", "ide", "natOp"}},
    {"line break in a value", Note("<natOp>A\r\nB</natOp>"), {"NFe", "infNFe", "ide", "natOp"}},
    {"another namespace's namesake",
     Note(R"(<nNF xmlns="urn:x">9</nNF><nNF>7</nNF>)"),
     {"NFe", "infNFe", "ide", "nNF"}},
    {"no namespace", "<NFe><infNFe><ide><nNF>7</nNF></ide></infNFe></NFe>", {"NFe", "infNFe", "ide", "nNF"}},
};

TEST(PlainReading, ReadsWhatTheParserReadsAtTheSamePlaceOrRefusesTheText) {
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.name);
        std::string plain;
        // A refusal is accepted here for any case, provided its message gives the right reason.
        // Which cases may be refused is settled by the next test.
        try {
            plain = PlainDocumentText(test.xml, kNFeFamily);
        } catch (const ENFeException& refused) {
            // Refused: an element of another namespace, which no field of the note may be.
            EXPECT_THAT(refused.what(), testing::HasSubstr("de fora do leiaute"));
            continue;
        }
        // Two absent values also agree: with only a referenced note's number, both sides must find
        // nothing and not 5.
        EXPECT_EQ(ByPlainText(plain, test.path), ByLibxml2(test.xml, test.path)) << plain;
    }
}

TEST(PlainReading, RefusesOnlyWhatHasNoPlaceInTheNote) {
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.name);
        // True for "another namespace's namesake" and "no namespace". "prefix of the namespace" is
        // excluded by the second condition, since its element does belong to the note's namespace.
        const bool foreign = std::string_view(test.name).find("namespace") != std::string_view::npos &&
                             std::string_view(test.name).find("prefix") == std::string_view::npos;
        EXPECT_EQ(foreign, [&] {
            try {
                PlainDocumentText(test.xml, kNFeFamily);
                return false;
            } catch (const ENFeException&) {
                return true;
            }
        }());
    }
}

/// A typed field of a document read plainly is what every parser of the layout reads there, or the document is
/// refused: keeping the digits of "2x92", or the date before the text that follows it, would record a value that no
/// other reader sees.
TEST(PlainReading, ATypedFieldIsReadAsTheLayoutWritesItOrRefused) {
    // Puts the content into a field f of a sample note, takes the whole way through the plain
    // text, and hands the ide group to the callback. Inside the body, read is the callback and not
    // this lambda.
    const auto read = [](std::string_view content, auto read) {
        const std::string plain = PlainDocumentText(Note(fmt::format("<f>{}</f>", content)), kNFeFamily);
        return read(XmlGroup(plain, XmlGroup::Reading::Plain).Find("infNFe").Find("ide"));
    };
    const auto moment = [&](std::string_view content) {
        // In this format mm is the month and nn the minutes, so 14:30 in June gives 06 in the date
        // and 30 in the time.
        return read(content, [](const XmlGroup& ide) { return ide.ReadDateTime("f").Format("yyyy-mm-dd hh:nn:ss"); });
    };
    const auto integer = [&](std::string_view content) {
        return read(content, [](const XmlGroup& ide) { return ide.ReadInteger("f"); });
    };
    const auto amount = [&](std::string_view content) {
        return read(content, [](const XmlGroup& ide) { return ide.ReadCurrency("f").ToText(2); });
    };
    // The time is kept as written: -03:00, Z and +01:00 all give 14:30:42, with no shift to
    // another zone.
    for (const char* content :
         {"2015-06-09T14:30:42", "2015-06-09T14:30:42-03:00", "2015-06-09T14:30:42Z", "2015-06-09T14:30:42.25+01:00"})
        EXPECT_EQ(moment(content), "2015-06-09 14:30:42") << content;
    // Refused are text after the moment, slashes for hyphens, an offset without minutes and a
    // point without digits. In the first sample the references become a tag's characters, which
    // are still text of the field.
    for (const char* content : {"2015-06-09T14:30:42-03:00&lt;cStat&gt;999&lt;/cStat&gt;", "2015-06-09T14:30:42 x",
                                "2015/06/09T14:30:42", "2015-06-09T14:30:42-03", "2015-06-09T14:30:42."})
        EXPECT_THROW(moment(content), core::EConvertError) << content;
    EXPECT_EQ(integer("0292"), 292);
    EXPECT_EQ(integer("-7"), -7);
    // The last value is above 2147483647, the largest 32-bit integer, and must be refused, not
    // wrapped round.
    for (const char* content : {"2x92", "2 92", "7-7-7", "1e3", "99999999999"})
        EXPECT_THROW(integer(content), core::EConvertError) << content;
    EXPECT_EQ(amount("10.50"), "10.50");
    // A decimal comma is refused, and so is a blank between digits: "1 0.50" must not close up
    // into 10.50.
    for (const char* content : {"10,50", "10.50x", "1 0.50"})
        EXPECT_THROW(amount(content), core::EConvertError) << content;
}

} // namespace
} // namespace emissor::sefaz
