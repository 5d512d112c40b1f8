/*
 * Reads and writes the desk's settings in the host's ini file, and asks the running executable for
 * its version. Each function opens the file through HostIni for its own call, so no setting is
 * cached here.
 */
#include "desk/data/host_settings.h"

#include "desk/data/constants.h"
#include "desk/rules/text.h"
#include "platform/encoding.h"
#include "platform/executable_module.h"
#include "platform/text.h"

namespace emissor::desk {
namespace {

using namespace UKVTConsts;

constexpr const char* kDefaultSupportDatabase = "localhost:C:\\KVT\\Dados\\SUPORTE.FDB";

// Blank items are dropped, but the others keep their surrounding spaces, which the callers remove:
// "a; b;;" gives "a" and " b".
std::vector<std::string> ReadList(std::string_view key) {
    auto items = platform::Split(HostIni().ReadString(kSection, key), ';');
    std::erase_if(items, [](const std::string& item) { return platform::TrimmedView(item).empty(); });
    return items;
}

} // namespace

platform::IniFile HostIni() {
    return platform::IniFile(kHostIniFile);
}

// The cast is unchecked, so the exported function must have exactly this signature. Its text is
// taken as Windows-1252 and converted to UTF-8.
std::string FileVersionText() {
    const platform::ExecutableModule host;
    const auto ask = reinterpret_cast<const char* (*)()>(host.Find("FileVersion"));
    const char* version = ask ? ask() : nullptr;
    return version ? platform::Windows1252ToUtf8(version) : "";
}

std::string ReadStoreDefault() {
    return HostIni().ReadString(kSection, kStoreDefault, kDefaultStore);
}

std::string ReadSupportDatabaseLocation() {
    return HostIni().ReadString(kSection, kDBSuporte, kDefaultSupportDatabase);
}

RememberedChoices ReadRememberedChoices() {
    const auto ini = HostIni();
    // The values follow the member order of RememberedChoices. Driver and vehicle are both
    // strings, so swapping them would still compile.
    return {ini.ReadString(kSection, kDefMotorista), ini.ReadString(kSection, kDefVeiculo),
            ini.ReadBool(kSection, kDefDANFE)};
}

void RememberDriver(const std::string& name) {
    HostIni().WriteString(kSection, kDefMotorista, name);
}

void RememberVehicle(const std::string& plate) {
    HostIni().WriteString(kSection, kDefVeiculo, plate);
}

void RememberDirectPrint(bool printDirectly) {
    HostIni().WriteBool(kSection, kDefDANFE, printDirectly);
}

// Punctuation is removed, so "12.345.678/0001-95" is compared as "12345678000195".
std::vector<std::string> ReadOrigin2EmitterCNPJs() {
    auto cnpjs = ReadList("Origin2EmitterCNPJs");
    for (std::string& cnpj : cnpjs)
        cnpj = DigitsOnly(cnpj);
    return cnpjs;
}

// Splits at the last bar, so a name may contain one: "A | B|7" maps "A | B" to "7". An item
// without a bar is skipped, and the later of two items with the same name wins.
std::map<std::string, std::string> ReadOrderProductCDByEmitter() {
    std::map<std::string, std::string> codes;
    for (const std::string& item : ReadList("OrderProductCDByEmitter"))
        if (const auto bar = item.rfind('|'); bar != std::string::npos)
            codes[platform::Trim(item.substr(0, bar))] = platform::Trim(item.substr(bar + 1));
    return codes;
}

} // namespace emissor::desk
