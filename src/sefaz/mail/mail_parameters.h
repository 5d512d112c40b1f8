// What a caller gives to have a document mailed.
#pragma once

#include "platform/net/smtp.h"

#include <optional>
#include <string>
#include <vector>

namespace emissor::sefaz {

struct MailParameters {
    std::string host;
    /// Empty stands for the standard port.
    std::string port;
    std::string user;
    std::string password;
    std::string from;
    std::string to;
    std::string subject;
    /// The lines of the body.
    std::optional<std::vector<std::string>> message;
    /// TLS from the start of the connection.
    bool SSL = false;
    /// For a note or an event: also make its PDF and attach it, when a printer is linked.
    bool sendPDF = false;
    /// Further recipients, whom no header names.
    std::vector<std::string> copies;
    /// Further recipients, named in a Cc header.
    std::vector<std::string> cc;
    /// File names.
    std::vector<std::string> attachments;
    /// These two count only with `useThread`.
    bool readReceipt = false;
    bool wait = false;
    std::string fromName;
    /// STARTTLS. The send fails when the server does not offer it.
    bool TLS = false;
    /// A document that is attached from memory, before the files.
    std::optional<platform::MailAttachment> stream;
    bool useThread = false;
    bool HTML = false;
    /// Marks the message urgent for the reader's mail program.
    bool highPriority = false;
};

platform::SmtpAccount AccountOf(const MailParameters& mail, const std::string& extraRootsFile);

/// Reads the attached files, so a missing one raises here, before any connection.
platform::EncodedMail EncodeForSending(const MailParameters& mail, bool threaded);

} // namespace emissor::sefaz
