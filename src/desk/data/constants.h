// The fixed texts by which the desk and its host find each other's files and settings.
#pragma once

namespace emissor::desk::UKVTConsts {

// An absolute path, unlike the list folder below, which is joined to the executable's own folder.
// HostIni opens this file for reading and writing alike.
inline constexpr const char* kHostIniFile = "C:\\KVT\\Bin\\KVT.ini";
inline constexpr const char* kSection = "General";

inline constexpr const char* kStoreDefault = "StoreDefault";
// The three Def keys are written back by the Remember functions as well as read, so a renamed key
// would lose the user's last choices.
inline constexpr const char* kDefMotorista = "DefMotorista";
inline constexpr const char* kDefVeiculo = "DefVeiculo";
// Stored as a boolean, while the driver and vehicle keys hold text.
inline constexpr const char* kDefDANFE = "DefDANFE";
inline constexpr const char* kDBSuporte = "DBSuporte";
inline constexpr const char* kURLBase = "URLBase";
inline constexpr const char* kWebServerActive = "WebServerActive";
inline constexpr const char* kWebServerShowWait = "WebServerShowWait";
inline constexpr const char* kProxyEnabled = "ProxyEnabled";
inline constexpr const char* kProxyHost = "ProxyHost";
// Read as an integer; the other proxy keys are texts, except ProxyEnabled, which is a boolean.
inline constexpr const char* kProxyPorta = "ProxyPorta";
inline constexpr const char* kProxySenha = "ProxySenha";
inline constexpr const char* kProxyUsuario = "ProxyUsuario";

inline constexpr const char* kSelectionMovimento = "MOVIMENTO";
inline constexpr const char* kSelectionReceber = "RECEBER";
inline constexpr const char* kSelectionAbertura = "ABERTURA";
inline constexpr const char* kSelectionPagar = "PAGAR";
inline constexpr const char* kSelectionCaixaEntrada = "CAIXAENTRADA";
inline constexpr const char* kSelectionNFe = "NFE";
inline constexpr const char* kSelectionExtension = ".selist";

// Used when the ini file has no StoreDefault.
inline constexpr const char* kDefaultStore = "TESSALY";
inline constexpr const char* kDefaultOperationNature = "VENDA MERC. ADQ. TERC.";

// Carries no leading separator, because ListFolder appends it directly to the executable's folder.
inline constexpr const char* kCachedListFolder = "TempData";
inline constexpr const char* kCurrentDateList = "seg00.data";
inline constexpr const char* kSellerList = "seg04.data";
inline constexpr const char* kNFeMailList = "seg06.data";
inline constexpr const char* kDistributionCentreList = "seg07.data";
// The vehicle, driver and operation nature files are rewritten by the Refresh functions of
// cached_lists.cpp. The date and seller files are only read there.
inline constexpr const char* kVehicleList = "seg10.data";
inline constexpr const char* kDriverList = "seg11.data";
inline constexpr const char* kOperationNatureList = "seg12.data";

} // namespace emissor::desk::UKVTConsts
