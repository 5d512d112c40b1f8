// A real SMTP server (aiosmtpd) on a free port of 127.0.0.1, which keeps each message as a file.
#pragma once

#include "platform/files.h"
#include "sandbox/certificates.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace emissor::sandbox {

/// A message as a mail program other than ours reads it.
struct ReceivedMail {
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    /// Decoded. The server adds "Return-Path", one "Delivered-To" for each recipient, and "X-Declared-Size".
    Pairs headers;
    std::string bodyType; ///< "text/plain", "text/html" or empty
    std::string body;     ///< with LF for each line end
    Pairs attachments;    ///< names and bytes

    static ReceivedMail Read(const std::string& emlFile);

    /// The values of the headers of that name, joined by ", ".
    std::string Header(const std::string& name) const;
};

/// It demands the login, and refuses the sender "blocked@...", the recipient "unknown@..." and the subject "spam".
/// It takes a message from "clingy@..." and then refuses that sender's QUIT.
class MailServer {
public:
    /// `Open` is a server without TLS that takes mail without a login.
    enum class Security : std::uint8_t { StartTls, ImplicitTls, None, Open };

    static constexpr char kUser[] = "nfe@sandbox.test";

    /// The messages become "0001.eml" and so on in the folder, which is made when it is missing.
    MailServer(const Identity& identity, const std::string& folder, Security security = Security::StartTls);
    ~MailServer();
    MailServer(const MailServer&) = delete;
    MailServer& operator=(const MailServer&) = delete;

    int Port() const { return port_; }
    /// Made up at each start.
    const std::string& Password() const { return password_; }

    /// The files of the messages, oldest first. A file is there before its sender hears that it was accepted.
    std::vector<std::string> MessageFiles() const;
    std::vector<ReceivedMail> Messages() const;
    /// Whether any client has presented a password, right or wrong.
    bool SawLogin() const;

    /// Between these two the server leaves every sender waiting for its reply to the first recipient.
    void Hold() const;
    void Release() const;

private:
    void Stop();

    platform::TemporaryFolder work_;
    std::string folder_;
    std::string password_;
    int process_ = 0;
    int channel_ = -1;
    int port_ = 0;
};

} // namespace emissor::sandbox
