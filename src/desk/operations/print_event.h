// "Imprimir" of the events menu: one registered event of a note, chosen from what the authority says it holds.
#pragma once

#include "desk/operations/nfe_desk.h"

namespace emissor::desk {

/// The entry of the events dialog for one of the authority's events: code, description and sequence number.
std::string EventEntry(const sefaz::TInfEvento& event);

/// The stored files of the event that an entry names: the desk's own name, then the one that the event service
/// writes. The first of them that exists is the event's.
std::vector<std::string> StoredEventFiles(const sefaz::TNFeComponent& component, std::string_view key,
                                          std::string_view entry);

/// Asks first whether note and event are chosen as files; otherwise they are the selected row's stored ones.
void PrintNoteEvent(const NFeDesk& desk, const DataSet& notes);

} // namespace emissor::desk
