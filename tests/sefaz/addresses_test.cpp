#include "sefaz/addresses.h"

#include "platform/files.h"
#include "sefaz/exceptions.h"
#include "support/raised.h"

#include <gmock/gmock.h>

#include <set>

namespace emissor::sefaz {
namespace {

using enum core::TNFeServiceKind;
using enum core::TModeloDF;
using enum core::TVersaoDF;

constexpr int kProduction = 1;
constexpr int kTest = 2;

std::string Found(const ServiceQuery& query) {
    const auto address = FindServiceAddress(query);
    return address ? address->role + address->path : "";
}

TEST(Addresses, AreThoseThatEachAuthoriserPublishes) {
    const std::pair<ServiceQuery, const char*> cases[] = {
        // The national environment, whatever the state
        {{99, kTest, 1, skRecepcaoEventoAN}, "AN-H/RecepcaoEvento/RecepcaoEvento.asmx"},
        {{35, kProduction, 4, skEnvDPEC, moNFCe}, "AN-P/SCERecepcaoRFB/SCERecepcaoRFB.asmx"},
        {{35, kProduction, 9, skDistribuicaoDFe}, "AN-P1/NFeDistribuicaoDFe/NFeDistribuicaoDFe.asmx"},
        {{43, kProduction, 1, skConsNFeDest}, "RS-P/ws/nfeConsultaDest/nfeConsultaDest.asmx"},
        {{43, kProduction, 1, skConsNFeDest, moNFCe}, "AN-P/NFeConsultaDest/NFeConsultaDest.asmx"},
        {{42, kTest, 1, skDownloadNFe}, "AN-H/NfeDownloadNF/NfeDownloadNF.asmx"},
        {{99, kTest, 1, skStatusServico}, ""},
        // Contingency
        {{35, kTest, 3, skStatusServico}, "AN-H/SCAN/NfeStatusServico2/NfeStatusServico2.asmx"},
        {{35, kProduction, 3, skStatusServico}, "SCAN-P/NFeStatusServico2/NFeStatusServico2.asmx"},
        {{35, kProduction, 3, skRecepcaoEventoAN}, ""},
        {{35, kProduction, 3, skConsultaCadastro}, ""},
        {{35, kProduction, 6, skInutilizacao}, "SVCAN-P/NfeInutilizacao2/NfeInutilizacao2.asmx"},
        {{35, kProduction, 6, skCancelamento}, ""},
        {{35, kTest, 7, skRecepcao, moNFCe}, "SVRS-H/ws/Nferecepcao/NFeRecepcao2.asmx"},
        {{35, kProduction, 7, skRetAutorizacao}, "SVRS-P/ws/NfeRetAutorizacao/NFeRetAutorizacao.asmx"},
        {{35, kProduction, 7, skInutilizacao}, ""},
        // The virtual authorisers
        {{33, 0, 2, skRetAutorizacao}, "SVRS-H/ws/NfeRetAutorizacao/NFeRetAutorizacao.asmx"},
        {{33, kProduction, 5, skRetAutorizacao}, "SVRS-P/ws/NfeRetAutorizacao/NfeRetAutorizacao.asmx"},
        {{33, kProduction, 1, skRetRecepcao, moNFCe}, "SVRS-P/ws/NfeRetAutorizacao/NFeRetAutorizacao.asmx"},
        {{33, kTest, 1, skConsultaCadastro}, "RN-CAD-H/projetonfehomolog/set_nfe/servicos/CadConsultaCadastroWS.asmx"},
        {{33, kTest, 1, skCancelamento, moNFCe}, ""},
        {{15, kTest, 1, skConsulta}, "SVAN-H/NfeConsulta2/NfeConsulta2.asmx"},
        {{15, kProduction, 1, skConsulta}, "SVAN-P/nfeconsulta2/nfeconsulta2.asmx"},
        {{15, kProduction, 1, skRecepcao, moNFCe}, "SVRS-P/ws/NfeAutorizacao/NFeAutorizacao.asmx"},
        {{15, kProduction, 1, skConsultaCadastro}, ""},
        // The states' own
        {{13, kTest, 1, skConsultaCadastro}, "AM-H/services2/services/cadconsultacadastro2"},
        {{13, kTest, 1, skAutorizacao, moNFCe}, "AM-NFCE-H/nfce-services-nac/services/NfeRecepcao2"},
        {{13, kProduction, 1, skConsulta, moNFCe}, "AM-NFCE-P/nfce-services/services/NfeConsulta2"},
        {{29, kTest, 1, skRecepcao}, "BA-H/webservices/nfenw/NfeRecepcao2.asmx"},
        {{29, kTest, 1, skRecepcao, moNFe, ve310}, ""},
        {{29, kTest, 1, skAutorizacao, moNFe, ve310}, "BA-H/webservices/NfeAutorizacao/NfeAutorizacao.asmx"},
        {{29, kTest, 1, skConsulta, moNFe, ve300}, "BA-H/webservices/NfeConsulta/NfeConsulta.asmx"},
        {{23, kTest, 1, skRecepcaoEvento}, "CE-H/nfe2/services/RecepcaoEvento"},
        {{23, kTest, 1, skStatusServico, moNFCe}, ""},
        {{32, kTest, 1, skConsultaCadastro}, "ES-CAD/ConsultaCadastroService/CadConsultaCadastro2.asmx"},
        {{32, kTest, 1, skStatusServico}, "SVRS-H/ws/NfeStatusServico/NfeStatusServico2.asmx"},
        {{52, kTest, 1, skRetRecepcao}, "GO-H/nfe/services/v2/NfeRetRecepcao2?wsdl"},
        {{31, kProduction, 1, skStatusServico}, "MG-P/nfe2/services/NfeStatus2"},
        {{50, kProduction, 1, skCancelamento}, "MS-P/producao/services2/NfeCancelamento2"},
        {{51, kTest, 1, skRecepcao, moNFCe}, "MT-H/nfcews/services/NfeAutorizacao?wsdl"},
        {{51, kProduction, 1, skRecepcao}, "MT-P/nfews/v2/services/NfeRecepcao2"},
        {{26, kTest, 1, skAutorizacao}, "PE-H/nfe-service/services/NfeAutorizacao?wsdl"},
        {{26, kTest, 1, skRecepcao}, "PE-H/nfe-service/services/NfeRecepcao2"},
        {{41, kTest, 1, skRecepcaoEvento}, "PR2-H/nfe-evento/NFeRecepcaoEvento"},
        {{41, kTest, 1, skAutorizacao}, ""},
        {{41, kTest, 1, skAutorizacao, moNFe, ve310}, "PR3-H/nfe/NFeAutorizacao3"},
        {{41, kTest, 1, skConsulta, moNFCe, ve200}, "PR-NFCE-H/nfce/NFeConsulta3"},
        {{43, kTest, 1, skRetAutorizacao}, "RS-H/ws/NfeRetAutorizacao/NfeRetAutorizacao.asmx"},
        {{43, kProduction, 1, skConsultaCadastro}, "RS-CAD/ws/cadconsultacadastro/cadconsultacadastro2.asmx"},
        {{35, kTest, 1, skStatusServico}, "SP-H/nfeweb/services/NfeStatusServico2.asmx"},
        {{35, kProduction, 1, skStatusServico}, "SP-P/nfeweb/services/nfestatusservico2.asmx"},
        {{35, kProduction, 1, skStatusServico, moNFe, ve310}, "SP-P/ws/nfestatusservico2.asmx"},
        {{35, kTest, 1, skConsultaCadastro}, "SP-H/nfeWEB/services/cadconsultacadastro2.asmx"},
        {{35, kTest, 1, skAutorizacao}, ""},
        // Where the authorities spell their paths unlike the others
        {{53, kTest, 1, skInutilizacao}, "SVRS-H/ws/nfeinutilizacao/nfeinutilizacao2.asmx"},
        {{33, kProduction, 1, skConsultaCadastro}, "SVRS-CAD-P/ws/CadConsultaCadastro/CadConsultaCadastro2.asmx"},
        {{15, kProduction, 1, skRetAutorizacao}, "SVAN-P/NFeRetAutorizacao/NFeRetAutorizacao.asmx"},
        {{13, kProduction, 1, skRetAutorizacao, moNFCe, ve310}, "AM-NFCE-P/nfce-services/services/NfeRetRecepcao2"},
        {{29, kProduction, 1, skRecepcaoEvento, moNFe, ve310}, "BA-P/webservices/sre/recepcaoevento.asmx"},
        {{29, kTest, 1, skConsultaCadastro, moNFe, ve310}, "BA-H/webservices/nfenw/CadConsultaCadastro2.asmx"},
        {{31, kTest, 1, skConsultaCadastro}, "MG-H/nfe2/services/cadconsultacadastro2"},
        {{50, kTest, 1, skStatusServico}, "MS-H/homologacao/services2/NfeStatusServico2"},
        {{51, kProduction, 1, skRetAutorizacao, moNFCe, ve310}, "MT-NFCE-P/nfcews/services/NfeRetAutorizacao?wsdl"},
        {{26, kTest, 1, skRecepcaoEventoSpare}, "PE-H/nfe-service/services/RecepcaoEvento?wsdl"},
        {{41, kProduction, 1, skConsultaCadastro}, "PR2-P/nfe/CadConsultaCadastro2"},
        {{41, kTest, 1, skConsultaCadastro, moNFe, ve310}, "PR3-H/nfe/CadConsultaCadastro2"},
        {{35, kTest, 1, skRecepcaoEvento}, "SP-H/eventosWEB/services/RecepcaoEvento.asmx"},
        {{35, kProduction, 1, skRecepcaoEventoSpare, moNFe, ve310}, "SP-P/ws/recepcaoevento.asmx"},
    };
    for (const auto& [query, address] : cases)
        EXPECT_EQ(Found(query), address) << "state " << query.stateCode << ", service " << static_cast<int>(query.kind);
}

TEST(Addresses, UseEveryDocumentedRoleAndNoOther) {
    std::set<std::string> roles{"MDFE-H", "MDFE-P"};
    const auto visit = [&](const ServiceQuery& query) {
        const auto address = FindServiceAddress(query);
        if (!address)
            return;
        roles.insert(address->role);
        EXPECT_TRUE(address->path.starts_with('/')) << address->role;
        EXPECT_NE(query.kind, skAdministrarCSC);
        EXPECT_TRUE(query.emissionFormCode != 0 && query.emissionFormCode != 8 && query.emissionFormCode != 10);
    };
    for (int state = 10; state <= 54; ++state)
        for (int form = 0; form <= 10; ++form)
            for (int kind = 0; kind <= 18; ++kind)
                for (int variant = 0; variant < 8; ++variant)
                    visit({state, variant & 1, form, static_cast<core::TNFeServiceKind>(kind),
                           variant & 2 ? moNFCe : moNFe, variant & 4 ? ve310 : ve200});
    EXPECT_THAT(roles, testing::UnorderedElementsAreArray(kHostRoles));
}

TEST(Addresses, TakeTheirHostsFromTheIniFileAndLogTheOneThatIsMissing) {
    const platform::TemporaryFolder folder;
    platform::WriteFileWhole(folder.Path("host.ini"), "[sefazhosts]\r\nsp-h = nfe.test:8443\r\n;SP-P=old.test\r\n"
                                                      "[Sefaz]\r\nSP-P=elsewhere.test\r\nTrustedRoots=C:\\icp.pem\r\n");
    const auto installation = InstallationSettings::Read(platform::IniFile(folder.Path("host.ini")));
    EXPECT_EQ(installation.extraRootsFile, "C:\\icp.pem");
    EXPECT_EQ(installation.answerLimit, std::size_t{64} << 20);
    for (const auto& [written, limit] : {std::pair("3", std::size_t{3} << 20),
                                         {"0", std::size_t{64} << 20},
                                         {"muito", std::size_t{64} << 20},
                                         {"999999", std::size_t{2047} << 20}}) {
        platform::IniFile(folder.Path("host.ini")).WriteString("Sefaz", "AnswerLimitMiB", written);
        EXPECT_EQ(InstallationSettings::Read(platform::IniFile(folder.Path("host.ini"))).answerLimit, limit) << written;
    }
    EXPECT_EQ(NotaUtil::ServiceURL(installation, {35, kTest}),
              "https://nfe.test:8443/nfeweb/services/NfeStatusServico2.asmx");

    std::string log;
    const auto ask = [&] { NotaUtil::ServiceURL(installation, {35, kProduction}, [&](auto text) { log += text; }); };
    EXPECT_EQ(test::Raised<ENFeException>(ask), "URL não disponível para o estado solicitado.");
    EXPECT_THAT(log, testing::HasSubstr("SP-P"));
}

} // namespace
} // namespace emissor::sefaz
