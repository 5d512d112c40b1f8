/*
 * Turns a manifest into one row of the MDFE table, replacing an earlier row with the same key when
 * asked. The statements are collected in order and then executed together on a connection of their
 * own.
 */
#include "desk/data/mdfe_record.h"

#include "desk/data/query.h"
#include "desk/rules/manifest.h"
#include "desk/rules/text.h"

namespace emissor::desk {

void RecordMDFeRow(const TQorIBDatabase& database, const mdfe::TMDFe& manifest, const std::string& reason,
                   const std::string& protocol, bool deleteFirst) {
    const auto& drivers = manifest.rodo.veicTracao.condutor;
    // Only the first driver is recorded. With none, an empty item supplies the name and CPF, since
    // front() on an empty list is undefined.
    const mdfe::TcondutorCollectionItem firstDriver =
        drivers.empty() ? mdfe::TcondutorCollectionItem{} : drivers.front();

    // The key that the signature names, never the protocol's word on it, which a stranger's file may point elsewhere.
    const std::string key = DigitsOnly(manifest.infMDFe.Id);
    std::vector<Statement> statements;
    // The delete must precede the insert, or it would remove the new row as well. Without a key
    // there is nothing to match, so only the insert runs.
    if (deleteFirst && !key.empty())
        statements.push_back({"delete from mdfe where chave =:xchave", {{"xchave", key}}});
    // The value is kept to two decimals and the weight to four: 1234.567 is stored as 1234.57 in
    // TOTAL but as 1234.567 in PESO.
    statements.push_back(
        InsertStatement("MDFE", {
                                    {"NUMERO", std::int64_t{manifest.Ide.nMDF}},
                                    {"DATA_EMISSAO", manifest.Ide.dhEmi},
                                    {"CHAVE", key},
                                    {"CPF_MOTORISTA", firstDriver.CPF},
                                    {"MOTORISTA", firstDriver.xNome},
                                    {"UF_DESCARREGAMENTO", manifest.Ide.UFFim},
                                    {"TOTAL", core::Currency::FromDouble(manifest.tot.vCarga).Rounded(2)},
                                    {"PESO", core::Currency::FromDouble(manifest.tot.qCarga).Rounded(4)},
                                    {"CPF_CNPJ_EMITENTE", manifest.emit.CNPJ},
                                    {"EMITENTE", manifest.emit.xNome},
                                    {"STATUS", ManifestStatusOfReason(reason)},
                                    {"PROTOCOLO", protocol},
                                }));
    // Made from a copy of the settings, so that this write neither commits nor rolls back what the
    // caller has open on its own connection. It closes on return.
    TQorIBDatabase second(database.Settings());
    ExecuteTogether(second, statements);
}

} // namespace emissor::desk
