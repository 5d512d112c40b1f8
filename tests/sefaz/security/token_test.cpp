#include "firm_fixture.h"
#include "platform/c_handle.h"
#include "platform/process.h"

#include <libp11.h>

#include <cstdlib>

namespace emissor::sefaz {
namespace {

using namespace testing;
using test::Raised;

constexpr char kModule[] = "/usr/lib/softhsm/libsofthsm2.so";
constexpr char kPin[] = "482913";

/// The firm's certificate lies on a SoftHSM token, and in no file.
class Token : public FirmFixture {
protected:
    void SetUp() override {
        platform::CreateFolders(folder.Path("tokens"));
        platform::WriteFileWhole(folder.Path("hsm.conf"), "directories.tokendir = " + folder.Path("tokens") + "\n");
        ::setenv("SOFTHSM2_CONF", folder.Path("hsm.conf").c_str(), 1);
        const auto result = platform::RunProgram(
            {"softhsm2-util", "--init-token", "--free", "--label", "Firma", "--pin", kPin, "--so-pin", "87654321"});
        ASSERT_EQ(result.exitStatus, 0) << result.errors;
        StoreOnToken();

        settings.Store = {.pkcs11Module = kModule};
        settings.Senha = kPin;
    }

    void StoreOnToken() const {
        const platform::CHandle<PKCS11_CTX, PKCS11_CTX_free> module(PKCS11_CTX_new());
        PKCS11_SLOT* slots = nullptr;
        unsigned int count = 0;
        ASSERT_EQ(PKCS11_CTX_load(module.get(), kModule), 0);
        ASSERT_EQ(PKCS11_enumerate_slots(module.get(), &slots, &count), 0);
        PKCS11_SLOT* slot = PKCS11_find_token(module.get(), slots, count);
        char label[] = "e-CNPJ";
        unsigned char keyId = 1;
        unsigned char rootId = 2;
        EXPECT_EQ(PKCS11_open_session(slot, 1), 0);
        EXPECT_EQ(PKCS11_login(slot, 0, kPin), 0);
        EXPECT_EQ(PKCS11_store_private_key(slot->token, firm.key.get(), label, &keyId, 1), 0);
        EXPECT_EQ(PKCS11_store_certificate(slot->token, firm.certificate.get(), label, &keyId, 1, nullptr), 0);
        EXPECT_EQ(PKCS11_store_certificate(slot->token, authority.Root().certificate.get(), label, &rootId, 1, nullptr),
                  0);
        PKCS11_release_all_slots(module.get(), slots, count);
        PKCS11_CTX_unload(module.get());
    }
};

TEST_F(Token, SignsAndConnectsForTwoComponentsAtOnce) {
    const auto server = Server(Echo);
    EXPECT_TRUE(Verifies(Signed()));
    {
        TCertificadosConf dialog;
        dialog.Store = settings.Store;
        dialog.Senha = kPin;
        dialog.OnChooseCertificate = [](const CertificateOffer& offer) {
            EXPECT_EQ(offer.certificates.size(), 1u) << "the root is not a holder's certificate";
            return 0;
        };
        EXPECT_EQ(dialog.ChooseCertificate(), firm.SerialNumber());
        EXPECT_EQ(NotaUtil::SignXml(kNote, *dialog.FindCertificate()), Signed());
        dialog.FindCertificate()->CloseKey();
        EXPECT_EQ(NotaUtil::SignXml(kNote, *dialog.FindCertificate()), Signed());

        dialog.Senha = "000000";
        EXPECT_THROW(NotaUtil::SignXml(kNote, *dialog.FindCertificate()), platform::ECertificateError);
    }
    EXPECT_EQ(TransportTo(server.Port()).PostRequest(), "<Envelope/>");
    EXPECT_TRUE(Verifies(Signed()));
}

TEST_F(Token, ReportsAWrongPinAndDoesNotPresentItAgain) {
    const auto server = Server(Echo);
    settings.Senha = "000000";
    EXPECT_EQ(settings.CNPJ(), "11222333000181");
    EXPECT_THAT(Raised([&] { Signed(); }),
                AllOf(StartsWith("O token \"Firma\" recusou o PIN"), Not(HasSubstr("000000"))));
    EXPECT_THAT(Raised([&] { TransportTo(server.Port()).PostRequest(); }),
                AllOf(StartsWith("Erro: Problema ao inserir o certificado\r\n"), HasSubstr("não foi apresentado")));

    settings.Senha = kPin;
    EXPECT_TRUE(Verifies(Signed()));
}

} // namespace
} // namespace emissor::sefaz
