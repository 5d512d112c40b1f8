#include "desk/data/office_settings.h"

#include "desk/data/host_settings.h"
#include "platform/text.h"

#include <cstdlib>

namespace emissor::desk {

MailAccount ReadMailAccount(std::string_view section) {
    const platform::IniFile ini = HostIni();
    MailAccount account{.host = platform::Trim(ini.ReadString(section, "Host")),
                        .port = ini.ReadInteger(section, "Port", 587),
                        .user = platform::Trim(ini.ReadString(section, "User")),
                        .senderAddress = platform::Trim(ini.ReadString(section, "SenderAddress")),
                        .senderName = platform::Trim(ini.ReadString(section, "SenderName")),
                        .tls = ini.ReadBool(section, "TLS", true)};
    const std::string variable = platform::Trim(ini.ReadString(section, "PasswordVariable"));
    if (const char* password = variable.empty() ? nullptr : std::getenv(variable.c_str()))
        account.password = password;
    return account;
}

std::string ReadArchiver() {
    return platform::Trim(HostIni().ReadString("General", "Archiver", "C:\\Arquivos de programas\\WinRAR\\Rar.exe"));
}

} // namespace emissor::desk
