// The rows that the user has marked in a list, kept in a file that the host's other modules share.
#pragma once

#include "core/date_time.h"
#include "desk/rules/rows.h"

#include <functional>
#include <unordered_set>

namespace emissor::desk {

/// What names a marked row. The meaning of A, B and C depends on the list's kind.
struct SelectionKey {
    std::string a;
    std::string b;
    std::string c;
    core::TDateTime date;
};

/// Of a row of the issued notes: the last 20 digits of its key, its number, its recipient and its date.
SelectionKey NFeSelectionKey(const Row& note);

class SelectionList {
public:
    /// Asks the user the question, and gives true for Yes.
    using Confirm = std::function<bool(const std::string& question)>;

    /// Reads the kind's file, offers to empty a list that has entries, and writes the file back.
    void LoadSelectionList(std::string_view kind, const Confirm& confirm);

    /// Gives the entry's former position, or -1 when it was added.
    int ToggleSelection(std::string_view kind, const SelectionKey& key, bool save = false);
    bool IsSelected(const SelectionKey& key) const;
    int SelectionCount() const { return static_cast<int>(entries_.size()); }
    void ClearSelection();

    /// What a statement appends to see only the marked rows; empty without entries, or for an unknown kind. An entry
    /// that holds anything but digits where a number belongs raises EDatabaseError.
    std::string SelectionCondition(std::string_view kind) const;

private:
    void Save(std::string_view kind) const;

    std::vector<std::string> entries_;
    std::unordered_set<std::string> index_; ///< the same entries, since every painted cell asks for one
};

} // namespace emissor::desk
