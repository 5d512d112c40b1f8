// What the walkthrough asks of each note that it issued, of programs and code that the plug-in does not share.
#pragma once

#include "sandbox/host/world.h"

#include <string>
#include <vector>

namespace emissor::sandbox {

/// For every row of the NFE table: its file in the firm's save folder passes xmlsec1 against the firm's root, and
/// xmllint against the official schema of an authorised note when EMISSOR_SCHEMAS names them, and the row agrees with
/// the file to the cent, is authorised and was printed; and each emitter's counter has advanced to its last note.
/// Each failure is
/// one line; none means every note passed.
std::vector<std::string> JudgeIssuedNotes(const World& world);

} // namespace emissor::sandbox
