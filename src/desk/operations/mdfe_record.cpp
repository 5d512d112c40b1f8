#include "desk/operations/mdfe_record.h"

#include "desk/data/query.h"
#include "desk/rules/manifest.h"
#include "desk/rules/text.h"

namespace emissor::desk {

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
    const auto& drivers = manifest.rodo.veicTracao.condutor;
    const mdfe::TcondutorCollectionItem firstDriver =
        drivers.empty() ? mdfe::TcondutorCollectionItem{} : drivers.front();

    std::vector<Statement> statements;
    if (deleteFirst && !manifest.procMDFe.chMDFe.empty())
        statements.push_back({"delete from mdfe where chave =:xchave", {{"xchave", manifest.procMDFe.chMDFe}}});
    statements.push_back(
        InsertStatement("MDFE", {
                                    {"NUMERO", std::int64_t{manifest.Ide.nMDF}},
                                    {"DATA_EMISSAO", manifest.Ide.dhEmi},
                                    {"CHAVE", DigitsOnly(manifest.infMDFe.Id)},
                                    {"CPF_MOTORISTA", firstDriver.CPF},
                                    {"MOTORISTA", firstDriver.xNome},
                                    {"UF_DESCARREGAMENTO", manifest.Ide.UFFim},
                                    {"TOTAL", core::Currency::FromDouble(manifest.tot.vCarga).Rounded(2)},
                                    {"PESO", core::Currency::FromDouble(manifest.tot.qCarga).Rounded(4)},
                                    {"CPF_CNPJ_EMITENTE", manifest.emit.CNPJ},
                                    {"EMITENTE", manifest.emit.xNome},
                                    {"STATUS", ManifestStatusOfReason(reason)},
                                    {"PROTOCOLO", manifest.procMDFe.nProt},
                                }));
    TQorIBDatabase second(database.Settings());
    ExecuteTogether(second, statements);
}

} // namespace emissor::desk
