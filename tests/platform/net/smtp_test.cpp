/*
 * Sends mail with the SMTP client to a local mail server and compares what the server received
 * with what the message held. Each test starts a server in the security mode it needs, derives an
 * account from it, encodes a message and sends it. Failures are judged by their text, which names
 * the step and quotes the server, and by what the server saw or stored. Text that could forge a
 * header is refused during encoding, before any connection.
 */
#include "platform/net/smtp.h"

#include "platform/text.h"
#include "sandbox/mail/mail_server.h"
#include "support/raised.h"
#include "support/sockets.h"

#include <gmock/gmock.h>

namespace emissor::platform {
namespace {

using sandbox::MailServer;
using Security = MailServer::Security;
using namespace testing;

// The fixture holds only what the tests share. The identity is issued by the authority and so is
// declared after it, and root.pem lets an account accept that identity.
class Smtp : public Test {
protected:
    Smtp() { WriteFileWhole(folder.Path("root.pem"), authority.RootPem()); }

    // The port and password are read from the running server, so the server must be started first.
    // STARTTLS is on by default here, and tests that want another mode change the returned copy.
    SmtpAccount AccountOn(const MailServer& server) const {
        return {.host = "127.0.0.1",
                .port = std::to_string(server.Port()),
                .user = MailServer::kUser,
                .password = server.Password(),
                .startTls = true,
                .extraRootsFile = folder.Path("root.pem")};
    }

    // Encoding also runs inside the checked call, but only an ESmtpError is expected, so the
    // messages passed here must be ones that encode.
    static std::string Refusal(const SmtpAccount& account, const MailMessage& message) {
        return test::Raised<ESmtpError>([&] { SendSmtp(account, EncodeMail(message)); });
    }

    TemporaryFolder folder;
    sandbox::CertificateAuthority authority;
    sandbox::Identity identity = authority.IssueServer();
    MailMessage plain{.from = "nfe@firma.test", .to = "cliente@loja.test", .subject = "NF-e", .bodyLines = {{"Olá"}}};
};

TEST_F(Smtp, DeliversAccentsAttachmentsAndCopiesIntactOverStartTls) {
    const MailServer server(identity, folder.Path("mail"));
    // Since 7 and 256 share no factor, i * 7 runs through all 256 byte values in every 256 steps.
    // The attachment therefore holds NUL, CR and LF many times and must travel as binary.
    std::string everyByte;
    for (int i = 0; i < 200'000; ++i)
        everyByte += static_cast<char>(i * 7);
    // The 74 letters put the accents where mail encodings break a line, at about 76 columns. The
    // "=" is the escape sign of quoted-printable, 1200 more letters pass SMTP's limit of 998 per
    // line, and the last blank is easily lost on the way.
    const std::string longLine = std::string(74, 'x') + "ção=" + std::string(1200, 'y') + " ";
    // Several parts are delicate: blanks around two addresses, a comma in the sender's name, a
    // subject too long for one encoded word, and a body line holding only ".", which in SMTP ends
    // the message unless it is escaped. The first attachment mixes LF and CRLF, and both must
    // survive.
    const MailMessage message{.from = "nfe@firma.test",
                              .fromName = "Açúcar & Café São João, Comércio e Indústria Ltda",
                              .to = "cliente@loja.test ",
                              .copies = {"b@firma.test", "a@firma.test"},
                              .cc = {"contador@escritorio.test", " arquivo@firma.test"},
                              .subject = "NF-e Emitida por Indústria de Confecções e Calçados São João da Conceição",
                              .bodyLines = {{"Mensagem automática", ".", "", longLine}},
                              .attachments = {{"1-nfe.xml", "<a>\n.\r\n</a>"}, {"MARÇO \"1\".rar", everyByte}},
                              .replyToSender = true,
                              .readReceipt = true,
                              .highPriority = true};
    // The encoded form is kept because its size is compared below with the size declared to the
    // server.
    const auto encoded = EncodeMail(message);
    SendSmtp(AccountOn(server), encoded);

    const auto mail = server.Messages().at(0);
    // The envelope lists To, then Cc, then the copies in the order given, with blanks trimmed. The
    // copies receive the mail, yet the Cc header checked below does not show them.
    EXPECT_EQ(mail.Header("Delivered-To"),
              "cliente@loja.test, contador@escritorio.test, arquivo@firma.test, b@firma.test, a@firma.test");
    EXPECT_EQ(mail.Header("X-Declared-Size"), std::to_string(encoded.text.size()));
    EXPECT_EQ(mail.Header("From"), message.fromName + " <nfe@firma.test>");
    EXPECT_EQ(mail.Header("To"), "cliente@loja.test");
    EXPECT_EQ(mail.Header("Cc"), "contador@escritorio.test, arquivo@firma.test");
    EXPECT_EQ(mail.Header("Subject"), message.subject);
    EXPECT_EQ(mail.Header("Reply-To"), "nfe@firma.test");
    EXPECT_EQ(mail.Header("Disposition-Notification-To"), "nfe@firma.test");
    EXPECT_EQ(mail.Header("Importance"), "High");
    EXPECT_EQ(mail.bodyType, "text/plain");
    // Each body line, the last one included, ends in a line feed once decoded; the dot and the
    // empty line are still there.
    EXPECT_EQ(mail.body, "Mensagem automática\n.\n\n" + longLine + "\n");
    ASSERT_EQ(mail.attachments.size(), 2u);
    EXPECT_THAT(mail.attachments[0], Pair("1-nfe.xml", "<a>\n.\r\n</a>"));
    EXPECT_EQ(mail.attachments[1].first, "MARÇO \"1\".rar");
    // A plain comparison keeps a failure from printing 200,000 bytes.
    EXPECT_TRUE(mail.attachments[1].second == everyByte);
}

TEST_F(Smtp, SendsHtmlOverImplicitTls) {
    const MailServer server(identity, folder.Path("mail"), Security::ImplicitTls);
    auto account = AccountOn(server);
    // startTls is still set from AccountOn, so implicit TLS must take precedence when both are on.
    account.implicitTls = true;
    plain.html = true;
    SendSmtp(account, EncodeMail(plain));

    EXPECT_EQ(server.Messages().at(0).bodyType, "text/html");
}

// Three servers fail in different ways: one offers no TLS, one has a certificate from an authority
// missing from root.pem, and one has a certificate for another host name. In each case the client
// must stop before it sends the password.
TEST_F(Smtp, NeverLogsInWithoutTheTlsThatWasAskedFor) {
    const MailServer withoutTls(identity, folder.Path("mail"), Security::None);
    const MailServer untrusted(sandbox::CertificateAuthority().IssueServer(), folder.Path("mail"));
    const MailServer misnamed(authority.IssueServer("smtp.other.test"), folder.Path("mail"));
    for (const MailServer* server : {&withoutTls, &untrusted, &misnamed}) {
        EXPECT_THAT(Refusal(AccountOn(*server), plain), StartsWith("SMTP ERROR: Login: "));
        EXPECT_FALSE(server->SawLogin());
    }

    // Without TLS a password is not offered at all, and nothing goes out; an account without one still mails.
    auto account = AccountOn(withoutTls);
    // Now the account does not ask for TLS, so the refusal comes from the client's own rule about
    // passwords. The error must explain this without quoting the password.
    account.startTls = false;
    EXPECT_THAT(Refusal(account, plain), AllOf(StartsWith("SMTP ERROR: Login: "), HasSubstr("conexão segura"),
                                               Not(HasSubstr(account.password))));
    EXPECT_FALSE(withoutTls.SawLogin());
    EXPECT_THAT(withoutTls.MessageFiles(), IsEmpty());

    const MailServer open(identity, folder.Path("open"), Security::Open);
    // With no user and no password there is nothing to protect, so the mail goes out in plain text
    // and no login is attempted.
    SendSmtp({.host = "127.0.0.1", .port = std::to_string(open.Port())}, EncodeMail(plain));
    EXPECT_EQ(open.Messages().size(), 1u);
    EXPECT_FALSE(open.SawLogin());
}

// The text is built from the step, the enhanced status code, its meaning in Portuguese and, on a
// new line, the server's reply. In 5.7.1 the 5 gives "Falha permanente" and the 7 gives "segurança
// ou política".
TEST_F(Smtp, NamesTheStepThatFailedAndQuotesTheServer) {
    const MailServer server(identity, folder.Path("mail"));
    auto account = AccountOn(server);
    EXPECT_EQ(Refusal(account, {.from = "blocked@firma.test", .to = plain.to}),
              "SMTP ERROR: MailFrom: 5.7.1 Falha permanente: segurança ou política\r\n550 5.7.1 Sender not allowed");
    // The main recipient is accepted and only the copy is unknown, yet the whole message fails, so
    // nobody gets a mail that others missed.
    EXPECT_EQ(Refusal(account, {.from = plain.from, .to = plain.to, .copies = {"unknown@loja.test"}}),
              "SMTP ERROR: MailTo: 5.1.1 Falha permanente: endereço\r\n550 5.1.1 No such mailbox");
    // The server judges the content, so this refusal can come only after the text has been
    // transferred.
    EXPECT_EQ(Refusal(account, {.from = plain.from, .to = plain.to, .subject = "spam"}),
              "SMTP ERROR: MailData: 5.6.0 Falha permanente: conteúdo da mensagem\r\n554 5.6.0 Message refused");

    account.password = "errada";
    EXPECT_THAT(Refusal(account, plain),
                AllOf(StartsWith("SMTP ERROR: Login: 5.7.8"), HasSubstr("\r\n535"), Not(HasSubstr("errada"))));
    // Nobody listens on this port, so there is no server reply to quote and the text describes the
    // failed connection instead.
    const test::LoopbackPort closed(false);
    account.port = std::to_string(closed.Number());
    EXPECT_THAT(Refusal(account, plain), StartsWith("SMTP ERROR: Login: 7 - O servidor recusou a conexão"));
    // Checked before the last case, because a failure at Logout comes after the message has been
    // handed over.
    EXPECT_THAT(server.MessageFiles(), IsEmpty());

    // Even a refused goodbye is reported. By then the server has already answered for the message,
    // so this error does not mean that the mail was rejected.
    EXPECT_EQ(Refusal(AccountOn(server), {.from = "clingy@firma.test", .to = plain.to}),
              "SMTP ERROR: Logout: 4.3.0 Falha temporária: sistema de correio\r\n421 4.3.0 Not now");
}

TEST(MailMessage, RefusesTextThatCouldAddAHeaderOrACommand) {
    const std::string forged = "x\r\nBcc: thief@other.test";
    for (const MailMessage& message : std::vector<MailMessage>{{.from = forged},
                                                               {.fromName = forged},
                                                               {.to = "a@b.test\n"},
                                                               {.to = "a@b.test> NOTIFY=NEVER"},
                                                               {.copies = {"a@b.test", forged}},
                                                               {.cc = {forged}},
                                                               {.cc = {"a@b.test\r\n"}},
                                                               {.subject = forged},
                                                               {.attachments = {{forged, ""}}}})
        EXPECT_THROW(EncodeMail(message), EMailError);
}

TEST(MailMessage, WritesTheSenderWithOrWithoutAName) {
    // A name of blanks counts as no name. A comma separates addresses in a header, so "Silva,
    // Souza" must be quoted or it would read as two senders.
    for (const auto& [name, header] :
         {std::pair("Firma", "Firma<a@b.test>"), {" ", "a@b.test"}, {"Silva, Souza", "\"Silva, Souza\"<a@b.test>"}})
        EXPECT_THAT(SplitLines(EncodeMail({.from = "a@b.test", .fromName = name}).text),
                    testing::Contains(std::string("From: ") + header));
}

} // namespace
} // namespace emissor::platform
