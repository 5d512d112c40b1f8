// Hands a message to a mail server.
#pragma once

#include "platform/net/mail_message.h"

#include <string>
#include <string_view>

namespace emissor::platform {

struct SmtpAccount {
    std::string host;
    /// Empty stands for 25, or 465 with `implicitTls`.
    std::string port;
    /// Empty when the server needs no login.
    std::string user;
    std::string password;
    bool implicitTls = false;
    /// A server that does not offer STARTTLS then fails the send, before the login.
    bool startTls = false;
    /// A PEM file of roots that are trusted beside the system's. The server's certificate is always verified.
    std::string extraRootsFile;
};

struct ESmtpError : EMailError {
    ESmtpError(std::string_view failedStep, std::string why);

    /// "Login" (which includes connecting), "MailFrom", "MailTo", "MailData" or "Logout".
    std::string step;
    /// What the failure means, CR LF, and the lines of the server's refusal.
    std::string reason;
};

/// May be called on any thread. Raises ESmtpError at the first step that fails. An account with a password and
/// without TLS fails at the login before it connects: the password never travels in the clear.
void SendSmtp(const SmtpAccount& account, const EncodedMail& mail);

} // namespace emissor::platform
