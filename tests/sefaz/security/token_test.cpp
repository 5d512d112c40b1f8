/*
 * Signs and posts with the firm's key held on a PKCS#11 token, reached through a module and a PIN.
 * The fixture stores the key on the token before the settings name it, and the tests then work
 * through those settings. One test shares the token with a second component, the other follows a
 * refused PIN until a new one is set.
 */
#include "firm_fixture.h"
#include "sefaz/fixture/soft_token.h"

namespace emissor::sefaz {
namespace {

using namespace testing;
using test::Raised;

constexpr char kPin[] = "482913";

/// The firm's certificate lies on a SoftHSM token, and in no file.
class Token : public FirmFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::StoreOnSoftToken(folder.Path(), kPin, firm, authority.Root()));
        settings.Store = {.pkcs11Module = test::kSoftHsmModule};
        settings.Senha = kPin;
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
        // After the key is closed, the next signature must open it again by itself.
        dialog.FindCertificate()->CloseKey();
        EXPECT_EQ(NotaUtil::SignXml(kNote, *dialog.FindCertificate()), Signed());

        dialog.Senha = "000000";
        EXPECT_THROW(NotaUtil::SignXml(kNote, *dialog.FindCertificate()), platform::ECertificateError);
    }
    // The dialog is gone and its last PIN was wrong, yet the settings' own access to the token
    // must still work.
    EXPECT_EQ(TransportTo(server.Port()).PostRequest(), "<Envelope/>");
    EXPECT_TRUE(Verifies(Signed()));
}

TEST_F(Token, ReportsAWrongPinAndDoesNotPresentItAgain) {
    const auto server = Server(Echo);
    settings.Senha = "000000";
    // The certificate can be read under a wrong PIN, while the use of its key below cannot.
    EXPECT_EQ(settings.CNPJ(), "11222333000181");
    EXPECT_THAT(Raised([&] { Signed(); }),
                AllOf(StartsWith("O token \"Firma\" recusou o PIN"), Not(HasSubstr("000000"))));
    EXPECT_THAT(Raised([&] { TransportTo(server.Port()).PostRequest(); }),
                AllOf(StartsWith("Erro: Problema ao inserir o certificado\r\n"), HasSubstr("não foi apresentado")));

    // Setting another PIN lifts the block that the refused one left behind.
    settings.Senha = kPin;
    EXPECT_TRUE(Verifies(Signed()));
}

} // namespace
} // namespace emissor::sefaz
