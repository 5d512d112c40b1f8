/*
 * Checks validation of XML against schema files that the fixture writes into a temporary folder.
 * The note's schema includes a second file with the type of infNFe, so a test changes what is
 * valid by rewriting that file alone. Invalid text yields false and a message, while a missing or
 * unusable schema raises an exception.
 */
#include "sefaz/validation.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "support/raised.h"

#include <gmock/gmock.h>

namespace emissor::sefaz {
namespace {

using namespace testing;
using platform::WriteFileWhole;

std::string Schema(const std::string& content) {
    return R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">)" + content + "</xs:schema>";
}

std::string Event(const std::string& type) {
    // The element is left open and the type is padded with blanks: the choice of the schema must
    // need neither well-formed XML nor trimmed text.
    return "<infEvento><tpEvento> " + type + " </tpEvento>";
}

class Validation : public Test {
protected:
    Validation() {
        platform::CreateFolders(schemas);
        // Includes TIPOS.xsd while SetType writes tipos.xsd, so the include must be found whatever
        // its case.
        WriteFileWhole(schemas + "/nfe_v2.00.xsd", Schema(R"(<xs:include schemaLocation="TIPOS.xsd"/>)"));
        SetType("xs:int");
    }

    void SetType(const std::string& type) const {
        WriteFileWhole(schemas + "/tipos.xsd", Schema(R"(<xs:element name="infNFe" type=")" + type + "\"/>"));
    }

    bool Validate(std::string_view xml, core::TModeloDF model = core::moNFe, core::TVersaoDF version = core::ve200) {
        return NotaUtil::ValidateXml(xml, message, schemas, model, version);
    }

    platform::TemporaryFolder folder;
    // Declared after folder, because its initialiser uses it. The blanks, accents and percent sign
    // show that the path is not mistaken for an escaped URI.
    std::string schemas = folder.Path("Instalação 100% nova");
    std::string message = "of an earlier call";
};

TEST_F(Validation, GivesTheFirstReasonAndFollowsAChangeInAnIncludedFile) {
    EXPECT_TRUE(Validate("<infNFe>12</infNFe>"));
    EXPECT_EQ(message, "");
    EXPECT_FALSE(Validate("<infNFe>doze</infNFe>"));
    EXPECT_THAT(message, HasSubstr("'doze' is not a valid value"));

    // The main schema file stays as it was, so a cache that watched that file alone would still
    // refuse 'doze'.
    SetType("xs:string");
    EXPECT_TRUE(Validate("<infNFe>doze</infNFe>"));

    SetType("xs:nothing");
    EXPECT_THAT(test::Raised([&] { Validate("<infNFe/>"); }), HasSubstr("nfe_v2.00.xsd não pôde ser carregado"));
}

TEST_F(Validation, FindsHostileTextInvalid) {
    std::string nested;
    for (int i = 0; i < 100'000; ++i)
        nested += "<infNFe>";
    // Both DOCTYPE cases come to the valid value 12, so the document type itself must be what
    // makes them invalid. The length 19 keeps the NUL inside the text: 8 + 1 + 1 + 9 bytes.
    const std::string cases[] = {R"(<!DOCTYPE infNFe [<!ENTITY e "12">]><infNFe>&e;</infNFe>)",
                                 R"(<!DOCTYPE infNFe SYSTEM "file:///etc/passwd"><infNFe>12</infNFe>)",
                                 "<infNFe>12",
                                 "<infNFe>12\xE7</infNFe>",
                                 std::string("<infNFe>1\0</infNFe>", 19),
                                 nested};
    for (const auto& xml : cases) {
        EXPECT_FALSE(Validate(xml)) << xml.substr(0, 80);
        EXPECT_NE(message, "");
    }
}

TEST_F(Validation, NamesTheSchemaThatEachKindOfDocumentMisses) {
    using namespace core;
    const struct {
        std::string xml;
        std::string file;
        TModeloDF model = moNFe;
        TVersaoDF version = ve310;
    } cases[] = {{"<infNFe", "nfe_v3.10"},
                 {"<infNFe", "nfe_v3.00", moNFCe, ve300},
                 {"<infNFe", "nfe_v", moNFe, ve300},
                 {"<infCanc", "cancNFe_v2.00", moNFe, ve200},
                 {"<infInut", "inutNFe_v3.10"},
                 {"anything", "envDPEC_v1.01"},
                 {Event("110110"), "envCCe_v1.00"},
                 {Event("110111"), "envEventoCancNFe_v1.00"},
                 {Event("210200"), "envConfRecebto_v1.00"},
                 {Event("210240"), "envConfRecebto_v1.00"},
                 {Event("110140"), "envEPEC_v1.00"}};
    // The fixture's folder must hold none of the files named here; moNFe with ve200 would find
    // nfe_v2.00.xsd and raise no such exception.
    for (const auto& each : cases)
        EXPECT_EQ(test::Raised<ENFeException>([&] { Validate(each.xml, each.model, each.version); }),
                  "Arquivo " + schemas + "/" + each.file + ".xsd não encontrado");

    // A blank folder stands for the default beside the executable, so no Schemas folder may lie
    // there when the test runs.
    schemas = " ";
    EXPECT_EQ(test::Raised<ENFeException>([&] { Validate("<infNFe"); }),
              "Diretório de Schemas não encontrado\r\n" + platform::ExecutableFolder() + "Schemas");
}

} // namespace
} // namespace emissor::sefaz
