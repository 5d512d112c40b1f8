/*
 * Pins the helpers that read, print and build codes around a note's access key to literal results,
 * so that one changed digit, gap or host fails. The contingency test alters one note step by step,
 * and each expected code differs from the last by what was altered.
 */
#include "sefaz/key_helpers.h"

#include "core/nfe/nfe.h"

#include <gtest/gtest.h>

namespace emissor::sefaz::NotaUtil {
namespace {

TEST(KeyHelpers, ReadAndPrintAnAccessKey) {
    const std::string printed = "4315 0311 2223 3300 0181 6500 1000 0001 2311 2345 6786";
    EXPECT_EQ(FormatAccessKey("NFe43150311222333000181650010000001231123456786"), printed);
    EXPECT_EQ(FormatContingencyCode("123456"), "1234 56       ");
    EXPECT_EQ(ModelFromKey(printed), "65");
    // Only the last digit differs from the key above, 7 for 6, so the check digit fails and no
    // model is given.
    EXPECT_EQ(ModelFromKey("43150311222333000181650010000001231123456787"), "");
    EXPECT_EQ(StateCodeOfUF("SP"), 35);
    EXPECT_EQ(StateCodeOfUF("sp"), -1);
}

TEST(KeyHelpers, BuildTheContingencyCodeOfAnExitAnEntryAndAnExport) {
    core::TNFe nfe;
    nfe.Ide.tpNF = core::tnSaida;
    nfe.Ide.tpEmis = core::teFSDA;
    nfe.Ide.dEmi = core::TDateTime::From({2015, 3, 9});
    nfe.Emit.EnderEmit.cMun = 4314902;
    nfe.Dest.EnderDest.cMun = 3550308;
    nfe.Dest.CNPJCPF = " 52998224725 ";
    nfe.Total.ICMSTot.vNF = *core::Currency::Parse("1234.5");
    nfe.Total.ICMSTot.vICMS = 10;
    // Reads as 35, 5, 00052998224725, 00000000123450, 1, 2, 09, 7: recipient's state, emission
    // digit, document padded to 14, value in cents, ICMS present, ST absent, day, check digit
    // (weighted sum 422, remainder 4, 11 - 4 = 7).
    EXPECT_EQ(BuildContingencyCode(nfe), "355000529982247250000000012345012097");

    nfe.Ide.tpNF = core::tnEntrada;
    nfe.Ide.tpEmis = core::teDPEC;
    std::swap(nfe.Total.ICMSTot.vICMS, nfe.Total.ICMSTot.vST);
    // An entry takes the issuer's state, 43, and the swapped totals turn the flags 1, 2 into 2, 1.
    EXPECT_EQ(BuildContingencyCode(nfe), "430000529982247250000000012345021097");

    nfe.Dest.EnderDest.UF = "EX";
    // A recipient abroad gives state 99 and a document of zeros.
    EXPECT_EQ(BuildContingencyCode(nfe), "990000000000000000000000012345021092");
}

TEST(KeyHelpers, GiveTheConsultationPageOfEachEnvironment) {
    const InstallationSettings installation{
        .nfceHosts = {{"RS-P", "rs.test"}, {"AM-P", "am.test"}, {"AM-H", "h.am.test"}, {"RN-P", "rn.test"}}};
    // RS answers for both environments on its production host, whereas AM has one for each.
    EXPECT_EQ(NFCeConsultationURL(installation, 43, core::taHomologacao), "https://rs.test/NFE/NFE-NFC.aspx");
    EXPECT_EQ(NFCeConsultationURL(installation, 13, core::taHomologacao), "http://h.am.test/nfceweb/formConsulta.do");
    EXPECT_EQ(NFCeConsultationURL(installation, 13, core::taProducao), "http://am.test/nfceweb/formConsulta.do");
    for (const int withoutPage : {24, 35, 51})
        EXPECT_EQ(NFCeConsultationURL(installation, withoutPage, core::taHomologacao), "");
}

} // namespace
} // namespace emissor::sefaz::NotaUtil
