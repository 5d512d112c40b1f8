// "Imprimir" of the events menu: one registered event of a note, chosen from what the authority says it holds.
#pragma once

#include "desk/operations/nfe_desk.h"

#include <optional>

namespace emissor::desk {

/// The entry of the events dialog for one of the authority's events: code, description and sequence number.
std::string EventEntry(const sefaz::TInfEvento& event);

/// The stored files of the event that an entry names: the desk's own name, then the one that the event service
/// writes. The first of them that exists is the event's.
std::vector<std::string> StoredEventFiles(const sefaz::TNFeComponent& component, std::string_view key,
                                          std::string_view entry);

/// The first of StoredEventFiles that exists; empty when none does.
std::string FindStoredEventFile(const sefaz::TNFeComponent& component, std::string_view key, std::string_view entry);

/// Puts the event of that file alone into the component's batch. A file that holds no event is told, and the batch
/// is left empty.
bool LoadNoteEvent(const NFeDesk& desk, const std::string& file);

/// Asks the authority for the loaded note's events, then shows them in the events dialog. The entry that the user
/// chose, or nothing when the dialog was closed.
std::optional<std::string> ChooseNoteEvent(const NFeDesk& desk);

/// Asks first whether note and event are chosen as files; otherwise they are the selected row's stored ones.
void PrintNoteEvent(const NFeDesk& desk, const DataSet& notes);

} // namespace emissor::desk
