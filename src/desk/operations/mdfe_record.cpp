#include "desk/operations/mdfe_record.h"

#include "desk/data/mdfe_record.h"
#include "desk/data/statement.h"
#include "desk/rules/text.h"
#include "mdfe/exception.h"
#include "platform/security/xml_document.h"
#include "platform/security/xml_signature.h"

#include <fmt/format.h>

namespace emissor::desk {
namespace {

bool IsAuthorised(int status) {
    return status == 100 || status == 150;
}
bool IsCancelled(int status) {
    return status == 101 || status == 151 || status == 155;
}
constexpr int kClosed = 132;

/// The protocol of the manifest's cancellation that the answer's events register; empty when they register none.
std::string RegisteredCancellation(const mdfe::TMDFeConsulta& query, const std::string& key) {
    std::string protocol;
    for (const auto& item : query.procEventoMDFe)
        for (const auto& entry : item.RetEventoMDFe.retEvento) {
            const mdfe::TRetInfEvento& result = entry.RetInfEvento;
            const bool registered = result.cStat == 135 || result.cStat == 136 || result.cStat == 155;
            if (result.tpEvento == core::teCancelamento && registered && DigitsOnly(result.chMDFe) == key)
                protocol = result.nProt;
        }
    return protocol;
}

} // namespace

void RecordIssuedMDFe(const TQorIBDatabase& database, mdfe::TMDFeComponent& component, bool queryFirst,
                      bool deleteFirst) {
    if (component.Manifestos.empty())
        throw EDatabaseError("Nenhum MDF-e carregado para registrar");
    // Asked before the row is touched, so that a refresh that fails leaves the row as it was.
    std::string reason = component.Manifestos.ItemAt(0).MDFe.procMDFe.xMotivo;
    if (queryFirst) {
        component.QuerySituation();
        reason = component.WebServices.Consulta.xMotivo;
    }
    const mdfe::TMDFe& manifest = component.Manifestos.ItemAt(0).MDFe;
    RecordMDFeRow(database, manifest, reason, manifest.procMDFe.nProt, deleteFirst);
}

void RecordConfirmedMDFe(const TQorIBDatabase& database, mdfe::TMDFeComponent& component) {
    if (component.Manifestos.empty())
        throw EDatabaseError("Nenhum MDF-e carregado para registrar");
    mdfe::Manifesto& manifest = component.Manifestos.ItemAt(0);
    const std::string key = manifest.Key();
    const core::TTipoAmbiente environment = manifest.MDFe.Ide.tpAmb;
    try {
        component.QuerySituation();
    } catch (const std::exception& error) {
        throw mdfe::EMDFeException(
            fmt::format("A Receita não respondeu sobre o MDF-e {}, que não foi gravado: {}", key, error.what()));
    }
    const auto& query = component.WebServices.Consulta;
    const auto refuse = [&](std::string_view why) {
        throw mdfe::EMDFeException(
            fmt::format("A Receita respondeu {} \"{}\" sobre o MDF-e {}, que não foi gravado: {}.", query.cStat,
                        query.xMotivo, key, why));
    };
    const int status = query.cStat;
    if (!IsAuthorised(status) && !IsCancelled(status) && status != kClosed)
        refuse("ela não o dá por autorizado, cancelado nem encerrado");
    if (query.tpAmb != environment)
        refuse(fmt::format("a resposta é do ambiente {}, e o MDF-e, do ambiente {}",
                           core::TipoAmbienteToCode(query.tpAmb), core::TipoAmbienteToCode(environment)));
    // The answer names its manifest in its protocol, and a cancelled one's answer in its events only. The digest is
    // of the signature that holds, after the query, which may have found the signing that the protocol covers among the
    // attempts kept beside the manifest: an answer of another signing of the key is no word on this text.
    const mdfe::TProcMDFe& protocol = query.ProcMDFe;
    std::string digest;
    try {
        digest = platform::VerifyEnveloped(platform::XmlDocument(manifest.GetXmlText())).digest;
    } catch (const platform::EXmlError& error) {
        refuse(fmt::format("a assinatura digital do MDF-e não confere: {}", error.what()));
    }
    if (!protocol.nProt.empty()) {
        if (const std::string named = DigitsOnly(protocol.chMDFe); named != key)
            refuse(fmt::format("a resposta é da chave {}", named));
        if (protocol.digVal != digest)
            refuse("a resposta traz o protocolo de outra assinatura do MDF-e");
    }
    // Of the manifest's latest state, as the situation's protocol number is: its cancellation, or else its
    // authorisation.
    std::string number = protocol.nProt;
    if (IsCancelled(status)) {
        number = RegisteredCancellation(query, key);
        if (number.empty())
            refuse("a resposta não traz o registro do cancelamento do MDF-e");
    } else if (number.empty()) {
        refuse("a resposta não traz o protocolo do MDF-e");
    }
    RecordMDFeRow(database, manifest.MDFe, query.xMotivo, number, true);
}

} // namespace emissor::desk
