// An e-mail message, and its MIME form.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace emissor::platform {

struct EMailError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct MailAttachment {
    std::string name;
    std::string bytes; ///< they arrive exactly as they are here

    /// Under the file's own name. Raises EFileError.
    static MailAttachment FromFile(const std::string& path);
};

struct MailMessage {
    std::string from;
    std::string fromName;
    std::string to;
    /// Further recipients, whom no header names.
    std::vector<std::string> copies;
    /// Further recipients, named in a Cc header.
    std::vector<std::string> cc;
    std::string subject;
    std::optional<std::vector<std::string>> bodyLines;
    bool html = false;
    std::vector<MailAttachment> attachments;
    bool replyToSender = false;
    bool readReceipt = false;
    bool highPriority = false;
};

/// What a mail server is given.
struct EncodedMail {
    std::string sender;
    std::vector<std::string> recipients;
    std::string text; ///< ASCII lines that end with CR LF
};

/// Raises EMailError for a line break in an address, a name or the subject, which could add headers or recipients.
EncodedMail EncodeMail(const MailMessage& message);

} // namespace emissor::platform
