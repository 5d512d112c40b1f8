/*
 * Translates the caller's mail parameters into what the SMTP layer takes: an account to connect
 * with and an encoded message. The two functions are independent of each other, and neither opens
 * a connection.
 */
#include "sefaz/mail/mail_parameters.h"

namespace emissor::sefaz {

platform::SmtpAccount AccountOf(const MailParameters& mail, const std::string& extraRootsFile) {
    return {.host = mail.host,
            .port = mail.port,
            .user = mail.user,
            .password = mail.password,
            .implicitTls = mail.SSL,
            .startTls = mail.TLS,
            .extraRootsFile = extraRootsFile};
}

// `threaded` comes from the caller, as mail.useThread is not read here. Without it a requested
// read receipt is dropped and replyToSender stays false.
platform::EncodedMail EncodeForSending(const MailParameters& mail, bool threaded) {
    platform::MailMessage message{.from = mail.from,
                                  .fromName = mail.fromName,
                                  .to = mail.to,
                                  .copies = mail.copies,
                                  .cc = mail.cc,
                                  .subject = mail.subject,
                                  .bodyLines = mail.message,
                                  .html = mail.HTML,
                                  .replyToSender = threaded,
                                  .readReceipt = threaded && mail.readReceipt,
                                  .highPriority = mail.highPriority};
    // The attachment from memory goes in first, and the files follow in the order of their list.
    if (mail.stream)
        message.attachments.push_back(*mail.stream);
    for (const auto& file : mail.attachments)
        message.attachments.push_back(platform::MailAttachment::FromFile(file));
    return platform::EncodeMail(message);
}

} // namespace emissor::sefaz
