/*
 * Writes the status query, with the environment, the state's code and the service name in that
 * order, and returns what CloseRoot makes of it.
 */
#include "sefaz/nfe/messages/status.h"

#include "core/nfe/proc_nfe.h"

namespace emissor::sefaz {

bool TConsStatServ::BuildXml() {
    OpenRoot("consStatServ", core::kNFeNamespace);
    WriteEnvironment("FP03");
    Gerador.WriteField(core::fkInteger, "FP04", "cUF", 2, 2, 1, cUF, "Código do UF (Unidade da Federação)");
    WriteServiceName("FP05", "STATUS");
    return CloseRoot("consStatServ");
}

} // namespace emissor::sefaz
