// The forms that names, documents, amounts and remarks take on the auxiliary documents.
#pragma once

#include "core/currency.h"

#include <string>
#include <string_view>
#include <vector>

namespace emissor::printing {

/// A city's name in plain capitals: "São José d'Ávila (Sul)" gives "SAO JOSE D'AVILA SUL".
std::string PlainUpperText(std::string_view text);

/// Overlapping occurrences count.
int CountOccurrences(std::string_view part, std::string_view text);
/// Keeps empty pieces, so there is always one more than there are delimiters.
std::vector<std::string> SplitText(char delimiter, std::string_view text);

/// In a note's remarks ";" stands for a line break. Each piece is trimmed and ends with CR LF; a blank text gives none.
std::string TrimmedLines(std::string_view remarks);

/// Whether a taxpayer's document is a person's.
bool IsCPF(std::string_view document);
/// In the mask of a CPF or of a CNPJ; a blank one stays empty.
std::string MaskedDocument(std::string_view document);
std::string MaskedCEP(int cep);
/// "1.234,50".
std::string TwoDecimals(core::Currency amount);

} // namespace emissor::printing
