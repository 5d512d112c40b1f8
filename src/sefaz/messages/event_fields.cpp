#include "sefaz/messages/event_fields.h"

#include "core/digits.h"
#include "core/proc_dfe.h"

namespace emissor::sefaz {

void SentEventFields::ReadFields(const core::XmlGroup& infEvento, std::string_view keyTag) {
    Id = infEvento.ReadAttribute("Id");
    cOrgao = infEvento.ReadInteger("cOrgao");
    tpAmb = core::CodeToTipoAmbiente(infEvento.ReadText("tpAmb"));
    CNPJ = infEvento.ReadCNPJCPF(keyTag);
    dhEvento = infEvento.ReadDateTime("dhEvento");
    nSeqEvento = infEvento.ReadInteger("nSeqEvento");
}

void EventResultFields::ReadFields(const core::XmlGroup& infEvento) {
    XML = std::string(infEvento.Text());
    Id = infEvento.ReadAttribute("Id");
    tpAmb = core::CodeToTipoAmbiente(infEvento.ReadText("tpAmb"));
    verAplic = infEvento.ReadText("verAplic");
    cOrgao = infEvento.ReadInteger("cOrgao");
    cStat = core::ReadStatus(infEvento);
    xMotivo = infEvento.ReadText("xMotivo");
    xEvento = infEvento.ReadText("xEvento");
    nSeqEvento = infEvento.ReadInteger("nSeqEvento");
    dhRegEvento = infEvento.ReadDateTime("dhRegEvento");
    nProt = infEvento.ReadText("nProt");
}

bool AnswersEvent(const EventResultFields& answer, std::string_view answerKey, const SentEventFields& sent,
                  std::string_view sentKey) {
    const std::string key = core::KeepDigits(sentKey);
    return !key.empty() && core::KeepDigits(answerKey) == key && answer.tpEvento == sent.tpEvento &&
           answer.nSeqEvento == sent.nSeqEvento;
}

} // namespace emissor::sefaz
