/*
 * Reads the answer to a status query by giving ReadRoot the expected root name and a callback that
 * fills the inherited fields from that root.
 */
#include "sefaz/messages/status_answer.h"

namespace emissor::sefaz {

bool StatusAnswer::ParseXml() {
    return ReadRoot(Leitor, root_, [this](const core::XmlGroup& root) {
        ReadHeader(root);
        dhRecbto = root.ReadDateTime("dhRecbto");
        tMed = root.ReadInteger("tMed");
        dhRetorno = root.ReadDateTime("dhRetorno");
        xObs = root.ReadText("xObs");
    });
}

} // namespace emissor::sefaz
