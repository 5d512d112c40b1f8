#include "desk/operations/service_status.h"

#include "desk/ui/messages.h"

#include <fmt/format.h>

namespace emissor::desk {

std::string NFeServiceStatusText(const sefaz::StatusFields& answer) {
    return fmt::format(
        "tpAmb: {}\nverAplic: {}\ncStat: {}\nxMotivo: {}\ncUF: {}\ndhRecbto: {}\ntMed: {}\ndhRetorno: {}\n"
        "xObs: {}",
        core::TipoAmbienteToCode(answer.tpAmb), answer.verAplic, answer.cStat, answer.xMotivo, answer.cUF,
        ShortDateTime(answer.dhRecbto), answer.tMed, ShortDateTime(answer.dhRetorno), answer.xObs);
}

void ShowNFeServiceStatus(const NFeDesk& desk) {
    LinkPrinter(desk);
    sefaz::TNFeStatusServico& status = desk.component.WebServices.StatusServico;
    // A paused or stopped service is an answer too, and the user wants to read it.
    DuringCall(desk.parent, [&] { status.Run(); });
    ui::ShowInformation(desk.parent, NFeServiceStatusText(status));
}

} // namespace emissor::desk
