// What a firm asks of its save folder after its desk died: every file whole, every document that the authority
// authorised there as the signed text it authorised, and each note and manifest brought back by importing its file
// with the authority's confirmation.
#pragma once

#include "sandbox/authority/records.h"
#include "soak/firm.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace emissor::soak {

/// Remembers what it has judged, so that each round judges what is new.
class Auditor {
public:
    explicit Auditor(FirmPlace firm) : firm_(std::move(firm)) {}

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

    FirmPlace firm_;
    std::map<std::string, Seen> seen_;
    std::size_t documents_ = 0;
    std::map<std::string, std::size_t> events_; ///< how many of each document's events were judged
    int broughtBack_ = 0;
};

/// Whether the text is one whole XML document.
bool IsWholeXml(std::string_view text);

} // namespace emissor::soak
