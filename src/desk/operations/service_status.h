// "Status Serviço": whether the state's authoriser is answering, and how fast.
#pragma once

#include "desk/operations/nfe_desk.h"

namespace emissor::desk {

/// Nine lines, one for each field of the answer.
std::string NFeServiceStatusText(const sefaz::StatusFields& answer);

/// Asks the authoriser and shows its answer, whatever it says. A failure of the call raises.
void ShowNFeServiceStatus(const NFeDesk& desk);

} // namespace emissor::desk
