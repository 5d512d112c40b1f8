// What an event says the same way in every document's layout: the event as it was sent, and the authority's result
// for it. Each document's reader reads these through here and adds its key, its event types and its details.
#pragma once

#include "core/codes.h"
#include "core/xml/leitor.h"

#include <string_view>

namespace emissor::sefaz {

/// The infEvento of a sent event, but its key, type, version and details. `keyTag` names the document's key element,
/// before which the author's CNPJ or CPF stands.
template <typename Event>
void ReadSentEventFields(const core::XmlGroup& group, std::string_view keyTag, Event& event) {
    event.Id = group.ReadAttribute("Id");
    event.cOrgao = group.ReadInteger("cOrgao");
    event.tpAmb = core::CodeToTipoAmbiente(group.ReadText("tpAmb"));
    event.CNPJ = group.ReadCNPJCPF(keyTag);
    event.dhEvento = group.ReadDateTime("dhEvento");
    event.nSeqEvento = group.ReadInteger("nSeqEvento");
}

/// The infEvento of the authority's result, but its key and type; the group's text is kept as it was received.
template <typename Result>
void ReadEventResultFields(const core::XmlGroup& group, Result& result) {
    result.XML = std::string(group.Text());
    result.Id = group.ReadAttribute("Id");
    result.tpAmb = core::CodeToTipoAmbiente(group.ReadText("tpAmb"));
    result.verAplic = group.ReadText("verAplic");
    result.cOrgao = group.ReadInteger("cOrgao");
    result.cStat = group.ReadInteger("cStat");
    result.xMotivo = group.ReadText("xMotivo");
    result.xEvento = group.ReadText("xEvento");
    result.nSeqEvento = group.ReadInteger("nSeqEvento");
    result.dhRegEvento = group.ReadDateTime("dhRegEvento");
    result.nProt = group.ReadText("nProt");
}

} // namespace emissor::sefaz
