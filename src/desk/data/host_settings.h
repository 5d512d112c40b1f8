// The host's version, and what the desk reads from and writes back to its ini file.
#pragma once

#include "platform/ini_file.h"

#include <map>
#include <string>
#include <vector>

namespace emissor::desk {

platform::IniFile HostIni();

/// The host's own version, which it tells by exporting `const char* FileVersion(void)`; empty when it does not.
std::string FileVersionText();

/// The distribution centre that is selected first.
std::string ReadStoreDefault();
std::string ReadSupportDatabaseLocation();

/// The issue dialog's choices that last from one note to the next.
struct RememberedChoices {
    std::string driver;
    std::string vehicle;
    bool printDirectly = false;
};

RememberedChoices ReadRememberedChoices();
void RememberDriver(const std::string& name);
void RememberVehicle(const std::string& plate);
void RememberDirectPrint(bool printDirectly);

/// The emitters, by the digits of their CNPJ, that resell directly imported goods as bought in Brazil.
std::vector<std::string> ReadOrigin2EmitterCNPJs();
/// The emitters, by legal name, that invoice only the products of one distribution centre, with its code.
std::map<std::string, std::string> ReadOrderProductCDByEmitter();

} // namespace emissor::desk
