/*
 * Checks the address in an NFC-e QR code in two halves: the parameters with their hash, and the
 * page they are appended to. Each case starts from the same receipt and changes a few fields. With
 * no hosts configured the address is empty, so the result starts at the question mark.
 */
#include "sefaz/nfce_qr_code.h"

#include "platform/files.h"
#include "platform/process.h"
#include "platform/text.h"

#include <gmock/gmock.h>

namespace emissor::sefaz {
namespace {

using testing::EndsWith;
using testing::HasSubstr;

const std::string kKey = "13150311222333000181650010000000011000000017";

NotaUtil::QRCodeParameters Receipt() {
    return {.stateCode = 13,
            .environment = core::taProducao,
            .accessKey = "NFe" + kKey,
            .issued = core::TDateTime::From({2015, 3, 9, 14, 30, 5}),
            .vNF = 1234,
            .digestValue = "Zk+=",
            .idToken = "000001",
            .token = "SEGREDO"};
}

// Takes the hash from the system's sha1sum program, a source independent of the code under test.
// Its output starts with 40 hexadecimal digits, followed by the file name.
std::string Sha1Sum(const std::string& text) {
    const platform::TemporaryFolder folder;
    platform::WriteFileWhole(folder.Path("text"), text);
    return platform::ToUpper(platform::RunProgram({"sha1sum", folder.Path("text")}).output.substr(0, 40));
}

TEST(NFCeQRCode, HashesTheParametersWithTheSecurityCodeWhichItNeverShows) {
    // The date and the digest travel as the hexadecimal of their characters: "2015" becomes
    // 32303135 and "Zk+=" becomes 5A6B2B3D.
    const std::string parameters = "chNFe=" + kKey +
                                   "&nVersao=100&tpAmb=1&dhEmi=323031352D30332D30395431343A33303A30352D30343A3030"
                                   "&vNF=1234.00&vICMS=0.00&digVal=5A6B2B3D&cIdToken=000001";
    auto note = Receipt();
    EXPECT_EQ(NotaUtil::NFCeQRCodeURL({}, note), "?" + parameters + "&cHashQRCode=" + Sha1Sum(parameters + "SEGREDO"));

    note.token.clear();
    // In production an empty token adds nothing to the hashed text.
    EXPECT_THAT(NotaUtil::NFCeQRCodeURL({}, note), EndsWith(Sha1Sum(parameters)));
    note.environment = core::taHomologacao;
    // In the test environment an empty token is replaced by 11222333, as in the key, then 2015 and
    // 0001.
    EXPECT_THAT(NotaUtil::NFCeQRCodeURL({}, note),
                EndsWith(Sha1Sum(platform::ReplaceAll(parameters, "tpAmb=1", "tpAmb=2") + "1122233320150001")));

    note.stateCode = 41;
    note.recipient = "52998224725";
    // State 41 writes its hexadecimal in lower case, 2d where state 13 has 2D. A recipient's
    // document goes between tpAmb and dhEmi.
    EXPECT_THAT(NotaUtil::NFCeQRCodeURL({}, note), HasSubstr("&tpAmb=2&cDest=52998224725&dhEmi=323031352d"));
    EXPECT_THAT(NotaUtil::NFCeQRCodeURL({}, note), HasSubstr("&digVal=5a6b2b3d&"));
}

TEST(NFCeQRCode, LeadsToThePageOfTheStateAndEnvironment) {
    InstallationSettings installation;
    // Each of these states gets both hosts, so an empty address below comes from the state and
    // environment, not from a missing host.
    for (const std::string state : {"AC", "RS", "SP", "PR", "BA"})
        installation.nfceHosts.insert({{state + "-P", "p.test"}, {state + "-H", "h.test"}});
    const struct {
        int state;
        core::TTipoAmbiente environment;
        const char* address;
    } cases[] = {
        {12, core::taProducao, "http://p.test/nfe"},
        {12, core::taHomologacao, "http://h.test/nfce"},
        {43, core::taHomologacao, "https://p.test/NFCE/NFCE-COM.aspx"},
        {35, core::taProducao, ""},
        {35, core::taHomologacao, "https://h.test/NFCeConsultaPublica/Paginas/ConsultaQRCode.aspx"},
        {41, core::taProducao, "p.test/dfe-portal/rest/servico/consultaNFCe"},
        {29, core::taProducao, ""},
    };
    // Cutting at the question mark leaves the page alone, without parameters or hash.
    for (const auto& [state, environment, address] : cases) {
        auto note = Receipt();
        note.stateCode = state;
        note.environment = environment;
        EXPECT_EQ(platform::Split(NotaUtil::NFCeQRCodeURL(installation, note), '?').front(), address) << state;
    }
}

} // namespace
} // namespace emissor::sefaz
