/*
 * Writes, cancels, lists and deletes rows of table NFE. RecordIssuedNFe prepares its statements
 * first, with ColumnValues turning the note into column values, and only then sets up the second
 * connection that runs them together, so a note that cannot be converted never reaches the
 * database. KeyOf supplies the key to both the delete and the insert, and the two must keep
 * sharing it. IssuedNFeKeys and DeleteIssuedNFe work as a pair on the caller's own connection,
 * with the same range of days and the same emitter.
 */
#include "desk/data/nfe_record.h"

#include "core/nfe/nfe.h"
#include "desk/data/query.h"
#include "desk/rules/nfe_status.h"
#include "desk/rules/rows.h"
#include "desk/rules/text.h"

#include <fmt/format.h>

#include <array>

namespace emissor::desk {
namespace {

// A longer reason would have the database refuse the whole row.
constexpr std::size_t kMessageWidth = 255;

// In the order of TFinalidadeNFe.
constexpr std::array<const char*, 4> kPurposes = {"NORMAL", "COMPLEMENTAR", "AJUSTE", "DEVOLUCAO"};

// Adds up vProd of the items whose description IsTyreOrTube accepts, and only for a recipient in
// RN; otherwise the total stays zero, but the items are still walked so that progress is told.
// With three items the callback gets 1, 2, 3 and then 0, each time with a total of 3.
core::Currency SinglePhaseTotal(const core::TNFe& nfe, const NFeRecordOptions& options) {
    const auto report = [&](int done) {
        if (options.progress)
            options.progress(done, nfe.Det.Count());
    };
    core::Currency total;
    for (int done = 0; const auto& item : nfe.Det) {
        if (nfe.Dest.EnderDest.UF == "RN" && IsTyreOrTube(item.Prod.xProd))
            total += item.Prod.vProd;
        report(++done);
    }
    report(0);
    return total;
}

// The key that the signature names. A protocol's chNFe is the authority's word on another element, which a stranger's
// file may set to the key of another note, whose row would then be deleted.
std::string KeyOf(const core::TNFe& nfe) {
    // Only the digits of the ID count, whatever letters stand before them; an ID without a digit
    // falls back to the protocol's chNFe.
    const std::string signedKey = DigitsOnly(nfe.infNFe.ID);
    return signedKey.empty() ? nfe.procNFe.chNFe : signedKey;
}

// ProtocolColumnsOf fills these fields by position, so their order must match its braces: two
// swapped strings would still compile.
struct ProtocolColumns {
    std::string reason;
    std::string protocol;
    core::TDateTime moment;
    std::string status;
};

// The first source present wins: the authority's answer, then a registered cancellation, then the
// protocol in the note itself. Only the last has its status worked out from the wording of the
// reason.
ProtocolColumns ProtocolColumnsOf(const core::TNFe& nfe, const NFeRecordOptions& options) {
    if (const auto& answer = options.answered)
        return {answer->reason, answer->protocol, answer->moment, answer->status};
    if (const auto& cancelled = options.cancellation)
        return {cancelled->reason, cancelled->protocol, cancelled->registered, "CANCELADA"};
    const auto& protocol = nfe.procNFe;
    return {protocol.xMotivo, protocol.nProt, protocol.dhRecbto, NFeStatusOfReason(protocol.xMotivo)};
}

std::vector<Parameter> ColumnValues(const core::TNFe& nfe, const NFeRecordOptions& options) {
    const auto& totals = nfe.Total.ICMSTot;
    const ProtocolColumns protocol = ProtocolColumnsOf(nfe, options);
    // The call to at() throws when finNFe lies outside 0 to 3, and front() needs an item, which
    // RecordIssuedNFe checks beforehand. MENSAGEM loses its end first: a reason of 250 characters
    // leaves room for " - " and two characters of the suffix. A recipient's document of 11 digits
    // gives "F" and one of 14 gives "J". CFOP and PESO_TOTAL come from the first item and the
    // first volume alone.
    return {
        {"NUMERO", nfe.Ide.nNF},
        {"SERIE", std::to_string(nfe.Ide.serie)},
        {"DATA_EMISSAO", nfe.Ide.dEmi},
        {"PRODUTOS", totals.vProd},
        {"ICMS_ST", totals.vST},
        {"FRETE", totals.vFrete},
        {"SEGURO", totals.vSeg},
        {"IPI", totals.vIPI},
        {"OUTRAS_DESP", totals.vOutro},
        {"DESCONTO", totals.vDesc},
        {"TOTAL_NFE", totals.vNF},
        {"BC_ICMS", totals.vBC},
        {"ICMS", totals.vICMS},
        {"TIPO", kPurposes.at(static_cast<std::size_t>(nfe.Ide.finNFe))},
        {"E_S", "S"},
        {"CHAVE", KeyOf(nfe)},
        {"MENSAGEM", LeftChars(protocol.reason + " - " + options.messageSuffix, kMessageWidth)},
        {"PROTOCOLO", protocol.protocol},
        {"RECIBO", protocol.moment.Format("dd/mm/yyyy hh:nn:ss")},
        {"STATUS", protocol.status},
        {"IMP", totals.vII},
        {"COFINS_ST", nfe.Total.retTrib.vRetCOFINS},
        {"PIS_ST", nfe.Total.retTrib.vRetPIS},
        {"ISSQN", nfe.Total.ISSQNtot.vISS},
        {"COFINS", totals.vCOFINS},
        {"PIS", totals.vPIS},
        {"PESSOA_F_J", nfe.Dest.CNPJCPF.size() < 14 ? "F" : "J"},
        {"UF_DESTINO", nfe.Dest.EnderDest.UF},
        {"CNPJ", nfe.Dest.CNPJCPF},
        {"CPF", nfe.Dest.CNPJCPF},
        {"CFOP", nfe.Det.front().Prod.CFOP},
        {"IE", nfe.Dest.IE},
        {"EMITENTE", options.legalName},
        {"TOTAL_MONOFASICO", SinglePhaseTotal(nfe, options)},
        {"CPF_CNPJ_MOTORISTA", nfe.Transp.Transporta.CNPJCPF},
        {"VEICULO", nfe.Transp.veicTransp.placa},
        {"PESO_TOTAL", nfe.Transp.Vol.empty() ? core::Currency() : nfe.Transp.Vol.front().pesoB},
    };
}

} // namespace

void RecordIssuedNFe(const TQorIBDatabase& database, const core::TNFe& nfe, const NFeRecordOptions& options) {
    if (nfe.Det.empty())
        throw EDatabaseError(fmt::format("A NF-e {} não tem itens", nfe.Ide.nNF));
    std::vector<Statement> statements;
    // The delete must stand before the insert, since it matches by key and would otherwise remove
    // the new row too.
    if (options.deleteFirst)
        statements.push_back({"delete from nfe where chave =:xchave", {{"xchave", KeyOf(nfe)}}});
    statements.push_back(InsertStatement("NFE", ColumnValues(nfe, options)));

    TQorIBDatabase second(database.Settings());
    ExecuteTogether(second, statements);
}

void RecordNFeCancellation(const TQorIBDatabase& database, const NFeCancellation& cancellation) {
    // An update that matches no row is no error, so the orders are freed even when the note has no
    // NFE row.
    const std::vector<Statement> statements = {
        {"update nfe set mensagem =:xmensagem, protocolo =:xprotocolo, recibo =:xrecibo, status =:xstatus "
         "where chave =:xchave",
         {{"xmensagem", cancellation.reason},
          {"xprotocolo", cancellation.protocol},
          {"xrecibo", cancellation.registered.Format("dd/mm/yyyy hh:nn:ss")},
          {"xstatus", "CANCELADA"},
          {"xchave", cancellation.key}}},
        {"update pedidos_mestre set numero_nfe = 0 "
         "where numero_nfe =:xnumero_nfe and id =:xid and baixado =:xbaixado",
         {{"xnumero_nfe", std::int64_t{cancellation.number}}, {"xid", cancellation.recipient}, {"xbaixado", "NÃO"}}},
    };
    TQorIBDatabase second(database.Settings());
    ExecuteTogether(second, statements);
}

std::vector<std::string> IssuedNFeKeys(TQorIBDatabase& database, const std::string& legalName, core::TDateTime first,
                                       core::TDateTime last) {
    const DataSet rows = Select(database, {"SELECT CHAVE FROM NFE WHERE (DATA_EMISSAO BETWEEN :xDATA1 AND "
                                           ":xDATA2) AND (EMITENTE =:xEMITENTE)",
                                           {{"xDATA1", first}, {"xDATA2", last}, {"xEMITENTE", legalName}}});
    // The query sets no order, and a key comes once for each row: two rows without a key give two
    // empty strings.
    std::vector<std::string> keys;
    for (const Row row : rows)
        keys.push_back(row.AsString("CHAVE"));
    return keys;
}

void DeleteIssuedNFe(TQorIBDatabase& database, const std::string& legalName, core::TDateTime first,
                     core::TDateTime last, const std::set<std::string>& keys) {
    const std::string range = "(DATA_EMISSAO BETWEEN :xDATA1 AND :xDATA2) AND (EMITENTE =:xEMITENTE)";
    const std::vector<Parameter> values = {{"xDATA1", first}, {"xDATA2", last}, {"xEMITENTE", legalName}};
    std::vector<Statement> deletions;
    for (const std::string& key : keys) {
        // A comparison with = never matches NULL, so rows without a key need a statement of their
        // own, which takes NULL and '' alike.
        if (key.empty()) {
            deletions.push_back({"DELETE FROM NFE WHERE ((CHAVE IS NULL) OR (CHAVE = '')) AND " + range, values});
        } else {
            deletions.push_back({"DELETE FROM NFE WHERE (CHAVE =:xCHAVE) AND " + range, values});
            // Values find their markers by name, so xCHAVE may come last here although its marker
            // comes first in the text.
            deletions.back().parameters.push_back({"xCHAVE", key});
        }
    }
    if (!deletions.empty())
        ExecuteTogether(database, deletions);
}

std::string NFeRecipientDocument(TQorIBDatabase& database, const std::string& legalName, std::int64_t number) {
    // The column cnpj serves for a CPF too, since ColumnValues writes the same document into both.
    // When several rows share the number, the first one returned counts.
    return SqlStringValue(database, {"select cnpj from nfe where (numero =:xnumero) and (emitente =:xemitente)",
                                     {{"xnumero", number}, {"xemitente", legalName}}});
}

} // namespace emissor::desk
