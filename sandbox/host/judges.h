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

/// For the mail that the sandbox's mail server kept with the note's XML: the XML passes xmlsec1 against the firm's
/// root, and the attached DANFE's barcode, as zbarimg reads it, is the note's key. Empty when there is no such mail
/// yet, else one line for each failure, or "mailed" when all passed.
std::vector<std::string> JudgeMailedNote(const World& world, const std::string& key);

} // namespace emissor::sandbox
