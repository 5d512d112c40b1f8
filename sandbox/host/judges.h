// What the walkthrough asks of each note that it issued, of programs and code that the plug-in does not share.
#pragma once

#include "sandbox/host/world.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace emissor::sandbox {

/// For every row of the NFE table: its file in the firm's save folder passes xmlsec1 against the firm's root, and
/// xmllint against the official schema of an authorised note when EMISSOR_SCHEMAS names them, and the row agrees with
/// the file to the cent, is authorised and was printed; and each emitter's counter has advanced to its last note.
/// Each failure is
/// one line; none means every note passed.
std::vector<std::string> JudgeIssuedNotes(const World& world);

/// For every row of the NFE table, at the end of the day: the row agrees with its file in the save folder as a
/// namespace-aware parser reads it, each field at its place in the layout (key, number, series, day of issue, customer,
/// totals to the cent, and the protocol, or for a cancelled note the protocol of its stored cancellation). One line for
/// each failure.
std::vector<std::string> JudgeRowsByTheirFiles(const World& world);

/// For every row of the NFE and MDFE tables, at the end of the day: its key is the one that its stored document's own
/// fields make, as a namespace-aware parser reads them where the layout puts them (cUF, the year and month of issue,
/// the emitter's CNPJ, mod, serie, the number, tpEmis, the code and cDV), with the check digit that they call for, and
/// it is the signed element's Id. One line for each failure.
std::vector<std::string> JudgeKeysByTheirFields(const World& world);

/// For every note, manifest, event and voiding stored under the save folder, by its name, wherever the firm's settings
/// put it: xmlsec, trusting the sandbox's root alone, finds its signature holding by a certificate whose CNPJ is of the
/// same firm as the emitter's, or the event's or the voiding's author. One line for each failure; none when every one
/// passed.
std::vector<std::string> JudgeStoredSigners(const World& world);

/// Every document stored under the save folder (notes, manifests, their events, cancellations and voidings, and the
/// copies and attempts kept beside them, but not the manifest's aggregate with its events, whose layout has no
/// namespace) is, as libxml2 reads it by its own declaration, one well-formed document whose root is of its family's
/// namespace. One line for each failure.
std::vector<std::string> JudgeStoredDocumentsWhole(const World& world);

/// For every note's cancellation stored under the save folder, by the event (110111) or by the service that came before
/// the events: xmlsec1, trusting the sandbox's root alone, verifies the firm's request (infEvento, infCanc) in it, and
/// that request was signed by a certificate whose CNPJ is of the same firm as its note's emitter. A bare answer stored
/// without its request fails too. One line for each failure; none when every one passed.
std::vector<std::string> JudgeStoredCancellations(const World& world);

/// The last print job is the note's DANFE printed again from its stored file, and reads, as pdftotext reads it, word
/// for word as the first job that carries the note's key: the DANFE printed when the note was issued. One line for
/// each failure.
std::vector<std::string> JudgeReprintedNote(const World& world, const std::string& key);

/// For the mail that the sandbox's mail server kept with the note's XML: the XML passes xmlsec1 against the firm's
/// root, and the attached DANFE's barcode, as zbarimg reads it, is the note's key, and its text, as pdftotext reads it,
/// is word for word that of the DANFE printed when the note was issued. Empty when there is no such mail
/// yet, else one line for each failure, or "mailed" when all passed.
std::vector<std::string> JudgeMailedNote(const World& world, const std::string& key);

/// For the mail that the sandbox's mail server kept with the note's stored event of that code: the attached XML is the
/// stored file byte for byte and passes xmlsec1 against the firm's root, the mail went to the note's customer, and the
/// attached PDF of the event carries the note's key in its text and in its barcode, as pdftotext and zbarimg read
/// them. Empty when there is no such mail yet, else one line for each failure, or "mailed" when all passed.
std::vector<std::string> JudgeMailedEvent(const World& world, const std::string& key, const std::string& code);

/// The management report that went to the printer as that PDF, as pdftotext reads it: every one of the emitter's
/// notes has its line, and the sums of each situation's group equal the database's over the notes of that situation.
/// Its pages are kept as "report/page-<n>.png" for a person to look at. One line for each failure.
std::vector<std::string> JudgeManagementReport(const World& world, const std::string& pdf, const std::string& emitter);

/// What the GNRE report of the note shows, by each label's name, as its row and its stored file say: its number,
/// recipient, CNPJ, state and total, and the ICMS bases of its items at 12 % and at 4 %: all of them, those of tyres
/// and inner tubes, and those of other parts.
std::vector<std::pair<std::string, std::string>> ExpectedGnre(const World& world, const std::string& key);

/// The files in the save folder that the emitter's notes are stored as, in the NFE table's order of numbers.
std::vector<std::string> StoredNoteFiles(const World& world, const std::string& emitter);

/// A month's archive, as tar reads it back, holds those files under their own names, each byte for byte, and no
/// other. One line for each failure.
std::vector<std::string> JudgeMonthArchive(const std::string& archive, const std::vector<std::string>& files);

/// For the mail that the sandbox's mail server kept with that subject: it went to the address alone, and carries the
/// archive exactly, as its only attachment. Empty when there is no such mail, else as JudgeMailedNote.
std::vector<std::string> JudgeMailedArchive(const World& world, const std::string& subject, const std::string& address,
                                            const std::string& archive);

} // namespace emissor::sandbox

// What the imports, the missing-file check and the sub-totals leave behind.
namespace emissor::sandbox {

/// The firm's notes in the NFE table, one text a row by number and key, with the columns that a note's own file
/// gives its row: number, series, key, day, recipient and every amount to the cent. The protocol is left out: a
/// cancelled note's row holds the cancellation's, and its file the authorisation's.
std::vector<std::string> RecordedNotes(const World& world, const std::string& emitter);

/// Each line of `before` that `after` lacks, and each that it holds over, as "missing: ..." and "extra: ...".
std::vector<std::string> Differences(const std::vector<std::string>& before, const std::vector<std::string>& after);

/// The bytes of every file under the folder, by path.
using FileContents = std::map<std::string, std::string>;
FileContents ContentsUnder(const std::string& folder);
/// Each file of `before` that is gone or whose bytes changed, with the SHA-256 of its bytes before and after.
std::vector<std::string> ChangedFiles(const FileContents& before, const FileContents& after);

/// For the sub-totals that the desk showed of the listed notes, given by their keys: each figure for a kind of
/// recipient, summed over both families, is the database's sum of the products and IPI of those notes' rows; and a
/// family that none of those notes' orders holds shows nothing. One line for each failure.
std::vector<std::string> JudgeSubTotals(const World& world, const std::vector<std::string>& keys,
                                        const std::string& shown);

} // namespace emissor::sandbox
