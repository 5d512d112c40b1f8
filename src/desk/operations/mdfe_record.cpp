#include "desk/operations/mdfe_record.h"

#include "desk/data/mdfe_record.h"
#include "desk/data/statement.h"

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
    RecordMDFeRow(database, component.Manifestos.ItemAt(0).MDFe, reason, deleteFirst);
}

} // namespace emissor::desk
