#include "desk/data/emitters.h"

#include "desk/data/query.h"
#include "desk/rules/text.h"

namespace emissor::desk {

DataSet QueryEmitters(TQorIBDatabase& database) {
    return Select(database, {"SELECT * FROM EMITENTE_NFE\nORDER BY RAZAO"});
}

DataSet QueryEmitter(TQorIBDatabase& database, const std::string& legalName) {
    return Select(database, {"SELECT * FROM EMITENTE_NFE WHERE RAZAO =:xRAZAO", {{"xRAZAO", legalName}}});
}

std::vector<std::string> EmitterComboEntries(const DataSet& emitters) {
    std::vector<std::string> entries;
    for (const Row emitter : emitters)
        entries.push_back(PadText(' ', 'D', emitter.AsString("CD"), 20) + " | " + emitter.AsString("RAZAO"));
    return entries;
}

int NextNFeNumber(const TQorIBDatabase& database, const std::string& legalName) {
    const Statement last{"select numero_nfe as numero from emitente_nfe where razao = :xRAZAO",
                         {{"xRAZAO", legalName}}};
    return static_cast<int>(SqlIntegerValue(database, last) + 1);
}

void StoreIssuedNumber(TQorIBDatabase& database, const std::string& legalName, int number,
                       std::optional<std::int64_t> order) {
    std::vector<Statement> updates = {{"UPDATE EMITENTE_NFE SET NUMERO_NFE = :xNUMERO\nWHERE RAZAO =:xRAZAO",
                                       {{"xNUMERO", number}, {"xRAZAO", legalName}}}};
    if (order)
        updates.push_back({"UPDATE PEDIDOS_MESTRE SET NUMERO_NFE = :xNUMERO\nWHERE PEDIDO =:xPEDIDO",
                           {{"xNUMERO", number}, {"xPEDIDO", *order}}});
    ExecuteTogether(database, updates);
}

} // namespace emissor::desk
