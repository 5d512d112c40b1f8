// Small facts about access keys and statuses, and the codes and addresses that a DANFE prints.
#pragma once

#include "core/codes.h"
#include "sefaz/installation.h"

#include <string>
#include <string_view>

namespace emissor::core {
struct TNFe;
}

namespace emissor::sefaz::NotaUtil {

/// "55" or "65"; empty when the digits of the text are not a valid key.
std::string ModelFromKey(std::string_view key);
/// Eleven groups of four digits.
std::string FormatAccessKey(std::string_view key);

/// The 36 digits of the second barcode of a DANFE that is issued in contingency.
std::string BuildContingencyCode(const core::TNFe& nfe);
/// Nine groups of four digits.
std::string FormatContingencyCode(std::string_view code);

/// -1 for any text but the 27 siglas in upper case.
int StateCodeOfUF(std::string_view sigla);

/// The state's public NFC-e page; empty when it has none or its host is not set.
std::string NFCeConsultationURL(const InstallationSettings& installation, int stateCode,
                                core::TTipoAmbiente environment);

/// Whether the note has a protocol that must be kept, which a denied note has too.
bool IsAuthorizedStatus(int status);

std::string HostFolder();

} // namespace emissor::sefaz::NotaUtil
