#include "desk/operations/authority_answer.h"

#include "core/xml/xml_group.h"
#include "desk/rules/nfe_status.h"
#include "desk/rules/text.h"
#include "platform/security/xml_document.h"
#include "platform/security/xml_signature.h"
#include "sefaz/documents/plain_reading.h"
#include "sefaz/exceptions.h"
#include "sefaz/nfe/configuration.h"

#include <fmt/format.h>

namespace emissor::desk {
namespace {

bool IsAuthorised(int status) {
    return status == 100 || status == 150;
}
bool IsDenied(int status) {
    return status == 110 || status == 301 || status == 302;
}
bool IsCancelled(int status) {
    return status == 101 || status == 151 || status == 155;
}

/// The registration of the note's cancellation that the answer carries, the older service's or the event's (of several
/// events, the last), under the answer's reason, which the note takes as it would take the protocol's.
std::optional<AuthorityAnswer> CancellationIn(const sefaz::TNFeConsulta& query, const std::string& key) {
    std::optional<AuthorityAnswer> found;
    const sefaz::TRetCancNFe& old = query.retCancNFe;
    if (old.cStat > 0 && !old.nProt.empty() && DigitsOnly(old.chNFE) == key)
        found = AuthorityAnswer{query.xMotivo, old.nProt, old.dhRecbto, "CANCELADA"};
    for (const auto& item : query.procEventoNFe)
        for (const auto& entry : item.RetEventoNFe.retEvento) {
            const sefaz::TRetInfEvento& result = entry.RetInfEvento;
            const bool registered = result.cStat == 135 || result.cStat == 136 || result.cStat == 155;
            if (result.tpEvento == core::teCancelamento && registered && !result.nProt.empty() &&
                DigitsOnly(result.chNFe) == key)
                found = AuthorityAnswer{query.xMotivo, result.nProt, result.dhRegEvento, "CANCELADA"};
        }
    return found;
}

} // namespace

AuthorityAnswer ConfirmAtTheAuthority(sefaz::TNFeComponent& component) {
    sefaz::NotaFiscal& note = component.NotasFiscais.ItemAt(0);
    const std::string key = note.Key();
    const core::TTipoAmbiente environment = note.NFe.Ide.tpAmb;
    // The query brings the note's files up to the answer; the file that the clerk chose is not one of the desk's.
    note.FileName.clear();

    const sefaz::TNFeConsulta& query = component.WebServices.Consulta;
    try {
        component.QuerySituation();
    } catch (const std::exception& error) {
        throw sefaz::ENFeException(
            fmt::format("A Receita não respondeu à consulta da NF-e {}, que não foi gravada: {}", key, error.what()));
    }
    const std::string answered = fmt::format("{} \"{}\"", query.cStat, query.xMotivo);
    const auto refuse = [&](std::string_view why) {
        throw sefaz::ENFeException(
            fmt::format("A Receita respondeu {} sobre a NF-e {}, que não foi gravada: {}.", answered, key, why));
    };
    const int status = query.cStat;
    if (!IsAuthorised(status) && !IsDenied(status) && !IsCancelled(status))
        refuse("ela não a dá por autorizada, denegada nem cancelada");
    if (const std::string named = DigitsOnly(query.AccessKey); named != key)
        refuse(fmt::format("a resposta é da chave {}", named.empty() ? "nenhuma" : named));
    if (query.tpAmb != environment)
        refuse(fmt::format("a resposta é do ambiente {}, e a NF-e, do ambiente {}",
                           core::TipoAmbienteToCode(query.tpAmb), core::TipoAmbienteToCode(environment)));
    // The digest of the signature that holds, as the note was judged by: an answer of another signing of the key is no
    // word on this text. The query may have found the signing that the protocol covers among the desk's own attempts
    // at the note, as when a note sent again after a lost answer was refused as a duplicate; the note is then that one.
    std::string digest;
    try {
        digest = platform::VerifyEnveloped(platform::XmlDocument(note.GetXmlText())).digest;
    } catch (const platform::EXmlError& error) {
        refuse(fmt::format("a assinatura digital da NF-e não confere: {}", error.what()));
    }
    const core::TProcNFe& protocol = query.protNFe;
    if (protocol.nProt.empty() || DigitsOnly(protocol.chNFe) != key || protocol.digVal != digest)
        refuse("a resposta não traz o protocolo desta assinatura da NF-e");
    // What the save folder keeps of the note is the authority's protocol, never another that the file carried, as
    // when the settings keep a cancelled note's files as they were.
    const core::XmlGroup plain(sefaz::PlainDocumentText(note.GetXmlText(), sefaz::kNFeFamily),
                               core::XmlGroup::Reading::Plain);
    if (const std::string kept = plain.Find("protNFe").Find("infProt").ReadText("nProt");
        !kept.empty() && kept != protocol.nProt)
        refuse(fmt::format("o arquivo traz o protocolo {}, e a Receita, o protocolo {}", kept, protocol.nProt));

    if (IsCancelled(status)) {
        auto cancellation = CancellationIn(query, key);
        if (!cancellation)
            refuse("a resposta não traz o registro do cancelamento");
        return std::move(*cancellation);
    }
    return {query.xMotivo, protocol.nProt, protocol.dhRecbto, NFeStatusOfReason(query.xMotivo)};
}

} // namespace emissor::desk
