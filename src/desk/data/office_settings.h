// The desk's own installation settings for its mail and its archives, from the host's ini file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace emissor::desk {

/// One of the desk's two mail accounts. Its password is not in the ini file: the file names the environment
/// variable that holds it.
struct MailAccount {
    std::string host;
    int port = 587;
    std::string user;
    std::string password;
    std::string senderAddress;
    std::string senderName;
    /// STARTTLS before the login.
    bool tls = true;
};

/// The sections "DocumentMailAccount" (notes and events) and "ArchiveMailAccount" (month archives).
MailAccount ReadMailAccount(std::string_view section);

/// The environment variables that hold the two accounts' passwords, which no other program is given.
std::vector<std::string> MailPasswordVariables();

/// The archiver's program, by default where its installer puts it.
std::string ReadArchiver();

} // namespace emissor::desk
