// Where the MDF-e services are reached, and how manifests and their events are signed and checked.
#pragma once

#include "mdfe/codes.h"
#include "platform/security/certificate.h"
#include "sefaz/installation.h"

#include <string>
#include <string_view>

namespace emissor::mdfe::MDFeUtil {

/// 1 manifest (and any text that is not recognised), 2 cancellation, 3 closing, 4 driver inclusion, 5 any other event.
int DocumentKind(std::string_view xml, std::size_t* position = nullptr);

/// One authoriser serves every state. Raises "URL não disponível para o Estado solicitado." when it has no such
/// service, for an emission form without one, for an unknown state, or when its host is not set (and the log then
/// names the setting).
std::string ServiceURL(const sefaz::InstallationSettings& installation, int stateCode, int environmentCode,
                       int emissionFormCode, TMDFeServiceKind kind, const sefaz::LogSink& log = {});

/// The key for print: punctuated by its parts, or in eleven groups of four digits.
std::string FormatAccessKey(std::string_view key, bool punctuated);
/// -1 for any text but the 27 siglas in upper case.
int StateCodeOfUF(std::string_view sigla);

/// The document against its kind's schema, and then its modal or event group against the group's own schema. The
/// message is that of the check that failed. A missing folder, schema file or group raises.
bool ValidateXml(std::string_view xml, std::string& message, std::string_view schemaFolder);
bool ValidateDocument(std::string_view xml, std::string& message, std::string_view schemaFolder);
bool ValidateDetailGroup(std::string_view xml, std::string& message, std::string_view schemaFolder);

/// For a manifest or one of its three events. Every failure raises.
std::string SignXml(std::string_view xml, const platform::Certificate& certificate);

} // namespace emissor::mdfe::MDFeUtil
