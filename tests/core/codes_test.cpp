/*
 * Pins the code tables to what callers get back: which entry wins when a code or value occurs
 * twice, what an unknown code falls back to and when ok turns false. The last test covers how
 * model, layout and service together choose the version of a service message.
 */
#include "core/codes.h"

#include <gtest/gtest.h>

namespace emissor::core {
namespace {

TEST(CodeTables, TheLastMatchingEntryWinsBothWays) {
    EXPECT_EQ(TipoImpressaoToCode(tiNFCe), "4");
    EXPECT_EQ(CodeToTipoImpressao("4"), tiNFCeA4);
    EXPECT_EQ(CRTToCode(crtRegimeNormal), "3");
}

TEST(CodeTables, OnlyLetterCaseIsIgnored) {
    bool ok = false;
    EXPECT_EQ(CodeToECFModRef(ok, "2b"), ECFModRef2B);
    EXPECT_TRUE(ok);
    // Nothing is trimmed, padded or read as a number, so "02" is not "2". A refused code still
    // yields a usable value, here taProducao, and ok alone tells the two cases apart.
    for (const char* code : {" 2", "02", "3", ""}) {
        EXPECT_EQ(CodeToTipoAmbiente(ok, code), taProducao) << code;
        EXPECT_FALSE(ok) << code;
    }
}

TEST(CodeTables, AnUnknownCodeGivesTheFirstEntryNotTheFirstValue) {
    // The zero value is not the fallback, so reordering the table changes what an unknown code
    // reads as.
    EXPECT_EQ(TIndicadorTotal{}, itSomaTotalNFe);
    EXPECT_EQ(CodeToIndicadorTotal("x"), itNaoSomaTotalNFe);
    EXPECT_EQ(CodeToCRT("4"), crtRegimeNormal);
}

TEST(CodeTables, IcmsSituationsDifferByDirection) {
    bool ok = false;
    EXPECT_EQ(CSTIcmsToCode(cst45), "");
    // cstPart90 does not survive a round trip: it is written as 90, which reads back as cst90.
    EXPECT_EQ(CSTIcmsToCode(cstPart90), "90");
    EXPECT_EQ(CodeToCSTIcms("90"), cst90);
    EXPECT_EQ(CodeToCSTIcms("92"), cstICMSSN);
    EXPECT_EQ(CSTIcmsToGroupId(cstPart90), "10a");

    EXPECT_EQ(CSOSNIcmsToCode(csosnVazio), "0");
    EXPECT_EQ(CodeToCSOSNIcms(ok, ""), csosnVazio);
    EXPECT_TRUE(ok);
    // Writing csosnVazio gives 0, but reading 0 reaches it by the fallback, with ok false.
    EXPECT_EQ(CodeToCSOSNIcms(ok, "0"), csosnVazio);
    EXPECT_FALSE(ok);
    EXPECT_EQ(CSOSNIcmsToGroupSuffix(csosn300), "102");
    EXPECT_EQ(CSOSNIcmsToGroupId(csosn300), "10d");
}

TEST(CodeTables, EventsGoByPosition) {
    bool ok = false;
    EXPECT_EQ(TpEventoToCode(teEPECNFe), "110140");
    EXPECT_EQ(CodeToTpEvento(ok, "210240"), teManifDestOperNaoRealizada);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CodeToTpEvento(ok, "999999"), teCCe);
    EXPECT_FALSE(ok);
}

TEST(ServiceMessageVersion, FollowsModelLayoutAndService) {
    // One layout can mean several versions: ve200 gives 2.00 for skRecepcao but 2.01 for
    // skConsulta. Empty text marks a combination that has no version.
    const struct {
        TModeloDF model;
        TVersaoDF version;
        TNFeServiceKind kind;
        const char* expected;
    } cases[] = {
        {moNFe, ve200, skRecepcao, "2.00"},         {moNFe, ve200, skConsulta, "2.01"},
        {moNFe, ve310, skConsulta, "3.10"},         {moNFCe, ve300, skAutorizacao, "3.00"},
        {moNFe, ve310, skConsultaCadastro, "2.00"}, {moNFe, ve310, skAdministrarCSC, "0.00"},
        {moNFCe, ve310, skAdministrarCSC, "1.00"},  {moNFe, ve300, skRecepcao, ""},
        {moNFCe, ve200, skStatusServico, ""},       {moNFe, ve310, static_cast<TNFeServiceKind>(18), ""},
    };
    for (const auto& [model, version, kind, expected] : cases)
        EXPECT_EQ(ServiceMessageVersion(model, version, kind), expected) << static_cast<int>(kind);
}

} // namespace
} // namespace emissor::core
