// Checks of the numbers that identify taxpayers, places and services.
#pragma once

#include <string_view>

namespace emissor::core {

/// Weights rise from the right, and start again at 2 after the largest. A remainder of 0 or 1 gives 0.
int Mod11CheckDigit(std::string_view digits, int firstWeight = 2, int largestWeight = 9);

/// These take the digits alone, without separators.
bool IsValidCNPJ(std::string_view text);
bool IsValidCPF(std::string_view text);
bool IsValidSuframaRegistration(std::string_view text);

/// Separators are ignored. "ISENTO" and "EM ANDAMENTO" are valid in any state.
bool IsValidStateRegistration(std::string_view registration, std::string_view sigla);

/// An IBGE code, or 9999999 for abroad.
bool IsValidMunicipalityCode(int code);
/// 1 for a listed country, 0 for an unlisted code with a right check digit, -1 otherwise.
int IsValidCountryCode(int code);
/// An item of the national service list without its point: 101 is item 1.01.
bool IsValidServiceListCode(int code);
/// Of a referenced paper note.
bool IsValidReferencedNFModel(int model);

} // namespace emissor::core
