/*
 * Reads the mail accounts and the archiver's path from the host's ini file, trimming the texts. A
 * password takes two steps: the section names an environment variable, and ReadMailAccount looks
 * that variable up.
 */
#include "desk/data/office_settings.h"

#include "desk/data/host_settings.h"
#include "platform/text.h"

#include <cstdlib>

namespace emissor::desk {
namespace {

// MailPasswordVariables walks only these sections, so an account read from another section would
// have its variable missing from that list.
constexpr std::string_view kAccounts[] = {"DocumentMailAccount", "ArchiveMailAccount"};

std::string PasswordVariable(const platform::IniFile& ini, std::string_view section) {
    return platform::Trim(ini.ReadString(section, "PasswordVariable"));
}

} // namespace

MailAccount ReadMailAccount(std::string_view section) {
    const platform::IniFile ini = HostIni();
    MailAccount account{.host = platform::Trim(ini.ReadString(section, "Host")),
                        .port = ini.ReadInteger(section, "Port", 587),
                        .user = platform::Trim(ini.ReadString(section, "User")),
                        .senderAddress = platform::Trim(ini.ReadString(section, "SenderAddress")),
                        .senderName = platform::Trim(ini.ReadString(section, "SenderName")),
                        .tls = ini.ReadBool(section, "TLS", true)};
    const std::string variable = PasswordVariable(ini, section);
    // An unset variable gives a null pointer, which must not be assigned to a std::string; the
    // password then stays empty and no error is raised.
    if (const char* password = variable.empty() ? nullptr : std::getenv(variable.c_str()))
        account.password = password;
    return account;
}

std::vector<std::string> MailPasswordVariables() {
    const platform::IniFile ini = HostIni();
    std::vector<std::string> variables;
    // Sections that name no variable are skipped, and one named by both appears twice.
    for (const std::string_view section : kAccounts)
        if (std::string variable = PasswordVariable(ini, section); !variable.empty())
            variables.push_back(std::move(variable));
    return variables;
}

std::string ReadArchiver() {
    return platform::Trim(HostIni().ReadString("General", "Archiver", "C:\\Arquivos de programas\\WinRAR\\Rar.exe"));
}

} // namespace emissor::desk
