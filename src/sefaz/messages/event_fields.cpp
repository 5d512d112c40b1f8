/*
 * Reads the fields that events share, and judges an authority's result in two steps. AnswersEvent
 * tells whether a result belongs to the event that was sent, and RegistrationFlaw whether its
 * claim of registration holds. Both compare the event type or print it, yet neither ReadFields
 * sets it, so the caller must fill it in beforehand.
 */
#include "sefaz/messages/event_fields.h"

#include "core/digits.h"
#include "core/proc_dfe.h"
#include "sefaz/storage/stored_document.h"

#include <fmt/format.h>

#include <algorithm>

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
    // Reducing to digits lets "NFe35..." match "35...". A sent key without digits matches nothing;
    // otherwise two blank keys would count as equal.
    const std::string key = core::KeepDigits(sentKey);
    return !key.empty() && core::KeepDigits(answerKey) == key && answer.tpEvento == sent.tpEvento &&
           answer.nSeqEvento == sent.nSeqEvento;
}

std::string RegistrationFlaw(const EventResultFields& answer, core::TTipoAmbiente environment) {
    constexpr int kRegistered[] = {135, 136, 155};
    // An empty text here means only that nothing was registered, so callers must still look at
    // cStat to learn whether the event succeeded.
    if (std::ranges::find(kRegistered, answer.cStat) == std::end(kRegistered))
        return {};
    const std::string& number = answer.nProt;
    // Tested before the environment, so a result with both flaws is reported for its number. For
    // example, 135 with a 14-digit nProt returns this text, whatever its tpAmb.
    if (!IsProtocolNumber(number))
        return fmt::format("A SEFAZ respondeu {} \"{}\" sobre o evento {}, mas o número de protocolo \"{}\" não é "
                           "um protocolo (15 algarismos).",
                           answer.cStat, answer.xMotivo, core::TpEventoToCode(answer.tpEvento), number);
    if (answer.tpAmb != environment)
        return fmt::format("A SEFAZ respondeu {} \"{}\" sobre o evento {} no ambiente {}, e o evento foi enviado ao "
                           "ambiente {}.",
                           answer.cStat, answer.xMotivo, core::TpEventoToCode(answer.tpEvento),
                           core::TipoAmbienteToCode(answer.tpAmb), core::TipoAmbienteToCode(environment));
    return {};
}

} // namespace emissor::sefaz
