// What a firm asks of its save folder after its desk died: every file whole, every document that the authority
// authorised there as the signed text it authorised, and each note and manifest brought back by importing its file
// with the authority's confirmation.
#pragma once

#include "sandbox/authority/records.h"
#include "soak/firm.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace emissor::soak {

/// Brings the note or manifest of that file back with the authority's confirmation, as the desk's import does. Gives
/// what went wrong, or nothing.
using Importer = std::function<std::string(const std::string& file, bool manifest)>;

/// Where a firm keeps its proofs and its rows.
struct Books {
    std::string saveFolder; ///< with a trailing separator
    std::string database;
    /// The CNPJs of the firm's emitters; a supplier's note is the supplier's.
    std::set<std::string> firms;
    Importer import;
    /// Whether an imported manifest must have its row too, which the desk's import writes.
    bool manifestRows = false;
};

/// The soak's own firm, whose documents come back through the components' own import, and each note's row as the
/// desk records it.
Books FirmBooks(const FirmPlace& firm);

/// Remembers what it has judged, so that each round judges what is new.
class Auditor {
public:
    explicit Auditor(Books books) : books_(std::move(books)) {}

    /// One line for each thing lost, cut off or not brought back; none when all holds. `documents` are the
    /// authority's, in the order it authorised them.
    std::vector<std::string> Audit(const std::vector<sandbox::DocumentRecord>& documents);
    /// How many authorised documents lacked their protocol on disk, or their row, until their file was imported.
    int BroughtBack() const { return broughtBack_; }

private:
    struct Seen {
        std::uintmax_t size = 0;
        std::int64_t modified = 0;
        bool operator==(const Seen&) const = default;
    };

    /// The texts of the files that are new or changed since the last audit, by path.
    std::map<std::string, std::string> ChangedFiles();
    std::vector<std::string> Recover(const sandbox::DocumentRecord& document);
    /// How many rows of its own table the document has.
    std::string Rows(const std::string& key, bool manifest) const;
    /// The texts of the stored files that name the document.
    std::vector<std::string> FilesOf(const std::string& key) const;

    Books books_;
    std::map<std::string, Seen> seen_;
    std::size_t documents_ = 0;
    std::map<std::string, std::size_t> events_; ///< how many of each document's events were judged
    int broughtBack_ = 0;
};

/// Whether the text is one whole XML document.
bool IsWholeXml(std::string_view text);

} // namespace emissor::soak
