// The fields that the printed events of an NF-e and of an MDF-e have in common.
#pragma once

#include "core/codes.h"
#include "platform/text.h"
#include "printing/documents/cells.h"
#include "sefaz/key_helpers.h"

namespace emissor::printing {

/// From the event's header, the access key of its document, and the authority's answer.
Cells EventCells(const auto& event, const std::string& key, const auto& answer) {
    using platform::SubChars;
    return {
        Text("DescricaoTipoEvento", 150, event.EventCaption(event.tpEvento)),
        Text("Modelo", 2, SubChars(key, 20, 2)),
        Text("Serie", 3, SubChars(key, 22, 3)),
        Text("Numero", 9, SubChars(key, 25, 9)),
        Text("MesAno", 5, SubChars(key, 4, 2) + "/" + SubChars(key, 2, 2)),
        Text("Barras", 44, key),
        Text("ChaveAcesso", 60, sefaz::NotaUtil::FormatAccessKey(key)),
        Integer("cOrgao", event.OrgaoCode()),
        Text("tpAmb", 100, event.tpAmb == core::taProducao ? "PRODUÇÃO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL"),
        Moment("dhEvento", event.dhEvento),
        Text("TipoEvento", 6, event.EventCode()),
        Text("DescEvento", 100, event.EventDescription()),
        Integer("nSeqEvento", event.nSeqEvento),
        Text("versaoEvento", 10, event.EventVersion()),
        Integer("cStat", answer.cStat),
        Memo("xMotivo", answer.xMotivo),
        Text("nProt", 20, answer.nProt),
        Moment("dhRegEvento", answer.dhRegEvento),
    };
}

} // namespace emissor::printing
