// What the authority asks of a manifest and of its events beyond their own schemas: their modal or event group must
// pass the group's schema, which the document's schema leaves open.
#include "sandbox/authority/services.h"

namespace emissor::sandbox {
namespace {

struct GroupSchema {
    const char* name;
    const char* file;
};

constexpr GroupSchema kGroups[] = {
    {"rodo", "mdfeModalRodoviario_v1.00.xsd"},
    {"aereo", "mdfeModalAereo_v1.00.xsd"},
    {"aquav", "mdfeModalAquaviario_v1.00.xsd"},
    {"ferrov", "mdfeModalFerroviario_v1.00.xsd"},
    {"evCancMDFe", "evCancMDFe_v1.00.xsd"},
    {"evEncMDFe", "evEncMDFe_v1.00.xsd"},
    {"evIncCondutorMDFe", "evIncCondutorMDFe_v1.00.xsd"},
};

} // namespace

bool GroupPassesItsSchema(Ledger& ledger, const Xml& document) {
    const std::string holder = document.RootName() == "eventoMDFe" ? "detEvento" : "infModal";
    const std::vector<Xml> holders = document.Cut(holder);
    if (holders.size() != 1)
        return false;
    for (const GroupSchema& group : kGroups) {
        const std::vector<Xml> found = holders.front().Cut(group.name);
        if (found.empty())
            continue;
        std::string alone = found.front().Source();
        alone.insert(1 + std::string(group.name).size(), " xmlns=\"" + kManifestNamespace + "\"");
        return found.size() == 1 && ledger.schemas.Accepts(Xml(alone), group.file);
    }
    return false;
}

} // namespace emissor::sandbox
