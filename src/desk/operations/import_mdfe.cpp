#include "desk/operations/import_mdfe.h"

#include "desk/operations/mdfe_component_setup.h"
#include "desk/operations/mdfe_record.h"
#include "desk/ui/messages.h"

namespace emissor::desk {

void ImportMDFeFromXml(const MDFeDesk& desk, const std::string& file) {
    desk.printer.SetMDFeComponent(&desk.component);
    desk.component.SetDAMDFe(&desk.printer);
    // The situation is asked where the firm's settings say now.
    ConfigureMDFeComponent(desk.component, desk.database, desk.legalName, desk.parent);
    try {
        desk.component.Manifestos.clear();
        if (!desk.component.Manifestos.AddFromXmlFile(file, true) || desk.component.Manifestos.empty())
            throw std::runtime_error("O arquivo não contém um MDF-e");
        RecordIssuedMDFe(desk.database, desk.component, true, true);
    } catch (const std::exception& error) {
        ui::ShowError(desk.parent, std::string("Erro:") + error.what() + "\r" + file);
    }
    if (desk.requery)
        desk.requery();
}

} // namespace emissor::desk
