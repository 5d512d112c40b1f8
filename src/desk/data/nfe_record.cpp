#include "desk/data/nfe_record.h"

#include "core/nfe/nfe.h"
#include "desk/data/query.h"
#include "desk/rules/nfe_status.h"
#include "desk/rules/text.h"

#include <fmt/format.h>

#include <array>

namespace emissor::desk {
namespace {

// A longer reason would have the database refuse the whole row.
constexpr std::size_t kMessageWidth = 255;

// In the order of TFinalidadeNFe.
constexpr std::array<const char*, 4> kPurposes = {"NORMAL", "COMPLEMENTAR", "AJUSTE", "DEVOLUCAO"};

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

// Notes without a protocol would otherwise all share the empty key, and each would delete the row of the last.
std::string KeyOf(const core::TNFe& nfe) {
    return nfe.procNFe.chNFe.empty() ? DigitsOnly(nfe.infNFe.ID) : nfe.procNFe.chNFe;
}

std::vector<Parameter> ColumnValues(const core::TNFe& nfe, const NFeRecordOptions& options) {
    const auto& totals = nfe.Total.ICMSTot;
    const auto& protocol = nfe.procNFe;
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
        {"MENSAGEM", LeftChars(protocol.xMotivo + " - " + options.messageSuffix, kMessageWidth)},
        {"PROTOCOLO", protocol.nProt},
        {"RECIBO", protocol.dhRecbto.Format("dd/mm/yyyy hh:nn:ss")},
        {"STATUS", NFeStatusOfReason(protocol.xMotivo)},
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
    if (options.deleteFirst)
        statements.push_back({"delete from nfe where chave =:xchave", {{"xchave", KeyOf(nfe)}}});
    statements.push_back(InsertStatement("NFE", ColumnValues(nfe, options)));

    TQorIBDatabase second(database.Settings());
    ExecuteTogether(second, statements);
}

} // namespace emissor::desk
