// A firm with its certificate in a store of its own, and an authority's server that demands one.
#pragma once

#include "platform/files.h"
#include "sandbox/https_server.h"
#include "sefaz/certificate_settings.h"
#include "sefaz/signing.h"
#include "sefaz/soap_transport.h"
#include "support/judges.h"
#include "support/raised.h"

#include <gmock/gmock.h>

namespace emissor::sefaz {

class FirmFixture : public testing::Test {
protected:
    static constexpr char kPassword[] = "s3gredo-da-firma";
    // Has what signing needs, an Id to refer to and an emitter that matches the certificate, plus
    // an escaped ampersand and accented letters, which must survive unchanged.
    static constexpr char kNote[] =
        R"(<NFe xmlns="http://www.portalfiscal.inf.br/nfe"><infNFe Id="NFe123" versao="2.00">)"
        R"(<emit><CNPJ>11222333000181</CNPJ><xNome>A &amp; B Confecções</xNome></emit></infNFe></NFe>)";

    // Runs after the members below are built, so the folder, the authority and the firm already
    // exist. Each test gets fresh ones.
    FirmFixture() {
        platform::WriteFileWhole(rootFile, authority.RootPem());
        platform::WriteFileWhole(folder.Path("firma.PFX"), firm.Pkcs12(kPassword));
        settings.Store.folder = folder.Path();
        settings.SetNumeroSerie(firm.SerialNumber());
        settings.Senha = kPassword;
    }

    std::string Signed(std::string_view xml = kNote) const {
        // Searches again at each call, so a test may change the settings between two signatures.
        return NotaUtil::SignXml(xml, *settings.FindCertificate());
    }

    testing::AssertionResult Verifies(std::string_view xml, const std::string& element = "infNFe") const {
        return test::SignatureVerifies(xml, element, rootFile);
    }

    sandbox::HttpsServer Server(sandbox::HttpsServer::Handler handler) const {
        // The last argument is the root that the client's certificate must lead to.
        return {authority.IssueServer(), std::move(handler), &authority.Root()};
    }

    static sandbox::HttpAnswer Echo(const sandbox::HttpRequest& request) { return {.body = request.body}; }

    TSoapTransport TransportTo(int port) const {
        TSoapTransport transport;
        transport.URL = "https://127.0.0.1:" + std::to_string(port) + "/ws";
        // The server's certificate comes from the sandbox authority, which no system store knows.
        transport.ExtraRootsFile = rootFile;
        transport.Data = "<Envelope/>";
        transport.AttachCertificate(settings.FindCertificate());
        return transport;
    }

    // The order of these members matters: rootFile needs folder, and firm needs authority.
    platform::TemporaryFolder folder;
    std::string rootFile = folder.Path("root.pem");
    sandbox::CertificateAuthority authority;
    sandbox::Identity firm = authority.IssueFirm("Confecções Sul", "11222333000181");
    TCertificadosConf settings;
};

} // namespace emissor::sefaz
